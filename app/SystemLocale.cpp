/*
 * Reads the locale name from the environment in the order LC_ALL, LC_MESSAGES, LANG. It then maps
 * the name's language_REGION part to an id through a fixed table.
 */
#include "app/SystemLocale.h"

#include <cstdlib>

namespace
{
struct LocaleRow {
    std::string_view name; // language_REGION
    LCID id;
};

constexpr LocaleRow kLocales[] = {
    { "zh_CN", 0x0804 },
    { "zh_TW", 0x0404 },
    { "zh_HK", 0x0C04 },
    { "zh_SG", 0x1004 },
    { "zh_MO", 0x1404 },
    { "en_US", 0x0409 },
    { "en_GB", 0x0809 },
    { "en_AU", 0x0C09 },
    { "en_CA", 0x1009 },
    { "de_DE", 0x0407 },
    { "fr_FR", 0x040C },
    { "es_ES", 0x0C0A },
    { "it_IT", 0x0410 },
    { "ja_JP", 0x0411 },
    { "ko_KR", 0x0412 },
    { "ru_RU", 0x0419 },
};
} // namespace

std::string SystemLocaleName()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, so the search moves on to the next
        // one.
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

LCID LocaleIdFromName(std::string_view name)
{
    // language[_territory][.codeset][@modifier]
    const std::size_t end = name.find_first_of(".@");
    // Cuts at the first '.' or '@'. With neither, npos keeps the whole name: "zh_CN.UTF-8@x" gives
    // "zh_CN", and "en_US" stays "en_US".
    const std::string_view base = name.substr(0, end);
    if (base == "C" || base == "POSIX")
        return 0x007F;
    // The match is exact and case-sensitive, so "zh_cn" or a bare "zh" is unknown.
    for (const LocaleRow& row : kLocales)
        if (row.name == base)
            return row.id;
    return kLcidUnknown;
}
