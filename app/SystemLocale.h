#pragma once
// The system's locale as a locale id: the POSIX locale name of the user's
// messages (LC_ALL, else LC_MESSAGES, else LANG) mapped to the id that names
// the same language and region. Only "zh_CN" (with any encoding or modifier
// suffix) means Chinese, PRC; the other Chinese regions are ids of their own.

#include <string>
#include <string_view>

#include "app/AppGlobals.h"

constexpr LCID kLcidChinesePrc = 0x0804;
// A locale that the table does not know.
constexpr LCID kLcidUnknown = 0x1000;

// The locale name from the environment ("C" when none is set).
std::string SystemLocaleName();
// "zh_CN.UTF-8" -> 0x0804, "en_US" -> 0x0409, "C" / "POSIX" -> 0x007F; an unknown name kLcidUnknown.
LCID LocaleIdFromName(std::string_view name);
