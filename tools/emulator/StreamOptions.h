#pragma once
// The emulator program's byte-stream options: serve the processor also on a
// pseudo-terminal (a serial port) and on a TCP listener at 127.0.0.1, with the
// stream knobs. They are taken out of the command line before the rest is parsed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StreamOptions {
    bool pty = false;
    bool tcp = false;
    std::size_t replyPiece = 0; // bytes per piece (0: whole replies)
    std::int64_t piecePauseMs = 0;
    int dropMidReply = 0; // replies cut half-way, then the connection dropped (-1 all)
};

// Takes the stream options out of args (argv[1..]); the rest stays in order.
// On a bad value answers nothing and sets error to a one-line reason.
std::optional<StreamOptions> TakeStreamOptions(std::vector<std::string>& args, std::string& error);

// The usage lines of the stream options.
std::string StreamUsage();
