/*
 * Turns an 8-byte CP936 name field into text. The length stops at the first zero byte, is then cut
 * back to at most seven bytes ending on a character boundary, and the kept bytes are converted to
 * UTF-8 and trimmed.
 */
#include "model/ChannelName.h"

#include <algorithm>
#include <string_view>

#include "platform/core/Text.h"

namespace
{

std::string_view Chars(std::span<const BYTE, kChannelNameField> field, std::size_t n)
{
    return { reinterpret_cast<const char*>(field.data()), n };
}

} // namespace

std::size_t LoadedNameLength(std::span<const BYTE, kChannelNameField> field)
{
    const auto zero = std::find(field.begin(), field.end(), BYTE { 0 });
    const auto len = static_cast<std::size_t>(zero - field.begin());
    return text::Cp936PrefixLength(Chars(field, len), kChannelNameField - 1);
}

std::string LoadedNameText(std::span<const BYTE, kChannelNameField> field)
{
    return text::Trim(text::Cp936ToUtf8(Chars(field, LoadedNameLength(field))));
}
