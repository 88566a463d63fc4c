/*
 * Turns the emulator's argv into an EmulatorOptions. A bare argument is the socket path. Every
 * dash argument other than help takes the next argument as its value. Count knobs are looked up in
 * a table of pointers to members; every other option has its own branch with its own range check.
 * The first bad argument stops parsing with a one-line reason in error, and EmulatorUsage gives
 * the matching help text.
 */
#include "tools/emulator/EmulatorOptions.h"

#include <string_view>

#include "platform/core/Text.h"

namespace
{
// A count: a number from -1 up, or "forever" for -1.
std::optional<int> ParseCount(std::string_view s)
{
    // The word "forever" maps to -1, which the fault knobs read as every reply and the -after
    // knobs read as never.
    if (s == "forever") {
        return -1;
    }
    const auto v = text::ParseInteger(s);
    // The upper bound keeps the value within int for the cast below. -1 is the only negative value
    // allowed.
    if (!v || *v < -1 || *v > 1000000000) {
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

// Reads pairs of hex digits, in either case, as bytes. Spaces and commas are skipped anywhere,
// even between the two digits of a pair, so "0A,b 1" gives 0A B1. Any other character, an odd
// number of digits, no bytes at all, or more than 256 bytes gives nullopt.
std::optional<std::vector<BYTE>> ParseHexBytes(std::string_view s)
{
    std::vector<BYTE> out;
    int digits = 0;
    int value = 0;
    for (const char c : s) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c == ' ' || c == ',') {
            continue;
        } else {
            return std::nullopt;
        }
        // Two digits make one byte: for "b1", value goes 11, then 11 * 16 + 1 = 177.
        value = value * 16 + d;
        if (++digits == 2) {
            out.push_back(static_cast<BYTE>(value));
            digits = 0;
            value = 0;
        }
    }
    if (digits != 0 || out.empty() || out.size() > 256) {
        return std::nullopt;
    }
    return out;
}
} // namespace

std::optional<EmulatorOptions> ParseEmulatorOptions(int argc, char** argv, std::string& error)
{
    EmulatorOptions o;
    // Pairs each option name with the int field it sets, so a single branch parses and stores
    // every count knob.
    struct CountOption {
        const char* name;
        int EmulatorOptions::*field;
    };
    static const CountOption counts[] = {
        { "--no-reply", &EmulatorOptions::noReply },
        { "--resend", &EmulatorOptions::resend },
        { "--bad-checksum", &EmulatorOptions::badChecksum },
        { "--bad-trailer", &EmulatorOptions::badTrailer },
        { "--garbage", &EmulatorOptions::garbage },
        { "--outdated-firmware", &EmulatorOptions::outdatedFirmware },
        { "--reply-delay", &EmulatorOptions::replyDelay },
        { "--unplug-after", &EmulatorOptions::unplugAfter },
        { "--replug-after", &EmulatorOptions::replugAfterMs },
        { "--restart-after-start", &EmulatorOptions::restartAfterStartMs },
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help does not end parsing, so a bad argument after it still fails.
        if (arg == "-h" || arg == "--help") {
            o.help = true;
            continue;
        }
        // A second bare argument is an error, but --socket can still overwrite the path without
        // complaint, and a later bare argument after --socket is refused.
        if (!arg.starts_with("-")) {
            if (!o.socketPath.empty()) {
                error = "more than one socket path given";
                return std::nullopt;
            }
            o.socketPath = arg;
            continue;
        }
        // This check comes before the option is recognised, so an unknown option in last place
        // reports that it needs a value rather than that it is unknown.
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // The value is consumed here, so it is never read as an option even when it starts with a
        // dash.
        const std::string_view value = argv[++i];
        const CountOption* count = nullptr;
        for (const auto& c : counts) {
            if (arg == c.name) {
                count = &c;
            }
        }
        if (count) {
            const auto v = ParseCount(value);
            // The reply delay counts further frames, so -1 ("forever") is refused for it alone.
            if (!v || (*v < 0 && count->field == &EmulatorOptions::replyDelay)) {
                error = "bad value for " + std::string(arg) + ": " + std::string(value);
                return std::nullopt;
            }
            // Stores through the member pointer of the matched table entry.
            o.*count->field = *v;
        } else if (arg == "--socket") {
            o.socketPath = value;
        } else if (arg == "--log") {
            o.logPath = value;
        } else if (arg == "--image") {
            o.imagePath = value;
        } else if (arg == "--identity") {
            o.identity = std::string(value);
        } else if (arg == "--input-source") {
            // The source is stored only when it fits in a byte, 0 to 255; without the option it
            // stays unset.
            const auto v = text::ParseInteger(value);
            if (!v || *v < 0 || *v > 255) {
                error = "bad input source: " + std::string(value);
                return std::nullopt;
            }
            o.inputSource = static_cast<int>(*v);
        } else if (arg == "--output-read-bytes") {
            // Only the exact strings are accepted, so "0296" is refused.
            if (value != "296" && value != "298") {
                error = "bad output read bytes (296 or 298): " + std::string(value);
                return std::nullopt;
            }
            o.wholeOutputReads = value == "298";
        } else if (arg == "--garbage-bytes") {
            // An empty result is impossible here, because ParseHexBytes refuses zero bytes; an
            // empty garbageBytes is therefore reached only when the option is absent.
            auto bytes = ParseHexBytes(value);
            if (!bytes) {
                error = "bad garbage bytes (hex pairs, 1 to 256 bytes): " + std::string(value);
                return std::nullopt;
            }
            o.garbageBytes = std::move(*bytes);
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    // Help without a socket path is allowed, so the caller can print the usage.
    if (o.socketPath.empty() && !o.help) {
        error = "no socket path given";
        return std::nullopt;
    }
    return o;
}

// The text lists each option that ParseEmulatorOptions accepts, with the value it expects.
std::string EmulatorUsage(const char* program)
{
    return std::string("Usage: ") + program
        + " [options] SOCKET\n"
          "Plays the SABRELI-PRO processor as a virtual HID device on the UNIX socket SOCKET.\n"
          "Point the application at it with SABRELI_VIRTUAL_HID=SOCKET.\n"
          "\n"
          "  --socket PATH             the socket (instead of the positional SOCKET)\n"
          "  --log FILE                write the log of received frames to FILE (default: standard output)\n"
          "Fault knobs; N is a number of replies, or 'forever':\n"
          "  --no-reply N              act on frames but drop their replies\n"
          "  --resend N                answer resend requests instead of acting\n"
          "  --bad-checksum N          replies with a wrong checksum\n"
          "  --bad-trailer N           replies with a wrong trailer\n"
          "  --garbage N               garbage bytes before replies\n"
          "  --garbage-bytes HEX       the garbage bytes (default 00 13 A2 37)\n"
          "  --outdated-firmware N     data replies without payload\n"
          "  --reply-delay N           answer each frame only after N further frames\n"
          "  --image FILE              start from a bank file (system block, presets 1 to 6, live image)\n"
          "  --identity TEXT           the identity text (17 bytes)\n"
          "  --input-source N          the input source the status reply carries\n"
          "  --output-read-bytes N     bytes of an output read's reply: 296 (one report) or 298\n"
          "  --unplug-after N          unplug once N frames have arrived\n"
          "  --replug-after MS         plug in again MS milliseconds after an unplug\n"
          "  --restart-after-start MS  once a main firmware start is accepted, leave for MS milliseconds\n"
          "Signals: SIGUSR1 unplugs or plugs in again; SIGINT and SIGTERM stop.\n";
}
