/*
 * Pulls the byte-stream flags out of the argument list in one pass. Valued flags consume the
 * following argument, and every other argument is collected unchanged and in order, so the
 * emulator's own option parser later sees only what remains.
 */
#include "tools/emulator/StreamOptions.h"

#include "platform/core/Text.h"

std::optional<StreamOptions> TakeStreamOptions(std::vector<std::string>& args, std::string& error)
{
    StreamOptions o;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--pty") {
            o.pty = true;
            continue;
        }
        if (arg == "--tcp") {
            o.tcp = true;
            continue;
        }
        // Anything but the three valued flags passes through untouched, unknown options included,
        // for the later parser to judge.
        if (arg != "--reply-piece" && arg != "--piece-pause" && arg != "--drop-mid-reply") {
            rest.push_back(arg);
            continue;
        }
        // A valued flag given as the last argument fails rather than reading past the end.
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        // "forever" becomes -1, and only --drop-mid-reply accepts it, since its lower bound is -1
        // and the others' is 0. All values are capped at 1000000, so "--piece-pause forever" and
        // "--reply-piece 2000000" both fail.
        const auto v = value == "forever" ? std::optional<long long>(-1) : text::ParseInteger(value);
        const long long low = arg == "--drop-mid-reply" ? -1 : 0;
        if (!v || *v < low || *v > 1000000 || (value == "forever" && arg != "--drop-mid-reply")) {
            error = "bad value for " + arg + ": " + value;
            return std::nullopt;
        }
        if (arg == "--reply-piece") {
            o.replyPiece = static_cast<std::size_t>(*v);
        } else if (arg == "--piece-pause") {
            o.piecePauseMs = *v;
        } else {
            o.dropMidReply = static_cast<int>(*v);
        }
    }
    // args is replaced only on success; an error return leaves it as it was.
    args = std::move(rest);
    return o;
}

std::string StreamUsage()
{
    return "Byte streams (served besides the socket; their frames are logged too):\n"
           "  --pty                     also serve on a pseudo-terminal (a serial port; its path is logged)\n"
           "  --tcp                     also serve on 127.0.0.1 at a free TCP port (the port is logged)\n"
           "  --reply-piece N           write stream replies in pieces of N bytes\n"
           "  --piece-pause MS          pause MS milliseconds after each piece\n"
           "  --drop-mid-reply N        cut N stream replies half-way and drop the connection ('forever': all)\n";
}
