#pragma once
// The emulator program's byte streams: the pseudo-terminal and the TCP
// listener its options ask for, with the stream knobs, each logging the
// frames it receives.

#include <cstdio>
#include <memory>

#include "tests/support/EmulatorPty.h"
#include "tests/support/EmulatorTcp.h"
#include "tools/emulator/FrameLog.h"
#include "tools/emulator/StreamOptions.h"

class StreamServing
{
public:
    // log: where lines go (not owned).
    StreamServing(ProcessorEmulator& emulator, const StreamOptions& options, FrameLog& log);

    // Opens what the options ask for and logs where it serves; false (the
    // reason on standard error) when one cannot be opened.
    bool Start();

private:
    void SetUp(StreamResponder& responder, const char* name);

    ProcessorEmulator& m_emulator;
    StreamOptions m_options;
    FrameLog& m_log;
    std::unique_ptr<EmulatorPty> m_pty;
    std::unique_ptr<EmulatorTcp> m_tcp;
};
