#pragma once
// Window messages through which the link reports to the main view. Each is
// posted (never sent) with the wParam and lParam given here.

#include "platform/core/Types.h"

// Output 9 of a read into the live image has been stored. wParam: the source.
constexpr UINT WM_LINK_PRESET_READ = 0x46E;
// Output 9 of preset 6 has been stored into its store. wParam: 6.
constexpr UINT WM_LINK_ALL_PRESETS_READ = 0x46F;
// A setup reply has been stored.
constexpr UINT WM_LINK_SETUP_READ = 0x470;
// A level value has been read (no sender; the view has a handler).
constexpr UINT WM_LINK_LEVEL_READ = 0x471;
// A library effect has been recalled into the live effect. wParam: the source.
constexpr UINT WM_LINK_EFFECT_READ = 0x477;
// Library entry 40 has been stored. wParam: 40.
constexpr UINT WM_LINK_LIBRARY_READ = 0x478;
// The reply to a batch's last item has arrived. lParam: 1 after a write batch,
// 0 after a read batch or a bracketed resend.
constexpr UINT WM_LINK_BATCH_DONE = 0x496;
// The last step of a firmware update has been accepted. lParam: kUpgradeDoneCode.
constexpr UINT WM_LINK_UPGRADE_DONE = 0x497;
constexpr LPARAM kUpgradeDoneCode = 179;
// The network link reports an error.
constexpr UINT WM_LINK_TCP_ERROR = 0x499;
// The link has failed: no reply in time, or the processor keeps asking for the
// same frame again.
constexpr UINT WM_LINK_FAILED = 0x49A;
// Reopen the USB device (no sender; the view has a handler).
constexpr UINT WM_LINK_USB_REOPEN = 0x49B;
// The main view starts the link search (posted to itself).
constexpr UINT WM_LINK_START = 0x49C;
// A data reply without payload: the processor's firmware is outdated.
constexpr UINT WM_LINK_FIRMWARE_OUTDATED = 0x4A0;
// The identity has been stored in g_abDeviceIdentity.
constexpr UINT WM_LINK_IDENTITY = 0x4A1;
// A preset name has been stored.
constexpr UINT WM_LINK_NAME_READ = 0x4A3;
// A record with more than 10 tries was queued; the owner shows kLinkDataErrorText.
constexpr UINT WM_LINK_DATA_ERROR = 0x4A4;
constexpr const char* kLinkDataErrorText = "数据错误!";
// The processor reports another input source than g_byReportedSource.
// wParam: the input source.
constexpr UINT WM_LINK_STATUS = 0x4A5;
// Network bytes are waiting (no sender; the view has a handler). lParam: count.
constexpr UINT WM_LINK_TCP_DATA = 0x658;
