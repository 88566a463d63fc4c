#pragma once
// A binary archive in little-endian byte order, storing to or loading from an
// in-memory byte vector or an open std::FILE.
//
// Failures throw CArchiveException and leave Failed() set: reading past the
// end of the data, a read or write error of the file, and a string too long for
// the length prefix. A loader therefore never sees a value that was not in the
// data; callers that must not be left half-changed read into locals first.
// Using an operator of the wrong direction (storing into a loading archive or
// the reverse) throws as well.
//
// Strings are program text (UTF-8) and are held in the archive in CP936 with
// the framework's length prefix: one byte when below 0xFF, else 0xFF and a
// 16-bit length when below 0xFFFF, else 0xFF, 0xFFFF and a 32-bit length.
//
// Not thread-safe; one archive belongs to one thread.

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Types.h"

class CArchiveException : public std::runtime_error
{
public:
    enum Cause { kEndOfFile, kReadError, kWriteError, kBadDirection, kTooLong };
    CArchiveException(Cause cause, const std::string& what)
        : std::runtime_error(what)
        , m_cause(cause)
    {
    }
    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

class CArchive
{
public:
    enum Mode { store, load };

    // On a vector: storing appends to it; loading reads it from its start.
    // The vector is not owned and must outlive the archive.
    CArchive(std::vector<BYTE>& buffer, Mode mode);
    // On an open file positioned where the archive begins; not owned, not closed.
    CArchive(std::FILE* file, Mode mode);

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    bool Failed() const { return m_failed; }

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(LONG v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const std::string& s);

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(LONG& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(std::string& s);

    // Raw bytes. Write stores all of them and returns size. Read returns the
    // number of bytes read, fewer than size only at the end of the data (no
    // exception then); it throws only on a read error of the file.
    std::size_t Write(const void* data, std::size_t size);
    std::size_t Read(void* data, std::size_t size);

    // Pushes buffered bytes of a file out (fflush); a no-op on a vector.
    void Flush();

private:
    void Require(Mode mode) const;
    void ReadExact(void* data, std::size_t size);
    [[noreturn]] void Fail(CArchiveException::Cause cause, const char* what);

    std::vector<BYTE>* m_buffer = nullptr;
    std::FILE* m_file = nullptr;
    std::size_t m_readPos = 0;
    Mode m_mode;
    bool m_failed = false;
};
