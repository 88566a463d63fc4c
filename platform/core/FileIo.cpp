#include "platform/core/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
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

// The folder part of path with its trailing slash; empty for a bare name.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path a chain of symbolic links at path ends at (path itself when it is
// no link); the end may not exist. err: ELOOP for too many links, or the
// reason a link could not be read; 0 otherwise.
std::string FollowLinks(const std::string& path, int& err)
{
    constexpr int kMaxLinks = 40; // as the kernel allows
    err = 0;
    std::string current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {
        };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            err = n < 0 ? errno : ENAMETOOLONG;
            return current;
        }
        link.resize(static_cast<std::size_t>(n));
        current = link.starts_with('/') ? link : FolderOf(current) + link;
    }
    err = ELOOP;
    return current;
}

} // namespace

std::optional<std::vector<BYTE>> ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* error)
{
    // Non-blocking, so that a FIFO or a device does not hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, "cannot open " + path, errno);
        return std::nullopt;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        SetError(error, "cannot read " + path, errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = "cannot open " + path + (S_ISDIR(st.st_mode) ? ": it is a folder" : ": not a regular file");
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
    int err = 0;
    const std::string target = FollowLinks(path, err);
    if (err != 0) {
        SetError(error, "cannot save " + path, err);
        return { SaveResult::WriteFailed };
    }
    struct stat st {
    };
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (error)
            *error = "cannot replace " + target + (S_ISDIR(st.st_mode) ? ": it is a folder" : ": not a regular file");
        return { SaveResult::ReplaceFailed };
    }
    // As other programs do: a file without write permission is not replaced,
    // although its folder would allow the rename (and root may write anything).
    if (exists && ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)) {
        if (error)
            *error = "cannot replace " + target + ": the file is read-only";
        return { SaveResult::ReplaceFailed };
    }

    // A name of fixed length, so that a file name near the limit still fits.
    std::string tmp = FolderOf(target) + ".sabreli-save-XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        SetError(error, "cannot create a file beside " + target, errno);
        return { SaveResult::WriteFailed };
    }
    bool ok = WriteAll(fd, data.data(), data.size());
    err = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Keep the permissions of an existing file; otherwise the usual 0666 & ~umask.
    if (exists) {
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
        SetError(error, "cannot save " + target, err);
        return { SaveResult::WriteFailed };
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        SetError(error, "cannot replace " + target, err);
        return { SaveResult::ReplaceFailed };
    }
    return { SaveResult::Ok };
}

bool HasExtension(std::string_view path, std::string_view ext)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return !ext.empty() && name.size() > ext.size()
        && std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
            [&](char a, char b) { return lower(a) == lower(b); });
}

std::string WithExtension(const std::string& path, const std::string& ext)
{
    return HasExtension(path, ext) ? path : path + ext;
}

} // namespace fileio
