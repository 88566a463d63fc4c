/*
 * Defines the process-wide link state declared in LinkGlobals.h with its starting values: the USB
 * link, device id 1, zeroed HID reports, every flag 0 and no serial record.
 */
#include "protocol/LinkGlobals.h"

HidReport g_abOutReport {};
HidReport g_abInReport {};
std::atomic<int> g_nLinkType { LINK_USB };
std::atomic<int> g_nDeviceId { 1 };
std::atomic<int> g_bReuseRunningLink { 0 };

namespace
{
// Built at compile time: entry n holds n + 1, so the 250 entries run from 1 to 250 and none is
// zero.
constexpr std::array<WORD, kDeviceIdCount> NumberedDeviceIds()
{
    std::array<WORD, kDeviceIdCount> ids {};
    for (WORD n = 0; n < kDeviceIdCount; ++n)
        ids[n] = static_cast<WORD>(n + 1);
    return ids;
}
} // namespace

std::array<WORD, kDeviceIdCount> g_awDeviceIds = NumberedDeviceIds();
std::atomic<int> g_bHidOpen { 0 };
std::atomic<int> g_bFirmwareOutdated { 0 };
std::atomic<int> g_bUpgradeDone { 0 };
std::atomic<int> g_bBatchBusy { 0 };
std::atomic<int> g_bUpgrading { 0 };
std::atomic<int> g_nLastUpgradeItem { 0 };
std::atomic<std::int64_t> g_liLinkStart { 0 };
std::atomic<int> g_bMainFirmwareLoaded { 0 };
std::atomic<CSendData*> g_pSerialRecord { nullptr };
