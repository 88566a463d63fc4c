/*
 * Converts between UTF-8 and CP936 with iconv, and formats and parses numbers without regard to
 * the user's locale. Each conversion function keeps its own thread_local Converter, so no iconv
 * descriptor or its shift state is shared between threads. Convert feeds iconv through a scratch
 * buffer. On a bad sequence it either gives up or writes '?' and skips one unit measured by
 * Utf8Unit or Cp936Unit.
 */
#include "platform/core/Text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iconv.h>
#include <locale.h>
#include <stdexcept>
#include <vector>

namespace text
{
namespace
{

class Converter
{
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in, replacing each unconvertible unit (skipUnit bytes long) by
    // '?'; with strict set, an unconvertible unit gives nullopt instead.
    std::optional<std::string> Convert(
        std::string_view in, std::size_t (*skipUnit)(std::string_view), bool strict = false)
    {
        // Resets the shift state, since the descriptor is reused across calls and after each
        // skipped unit.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        std::vector<char> buf(in.size() * 4 + 16);
        std::size_t pos = 0;
        while (pos < in.size()) {
            char* src = const_cast<char*>(in.data() + pos);
            std::size_t srcLeft = in.size() - pos;
            char* dst = buf.data();
            std::size_t dstLeft = buf.size();
            std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf.data(), static_cast<std::size_t>(dst - buf.data()));
            pos = in.size() - srcLeft;
            if (r == static_cast<std::size_t>(-1)) {
                // The buffer is full: what fit is already appended and pos advanced, so the loop
                // resumes with an empty buffer.
                if (errno == E2BIG)
                    continue;
                // EILSEQ or EINVAL: replace one unit and go on.
                if (strict)
                    return std::nullopt;
                out.push_back('?');
                pos += skipUnit(in.substr(pos));
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
};

std::size_t Utf8Unit(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte sets the expected length, but only continuation bytes actually present count:
    // E4 B8 followed by 'A' is a unit of 2 bytes, and a stray continuation byte is a unit of 1.
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t i = 1;
    while (i < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

std::size_t Cp936Unit(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    return (lead >= 0x81 && lead <= 0xFE && s.size() >= 2) ? 2 : 1;
}

locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

std::string_view TrimView(std::string_view s)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string Utf8ToCp936(std::string_view utf8)
{
    thread_local Converter conv("CP936", "UTF-8");
    // Cannot be nullopt: without strict, Convert replaces bad units instead of failing.
    return *conv.Convert(utf8, Utf8Unit);
}

std::optional<std::string> Utf8ToCp936Strict(std::string_view utf8)
{
    thread_local Converter conv("CP936", "UTF-8");
    return conv.Convert(utf8, Utf8Unit, true);
}

std::string Cp936ToUtf8(std::string_view cp936)
{
    thread_local Converter conv("UTF-8", "CP936");
    return *conv.Convert(cp936, Cp936Unit);
}

std::size_t Cp936PrefixLength(std::string_view cp936, std::size_t maxBytes)
{
    std::size_t pos = 0;
    while (pos < cp936.size()) {
        std::size_t unit = Cp936Unit(cp936.substr(pos));
        // Stops before a two-byte unit that would cross the limit. 'A' followed by a two-byte
        // unit, with maxBytes 2, gives 1, so the pair is never split.
        if (pos + unit > maxBytes)
            break;
        pos += unit;
    }
    return pos;
}

std::string Trim(std::string_view s)
{
    return std::string(TrimView(s));
}

std::string FormatC(const char* fmt, ...)
{
    // Switches only this thread to the C locale, so "%f" always prints '.' as the decimal point;
    // the old locale is restored before returning.
    locale_t old = uselocale(CLocale());
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first pass only measures, and a va_list can be consumed once, so that pass gets a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    uselocale(old);
    return out;
}

std::optional<double> ParseDouble(std::string_view s)
{
    s = TrimView(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    double v = 0;
    // The fixed format rejects exponents: "1e5" stops after "1" and fails the end check. A leading
    // '+' is stripped above because from_chars does not take it.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> ParseInteger(std::string_view s)
{
    s = TrimView(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Overflow gives result_out_of_range, and trailing text such as "12abc" fails the end check;
    // both return nullopt.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

} // namespace text
