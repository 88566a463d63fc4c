#pragma once
// Command line of the processor emulator program.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"

struct EmulatorOptions {
    std::string socketPath;
    std::string logPath; // empty: standard output
    std::string imagePath; // a bank file the state starts from; empty: the defaults

    // Fault knobs: replies each applies to (-1 all, 0 none).
    int noReply = 0;
    int resend = 0;
    int badChecksum = 0;
    int badTrailer = 0;
    int garbage = 0;
    std::vector<BYTE> garbageBytes; // empty: the emulator's own
    int outdatedFirmware = 0;
    int replyDelay = 0;
    std::optional<std::string> identity;
    std::optional<int> inputSource;
    bool wholeOutputReads = false; // output reads answered with 298 bytes, not 296

    int unplugAfter = -1; // unplug once this many frames have arrived (-1 never)
    int replugAfterMs = -1; // plug in again this long after an unplug (-1 never)
    int restartAfterStartMs = -1; // after a main firmware start: away this long (-1 never)

    bool help = false;
};

// Parses argv[1..]. On an unknown option or a bad value answers nothing and
// sets error to a one-line reason.
std::optional<EmulatorOptions> ParseEmulatorOptions(int argc, char** argv, std::string& error);

// The usage text.
std::string EmulatorUsage(const char* program);
