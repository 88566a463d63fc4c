// The processor emulator program: plays the processor as a virtual HID device
// on a UNIX socket for the application (SABRELI_VIRTUAL_HID) and for tests.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ProcessorEmulator.h"
#include "tools/emulator/EmulatorImage.h"
#include "tools/emulator/EmulatorOptions.h"
#include "tools/emulator/EmulatorServer.h"
#include "tools/emulator/StreamOptions.h"
#include "tools/emulator/StreamServing.h"

int main(int argc, char** argv)
{
    std::string error;
    // args excludes the program name; TakeStreamOptions removes the stream flags from it in place.
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto streams = TakeStreamOptions(args, error);
    // Rebuilds an argv-style array with the program name first. Its pointers point into the
    // strings held by args, so args must stay alive and unchanged while ParseEmulatorOptions reads
    // rest.
    std::vector<char*> rest { argv[0] };
    for (std::string& a : args) {
        rest.push_back(a.data());
    }
    // Emulator options are parsed only when the stream options succeeded. Otherwise the empty
    // optional leads to the usage message with the error TakeStreamOptions set.
    const auto options = streams ? ParseEmulatorOptions(static_cast<int>(rest.size()), rest.data(), error)
                                 : std::optional<EmulatorOptions>();
    if (!options) {
        std::fprintf(
            stderr, "%s: %s\n%s%s", argv[0], error.c_str(), EmulatorUsage(argv[0]).c_str(), StreamUsage().c_str());
        // Exit code 2 means a bad command line or image, 1 a failure to open the log or a stream,
        // and otherwise Run's code is returned.
        return 2;
    }
    // Help prints both usage parts to standard output and exits 0, before any log file is opened.
    if (options->help) {
        std::fputs((EmulatorUsage(argv[0]) + StreamUsage()).c_str(), stdout);
        return 0;
    }
    std::FILE* log = stdout;
    if (!options->logPath.empty()) {
        // Mode "w" truncates an existing log file.
        log = std::fopen(options->logPath.c_str(), "w");
        if (!log) {
            std::perror(options->logPath.c_str());
            return 1;
        }
    }

    FrameLog frameLog(log);
    ProcessorEmulator emulator;
    if (!options->imagePath.empty() && !LoadEmulatorImage(options->imagePath, emulator, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    const struct {
        ProcessorEmulator::Fault fault;
        int count;
    } knobs[] = {
        { ProcessorEmulator::Fault::NoReply, options->noReply },
        { ProcessorEmulator::Fault::Resend, options->resend },
        { ProcessorEmulator::Fault::BadChecksum, options->badChecksum },
        { ProcessorEmulator::Fault::BadTrailer, options->badTrailer },
        { ProcessorEmulator::Fault::Garbage, options->garbage },
        { ProcessorEmulator::Fault::OutdatedFirmware, options->outdatedFirmware },
    };
    // Only non-zero counts are passed on, so a zero leaves that fault as the emulator already has
    // it.
    for (const auto& k : knobs) {
        if (k.count != 0) {
            emulator.SetFault(k.fault, k.count);
        }
    }
    if (!options->garbageBytes.empty()) {
        emulator.SetGarbage(options->garbageBytes);
    }
    // The reply delay and whole-read setting are always applied, while identity and input source
    // are applied only when given.
    emulator.SetReplyDelay(options->replyDelay);
    emulator.SetWholeOutputReads(options->wholeOutputReads);
    if (options->identity) {
        emulator.SetIdentity(*options->identity);
    }
    if (options->inputSource) {
        emulator.SetInputSource(static_cast<BYTE>(*options->inputSource));
    }

    // The stream threads inherit the blocked stop signals, so the server's
    // signal descriptor receives them.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    StreamServing serving(emulator, *streams, frameLog);
    if (!serving.Start()) {
        return 1;
    }

    EmulatorServer server(emulator, *options, frameLog);
    const int code = server.Run();
    // Closes only a file this function opened, never standard output.
    if (log != stdout) {
        std::fclose(log);
    }
    return code;
}
