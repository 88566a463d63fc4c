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

// Writes data to path through a temporary file renamed into place. False (with
// the reason in *error) when anything fails; the old file then stays as it was.
bool SaveWholeFile(const std::string& path, std::span<const BYTE> data, std::string* error = nullptr);

} // namespace fileio
