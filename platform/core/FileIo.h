#pragma once
// Whole-file reading and saving. Saving writes a temporary file beside the
// target and renames it into place, so a failed save never leaves a partly
// written file under the target's name.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace fileio
{

// The file's bytes, or nullopt (with the reason in *error) when it cannot be
// opened or read, or is larger than maxBytes.
std::optional<std::vector<BYTE>> ReadWholeFile(
    const std::string& path, std::size_t maxBytes, std::string* error = nullptr);

// What SaveWholeFile did. Tests as true only when the file was saved.
struct SaveResult {
    enum Status {
        Ok,
        WriteFailed, // the complete file could not be written beside the target
        ReplaceFailed, // the complete file could not take the target's place
    };
    Status status = Ok;

    explicit operator bool() const { return status == Ok; }
};

// Writes data to path through a temporary file renamed into place. On failure
// (with the reason in *error) the temporary file is removed and the old file
// stays as it was.
SaveResult SaveWholeFile(const std::string& path, std::span<const BYTE> data, std::string* error = nullptr);

} // namespace fileio
