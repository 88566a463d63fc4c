/*
 * Reads and writes binary values for the document code, either into a byte vector or through a
 * FILE*. Numbers are always little-endian whatever the host's order. Strings are CP936 bytes
 * behind a variable-length prefix. Typed reads go through ReadExact, so a short read throws
 * kEndOfFile. Write, Read and the string operators check the direction first and throw
 * kBadDirection on a mismatch.
 */
#include "platform/core/Archive.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/core/Text.h"

namespace
{

template <typename T> std::array<BYTE, sizeof(T)> ToLittleEndian(T v)
{
    std::array<BYTE, sizeof(T)> out {};
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<BYTE>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

template <typename T> T FromLittleEndian(const std::array<BYTE, sizeof(T)>& in)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    // The inverse of ToLittleEndian; the final cast keeps only T's width.
    return static_cast<T>(v);
}

// A string body grows by at most this much per step.
constexpr std::size_t kReadChunk = 64 * 1024;

} // namespace

CArchive::CArchive(std::vector<BYTE>& buffer, Mode mode)
    : m_buffer(&buffer)
    , m_mode(mode)
{
}

CArchive::CArchive(std::FILE* file, Mode mode)
    : m_file(file)
    , m_mode(mode)
{
}

void CArchive::Fail(CArchiveException::Cause cause, const char* what)
{
    // Marks the archive as failed before throwing. Require throws without setting the mark.
    m_failed = true;
    throw CArchiveException(cause, what);
}

void CArchive::Require(Mode mode) const
{
    if (m_mode != mode)
        throw CArchiveException(CArchiveException::kBadDirection,
            mode == store ? "archive: storing into a loading archive" : "archive: loading from a storing archive");
}

std::size_t CArchive::Write(const void* data, std::size_t size)
{
    Require(store);
    if (size == 0)
        return 0;
    if (m_buffer) {
        const auto* p = static_cast<const BYTE*>(data);
        m_buffer->insert(m_buffer->end(), p, p + size);
    } else if (!m_file || std::fwrite(data, 1, size, m_file) != size) {
        Fail(CArchiveException::kWriteError, "archive: write error");
    }
    return size;
}

std::size_t CArchive::Read(void* data, std::size_t size)
{
    Require(load);
    if (size == 0)
        return 0;
    if (m_buffer) {
        // Buffer reads stop at the end and return a short count instead of throwing. m_readPos
        // never passes the buffer's size.
        const std::size_t n = std::min(size, m_buffer->size() - m_readPos);
        if (n)
            std::memcpy(data, m_buffer->data() + m_readPos, n);
        m_readPos += n;
        return n;
    }
    if (!m_file)
        Fail(CArchiveException::kReadError, "archive: no file");
    const std::size_t n = std::fread(data, 1, size, m_file);
    // A short read without ferror means end of file and returns the count. ReadExact is what turns
    // it into kEndOfFile.
    if (n < size && std::ferror(m_file))
        Fail(CArchiveException::kReadError, "archive: read error");
    return n;
}

void CArchive::ReadExact(void* data, std::size_t size)
{
    if (Read(data, size) != size)
        Fail(CArchiveException::kEndOfFile, "archive: unexpected end of data");
}

void CArchive::Flush()
{
    if (m_file && m_mode == store && std::fflush(m_file) != 0)
        Fail(CArchiveException::kWriteError, "archive: write error");
}

CArchive& CArchive::operator<<(BYTE v)
{
    Write(&v, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD v)
{
    const auto b = ToLittleEndian(v);
    Write(b.data(), b.size());
    return *this;
}

CArchive& CArchive::operator<<(LONG v)
{
    // Signed values travel as their 32-bit pattern, so -1 is written as FF FF FF FF.
    return *this << static_cast<DWORD>(v);
}

CArchive& CArchive::operator<<(DWORD v)
{
    const auto b = ToLittleEndian(v);
    Write(b.data(), b.size());
    return *this;
}

CArchive& CArchive::operator<<(float v)
{
    return *this << std::bit_cast<DWORD>(v);
}

CArchive& CArchive::operator<<(double v)
{
    const auto b = ToLittleEndian(std::bit_cast<std::uint64_t>(v));
    Write(b.data(), b.size());
    return *this;
}

CArchive& CArchive::operator<<(const std::string& s)
{
    Require(store);
    const std::string bytes = text::Utf8ToCp936(s);
    const std::size_t n = bytes.size();
    // Lengths above 0xFFFFFFFE are refused with kTooLong before anything is written.
    if (n > 0xFFFFFFFEu)
        Fail(CArchiveException::kTooLong, "archive: string too long");
    // Lengths below 0xFF take one byte, and lengths below 0xFFFF take a 0xFF marker and a WORD.
    // Longer ones take 0xFF, 0xFFFF and a DWORD. A 15-byte string gives 0F, and a 300-byte string
    // gives FF 2C 01.
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFF) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
    }
    Write(bytes.data(), n);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v)
{
    ReadExact(&v, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& v)
{
    std::array<BYTE, 2> b {};
    ReadExact(b.data(), b.size());
    v = FromLittleEndian<WORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(LONG& v)
{
    DWORD u = 0;
    *this >> u;
    v = static_cast<LONG>(u);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& v)
{
    std::array<BYTE, 4> b {};
    ReadExact(b.data(), b.size());
    v = FromLittleEndian<DWORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(float& v)
{
    DWORD u = 0;
    *this >> u;
    v = std::bit_cast<float>(u);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    std::array<BYTE, 8> b {};
    ReadExact(b.data(), b.size());
    v = std::bit_cast<double>(FromLittleEndian<std::uint64_t>(b));
    return *this;
}

CArchive& CArchive::operator>>(std::string& s)
{
    Require(load);
    BYTE b = 0;
    *this >> b;
    std::size_t n = b;
    if (b == 0xFF) {
        WORD w = 0;
        *this >> w;
        n = w;
        // 0xFF and 0xFFFF act as escape markers, matching the writer's three forms.
        if (w == 0xFFFF) {
            DWORD d = 0;
            *this >> d;
            n = d;
        }
    }
    // Read in chunks so that a corrupt length cannot make us allocate more
    // than the data actually holds.
    std::string bytes;
    while (bytes.size() < n) {
        const std::size_t chunk = std::min(kReadChunk, n - bytes.size());
        const std::size_t old = bytes.size();
        bytes.resize(old + chunk);
        ReadExact(bytes.data() + old, chunk);
    }
    // The bytes are converted back from CP936, so a string written and read again comes out as
    // UTF-8.
    s = text::Cp936ToUtf8(bytes);
    return *this;
}
