/*
 * Finds registration switches in a command line. FindOneOf walks the line by whole UTF-8
 * characters to just past the next '-' or '/'. FindRegistrationSwitch then compares everything
 * after that sign with the two switch names, ignoring ASCII case.
 */
#include "app/VelmarModule.h"

#include <algorithm>
#include <cctype>

CVelmarModule _Module;

namespace
{
// Bytes of the UTF-8 character that starts with lead (1 for a stray byte).
std::size_t CharLength(unsigned char lead)
{
    // Lead bytes F0–F4 start 4 bytes, E0–EF start 3 and C2–DF start 2. Continuation bytes, C0, C1
    // and F5 and above each count as one byte.
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

std::optional<std::size_t> CVelmarModule::FindOneOf(std::string_view p1, std::string_view p2)
{
    std::size_t pos = 0;
    while (pos < p1.size()) {
        // The length is clipped at the end of p1, so a character cut off at the end gives a
        // shorter piece instead of reading past the end.
        const std::size_t length = std::min(CharLength(static_cast<unsigned char>(p1[pos])), p1.size() - pos);
        const std::string_view ch = p1.substr(pos, length);
        for (std::size_t q = 0; q < p2.size();) {
            const std::size_t l2 = std::min(CharLength(static_cast<unsigned char>(p2[q])), p2.size() - q);
            // Whole characters are compared, so a byte inside a multibyte character never matches
            // a one-byte '-' or '/'.
            if (p2.substr(q, l2) == ch)
                return pos + length;
            q += l2;
        }
        pos += length;
    }
    return std::nullopt;
}

RegistrationSwitch CVelmarModule::FindRegistrationSwitch(std::string_view commandLine)
{
    std::size_t pos = 0;
    while (const auto hit = FindOneOf(commandLine.substr(pos), "-/")) {
        // hit counts from the substring's start, so it is added to pos, which then sits just after
        // the sign. For example, "app /RegServer" gives hit 5 and rest "RegServer", which returns
        // Register.
        pos += *hit;
        const std::string_view rest = commandLine.substr(pos);
        // The whole rest must equal a name, so "/RegServer x" matches neither name. The loop then
        // moves to the next sign, and pos grows each time.
        if (EqualsIgnoringCase(rest, "UnregServer"))
            return RegistrationSwitch::Unregister;
        if (EqualsIgnoringCase(rest, "RegServer"))
            return RegistrationSwitch::Register;
    }
    return RegistrationSwitch::None;
}
