/*
 * Both accessors take one function-local static mutex, so loads copy g_strDevicePath and stores
 * replace it under that lock.
 */
#include "link/DevicePath.h"

#include <mutex>

#include "image/SharedGlobals.h"

namespace
{
std::mutex& PathLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

std::string LoadDevicePath()
{
    std::lock_guard lock(PathLock());
    return g_strDevicePath;
}

void StoreDevicePath(std::string path)
{
    std::lock_guard lock(PathLock());
    g_strDevicePath = std::move(path);
}
