// The processor emulator program: plays the processor as a virtual HID device
// on a UNIX socket for the application (SABRELI_VIRTUAL_HID) and for tests.

#include <cstdio>
#include <string>

#include "tests/support/ProcessorEmulator.h"
#include "tools/emulator/EmulatorOptions.h"
#include "tools/emulator/EmulatorServer.h"

int main(int argc, char** argv)
{
    std::string error;
    const auto options = ParseEmulatorOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n%s", argv[0], error.c_str(), EmulatorUsage(argv[0]).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(EmulatorUsage(argv[0]).c_str(), stdout);
        return 0;
    }
    std::FILE* log = stdout;
    if (!options->logPath.empty()) {
        log = std::fopen(options->logPath.c_str(), "w");
        if (!log) {
            std::perror(options->logPath.c_str());
            return 1;
        }
    }

    ProcessorEmulator emulator;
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
    for (const auto& k : knobs) {
        if (k.count != 0) {
            emulator.SetFault(k.fault, k.count);
        }
    }
    if (!options->garbageBytes.empty()) {
        emulator.SetGarbage(options->garbageBytes);
    }
    emulator.SetReplyDelay(options->replyDelay);
    emulator.SetWholeOutputReads(options->wholeOutputReads);
    if (options->identity) {
        emulator.SetIdentity(*options->identity);
    }
    if (options->inputSource) {
        emulator.SetInputSource(static_cast<BYTE>(*options->inputSource));
    }

    EmulatorServer server(emulator, *options, log);
    const int code = server.Run();
    if (log != stdout) {
        std::fclose(log);
    }
    return code;
}
