#include "platform/gdi/Diagnostics.h"

#include <QtGlobal>
#include <mutex>

namespace
{
std::mutex g_mutex;
ErrorHandler g_handler;
} // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_handler, handler);
    return handler;
}

void ReportError(const std::string& text)
{
#ifndef NDEBUG
    qCritical("%s", text.c_str());
#endif
    ErrorHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (handler)
        handler(text);
}
