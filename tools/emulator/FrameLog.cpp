/*
 * Writes event lines, each led by the milliseconds since construction as a ten-wide figure with
 * three decimals, and flushes after every line so readers of the file see it at once.
 */
#include "tools/emulator/FrameLog.h"

#include "platform/core/Text.h"

FrameLog::FrameLog(std::FILE* file)
    : m_file(file)
    , m_start(std::chrono::steady_clock::now())
{
}

std::string FrameLog::Stamp() const
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    return text::FormatC("%10.3f", ms);
}

void FrameLog::Line(const std::string& text)
{
    std::fprintf(m_file, "%s %s\n", Stamp().c_str(), text.c_str());
    std::fflush(m_file);
}
