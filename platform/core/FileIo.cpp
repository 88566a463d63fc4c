#include "platform/core/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio
{
namespace
{

void SetError(std::string* error, const std::string& what, int err)
{
    if (error)
        *error = what + ": " + std::strerror(err);
}

bool WriteAll(int fd, const BYTE* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

std::optional<std::vector<BYTE>> ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot open " + path, errno);
        return std::nullopt;
    }
    std::vector<BYTE> data;
    BYTE buf[65536];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, "cannot read " + path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0)
            break;
        if (data.size() + static_cast<std::size_t>(r) > maxBytes) {
            SetError(error, "file too large: " + path, EFBIG);
            ::close(fd);
            return std::nullopt;
        }
        data.insert(data.end(), buf, buf + r);
    }
    ::close(fd);
    return data;
}

SaveResult SaveWholeFile(const std::string& path, std::span<const BYTE> data, std::string* error)
{
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        SetError(error, "cannot create a file beside " + path, errno);
        return { SaveResult::WriteFailed };
    }
    bool ok = WriteAll(fd, data.data(), data.size());
    int err = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Keep the permissions of an existing file; otherwise the usual 0666 & ~umask.
    struct stat st {
    };
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        SetError(error, "cannot save " + path, err);
        return { SaveResult::WriteFailed };
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        SetError(error, "cannot replace " + path, err);
        return { SaveResult::ReplaceFailed };
    }
    return { SaveResult::Ok };
}

} // namespace fileio
