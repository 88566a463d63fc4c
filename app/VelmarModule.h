#pragma once
// The application's module: it exists to answer the registration switches of
// the command line. The program offers no classes to other programs, so
// registering and unregistering change nothing; either switch ends the run
// before any window exists.

#include <optional>
#include <string_view>
#include <thread>

enum class RegistrationSwitch { None, Register, Unregister };

class CVelmarModule
{
public:
    // The position just behind the first character of p1 (UTF-8, walked by
    // whole characters) that occurs in p2, or none.
    static std::optional<std::size_t> FindOneOf(std::string_view p1, std::string_view p2);

    // The switch the command line ends with: at each "-" or "/" the rest of the
    // line is compared, without regard to case, with "UnregServer", then with
    // "RegServer"; a switch followed by anything else is no switch.
    static RegistrationSwitch FindRegistrationSwitch(std::string_view commandLine);

    // The thread that initialised the module.
    std::thread::id dwThreadID;
};

extern CVelmarModule _Module;
