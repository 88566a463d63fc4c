#pragma once
// A compound document holding one stream, written in memory by libgsf's
// MS-OLE writer.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace xls
{

// The memory the compound document is written into, at the positions the
// container writer seeks to. Tests derive from it to make a write fail.
class OutputBuffer
{
public:
    virtual ~OutputBuffer() = default;

    // Writes data at offset, growing the buffer; false when the write fails.
    virtual bool WriteAt(std::uint64_t offset, std::span<const BYTE> data);

    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// Writes a compound document holding one stream of the given name and bytes
// into out. False (with the reason in *error) when the container writer or the
// buffer fails; out then holds no usable document.
bool WriteCompoundDocument(
    const std::string& streamName, std::span<const BYTE> stream, OutputBuffer& out, std::string* error = nullptr);

} // namespace xls
