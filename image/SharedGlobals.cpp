/*
 * Defines the shared language flags, texts, connection settings and link state. Also provides a
 * link-group test for outputs, a reset of the link flags, and conversion of an integer to text in
 * a radix of 2..36.
 */
#include "image/SharedGlobals.h"

#include <algorithm>
#include <cstdlib>

std::atomic<int> g_bChineseUI { 0 };
std::atomic<int> g_bChineseMsg { 0 };

const std::string g_strAppTitle = "SABRELI-PRO";
const std::string g_strCaptionPrefix = "ORVANTA-PRO:";
const std::string g_strCaptionModel = "ORVANTA-PRO";
std::string g_strComPort = "NULL";
std::string g_strDeviceIp = "192.168.1.100";
std::atomic<int> g_nDevicePort { 8989 };
std::string g_strDevicePath;
std::string g_strFirmwarePath;
std::string g_strPresetFilePath;
std::string g_strPresetFileTitle;

CCriticalSection g_csLink;
std::atomic<int> g_bLinkSynced { 0 };
std::array<std::atomic<BYTE>, kLinkStateSize> g_abLinkState {};
std::vector<std::string> g_astrUsbDevices;
LONGLONG g_liPerfFreq = 1000000000;

// Each output starts in its own group, so IsLinkedOutput is FALSE for every output until two
// entries are made equal.
std::array<int, kLinkGroupCount> g_nLinkGroup = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

BOOL IsLinkedOutput(int n)
{
    if (n < 0 || n >= kLinkGroupCount)
        return FALSE;
    // For groups { 0, 0, 2, ... }, output 0 finds output 1 and returns TRUE.
    for (int j = 0; j < kLinkGroupCount; ++j)
        if (j != n && g_nLinkGroup[static_cast<std::size_t>(j)] == g_nLinkGroup[static_cast<std::size_t>(n)])
            return TRUE;
    return FALSE;
}

void ClearLinkFlags()
{
    for (auto& flag : g_abLinkState)
        flag = 0;
}

std::string FormatHexWord(int value, int radix)
{
    if (radix < 2 || radix > 36)
        radix = 10;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps INT_MIN valid; its magnitude 2^31 fits.
    unsigned long long v
        = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits;
    do {
        const int d = static_cast<int>(v % static_cast<unsigned>(radix));
        digits.push_back(static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        v /= static_cast<unsigned>(radix);
    } while (v);
    // Digits are built in reverse, so the zeros pad the high end before the sign is added. For
    // example, -255 in radix 16 becomes "FF00-" and then "-00FF".
    if (radix == 16)
        while (digits.size() < 4)
            digits.push_back('0');
    if (negative)
        digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}
