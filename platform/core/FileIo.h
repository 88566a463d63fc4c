#pragma once
// Whole-file reading and saving. Saving writes a temporary file beside the
// target and renames it into place, so a failed save never leaves a partly
// written file under the target's name. Paths come from the user: neither
// call blocks on a FIFO or device, and a save through a symbolic link writes
// the file the link points to and keeps the link.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"

namespace fileio
{

// The file's bytes, or nullopt (with the reason in *error) when it cannot be
// opened or read, is not a regular file (refused without blocking), or is
// larger than maxBytes.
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

// Writes data to path through a temporary file renamed into place. A symbolic
// link is followed (a dangling one: the file is created where it points) and
// the file it ends at is replaced; the link stays. The temporary file has a
// fixed-length name, so any name the folder takes can be saved. On failure
// (with the reason, naming the file, in *error) the temporary file is removed
// and the old file stays as it was. A read-only target, or one that is not a
// regular file, cannot be replaced (ReplaceFailed).
SaveResult SaveWholeFile(const std::string& path, std::span<const BYTE> data, std::string* error = nullptr);

// The path a save writes for the path chosen: ext (".dsps") appended unless
// the file name already ends with it, in any case, after at least one other
// character ("show.DSPS" stays, ".dsps" and "show.dsps.bak" get it).
std::string WithExtension(const std::string& path, const std::string& ext);

// Whether the file name in path ends with ext (".dsps") in any case after at
// least one other character: the rule WithExtension keeps a name by.
bool HasExtension(std::string_view path, std::string_view ext);

} // namespace fileio
