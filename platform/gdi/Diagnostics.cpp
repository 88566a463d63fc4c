/*
 * Passes error reports to a replaceable process-wide handler; debug builds also print errors and
 * traces through Qt's logging.
 */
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
    // The handler is copied under the lock and called after it is released, so a handler may
    // itself call SetErrorHandler or ReportError without deadlocking.
    ErrorHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (handler)
        handler(text);
}

void Trace(const std::string& text)
{
#ifndef NDEBUG
    qDebug("%s", text.c_str());
#else
    (void)text;
#endif
}

void ReportAssertion(const char* condition, const char* file, int line)
{
    ReportError(std::string("assertion failed: ") + condition + " (" + file + ":" + std::to_string(line) + ")");
}
