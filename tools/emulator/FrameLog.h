#pragma once
// The emulator's log: one line per event, each led by the milliseconds since
// the log was opened ("   123.456 frame 1: ..."). Lines may come from several
// threads; each is written whole and flushed.

#include <chrono>
#include <cstdio>
#include <string>

class FrameLog
{
public:
    // file stays owned by the caller.
    explicit FrameLog(std::FILE* file);

    void Line(const std::string& text);

    // The time stamp of a line written now.
    std::string Stamp() const;

private:
    std::FILE* m_file;
    std::chrono::steady_clock::time_point m_start;
};
