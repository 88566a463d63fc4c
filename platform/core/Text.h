#pragma once
// Program text is UTF-8. The processor's fixed-length fields and the files
// hold bytes of the Chinese Windows code page (CP936); these functions convert
// at that boundary and format and parse numbers in the C locale whatever the
// user's locale is. All functions are thread-safe.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text
{

// UTF-8 to CP936 bytes. A character that CP936 cannot hold, or a malformed
// UTF-8 sequence, becomes '?'.
std::string Utf8ToCp936(std::string_view utf8);

// UTF-8 to CP936 bytes when every character has a CP936 form; nullopt when
// one has none or the UTF-8 is malformed.
std::optional<std::string> Utf8ToCp936Strict(std::string_view utf8);

// CP936 bytes to UTF-8. A byte sequence that is not CP936 becomes '?'.
std::string Cp936ToUtf8(std::string_view cp936);

// Length of the longest prefix of cp936 that is at most maxBytes long and
// does not end inside a double-byte character.
std::size_t Cp936PrefixLength(std::string_view cp936, std::size_t maxBytes);

// The text without ASCII white space at either end.
std::string Trim(std::string_view s);

// printf-style formatting in the C locale.
std::string FormatC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Strict parsing in the C locale: optional white space around one number and
// nothing else. Refuses empty text, trailing characters, NaN and infinities,
// and (for integers) values outside the type's range.
std::optional<double> ParseDouble(std::string_view s);
std::optional<long long> ParseInteger(std::string_view s);

} // namespace text
