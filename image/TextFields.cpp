/*
 * Converts fixed-length text fields between CP936 bytes and UTF-8. Readers stop at the first zero
 * byte and trim; writers either cut the text, refuse a long one, or pad. Also checks for duplicate
 * names among the effect library and the first six preset stores, and builds two message texts.
 */
#include "image/TextFields.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "platform/core/Text.h"

namespace
{

// The zero-byte search is bounded by take, so a field with no terminator still stops at its
// length.
std::string FieldText(const BYTE* field, std::size_t take)
{
    const auto* chars = reinterpret_cast<const char*>(field);
    const std::size_t len = static_cast<std::size_t>(std::find(chars, chars + take, '\0') - chars);
    return text::Trim(text::Cp936ToUtf8(std::string_view(chars, len)));
}

} // namespace

std::string BytesToString(const BYTE* field, int size)
{
    if (!field || size <= 1)
        return {};
    // The last byte is left out as the terminator's place: size 8 reads at most 7 bytes.
    return FieldText(field, static_cast<std::size_t>(size - 1));
}

std::string BytesToStringFull(const BYTE* field, int size)
{
    if (!field || size <= 0)
        return {};
    return FieldText(field, static_cast<std::size_t>(size));
}

void StringToField(BYTE* field, int size, const std::string& text)
{
    if (!field || size <= 0)
        return;
    const std::string bytes = text::Utf8ToCp936(text);
    // The cut keeps at most size - 1 bytes, and the zero fill below always leaves the last byte
    // zero.
    const std::size_t n = text::Cp936PrefixLength(bytes, static_cast<std::size_t>(size - 1));
    std::memset(field, 0, static_cast<std::size_t>(size));
    std::memcpy(field, bytes.data(), n);
}

FieldResult ChannelNameToField(BYTE* field, const std::string& text, int size)
{
    return StringToFieldChecked(field, size, text);
}

FieldResult StringToFieldPadded(BYTE* field, int size, const std::string& text, BOOL spaces)
{
    if (!field || size <= 0)
        return FieldResult::TooLong;
    const std::string bytes = text::Utf8ToCp936(text);
    // A text of exactly size bytes is accepted here with no terminator; StringToFieldChecked
    // refuses it.
    if (bytes.size() > static_cast<std::size_t>(size))
        return FieldResult::TooLong;
    std::memset(field, spaces ? ' ' : 0, static_cast<std::size_t>(size));
    std::memcpy(field, bytes.data(), bytes.size());
    return FieldResult::Stored;
}

FieldResult StringToFieldChecked(BYTE* field, int size, const std::string& text)
{
    if (!field || size <= 0)
        return FieldResult::TooLong;
    const std::string bytes = text::Utf8ToCp936(text);
    // A field of size 8 accepts up to 7 bytes. A refused text returns before the memset, so the
    // field is left as it was.
    if (bytes.size() >= static_cast<std::size_t>(size))
        return FieldResult::TooLong;
    std::memset(field, 0, static_cast<std::size_t>(size));
    std::memcpy(field, bytes.data(), bytes.size());
    return FieldResult::Stored;
}

std::string CharLenErrorText()
{
    return g_bChineseMsg ? "字符长度错误!" : "char Len error!";
}

BOOL IsNameUsed(int index, const BYTE* name, int mode, int count)
{
    if (!name || count <= 0)
        return FALSE;
    // At most 16 leading bytes of each entry are compared; an index outside the scanned range
    // skips no entry.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), image::kPresetNameSize);
    if (mode == 0) {
        for (std::size_t i = 0; i < g_EffectLibrary.size(); ++i)
            if (static_cast<int>(i) != index && std::memcmp(g_EffectLibrary[i].bytes.data(), name, n) == 0)
                return TRUE;
        return FALSE;
    }
    for (std::size_t i = 0; i < image::kDevicePresetCount; ++i)
        if (static_cast<int>(i) != index && std::memcmp(g_PresetImages[i].bytes.data(), name, n) == 0)
            return TRUE;
    return FALSE;
}

BOOL IsBlankText(const std::string& text)
{
    return text::Trim(text).empty() ? TRUE : FALSE;
}

std::string FormatElapsed(const LONGLONG* ticks)
{
    // A counter frequency of zero or less is treated as 1, and null ticks give 0 seconds.
    const double freq = g_liPerfFreq > 0 ? static_cast<double>(g_liPerfFreq) : 1.0;
    const double seconds = ticks ? static_cast<double>(*ticks) / freq : 0.0;
    return text::FormatC("延时(秒)=%f ", seconds);
}
