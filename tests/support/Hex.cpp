/*
 * Converts between bytes and spaced hex text. Bytes pairs digits of either case, skips spaces (so
 * a pair may even straddle a space) and throws on anything else. Text writes uppercase pairs
 * separated by single spaces.
 */
#include "tests/support/Hex.h"

#include <stdexcept>

namespace testhex
{

namespace
{
int Digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    throw std::invalid_argument("not a hex digit");
}
} // namespace

std::vector<BYTE> Bytes(std::string_view text)
{
    std::vector<BYTE> out;
    // -1 means no high nibble is waiting; "A2" sets high to 10, then pushes 10*16+2 = 162.
    int high = -1;
    for (char c : text) {
        if (c == ' ')
            continue;
        const int d = Digit(c);
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<BYTE>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits");
    return out;
}

std::string Text(std::span<const BYTE> bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (BYTE b : bytes) {
        if (!out.empty())
            out.push_back(' ');
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

} // namespace testhex
