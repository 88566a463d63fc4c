#pragma once
// Process-wide values shared by the image, the protocol, the model and the link.

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "platform/core/CriticalSection.h"
#include "platform/core/Types.h"

// Curve colour of the effect.
constexpr ArgbColor kEffectCurveColor { 220, 255, 0, 0 };

// Language: nonzero means Chinese. g_bChineseMsg is the copy that messages read.
extern std::atomic<int> g_bChineseUI;
extern std::atomic<int> g_bChineseMsg;

// Texts
extern const std::string g_strAppTitle; // "SABRELI-PRO"
extern const std::string g_strCaptionPrefix; // "ORVANTA-PRO:"
extern const std::string g_strCaptionModel; // "ORVANTA-PRO"
extern std::string g_strComPort;
extern std::string g_strDeviceIp; // the processor's network address (user-interface thread)
extern std::atomic<int> g_nDevicePort; // its TCP port, 8989
extern std::string g_strDevicePath;
extern std::string g_strFirmwarePath;
extern std::string g_strPresetFilePath;
extern std::string g_strPresetFileTitle;

// Link state
// Nonzero while a processor is linked and its parameters have been read; setters copy it into pending stamps.
extern std::atomic<int> g_bLinkSynced;
extern CCriticalSection g_csLink; // guards the command queue, the device image and the model
constexpr std::size_t kLinkStateSize = 14;
// Flags of the link's exchange, read and written by the user-interface thread,
// the link worker and the serial port thread.
extern std::array<std::atomic<BYTE>, kLinkStateSize> g_abLinkState;
extern std::vector<std::string> g_astrUsbDevices;
extern LONGLONG g_liPerfFreq; // ticks per second of the elapsed-time clock

// Link groups of outputs 0..9; equal numbers form one group.
constexpr int kLinkGroupCount = 10;
extern std::array<int, kLinkGroupCount> g_nLinkGroup;

// TRUE when another output shares output n's link group; FALSE for n outside 0..9.
BOOL IsLinkedOutput(int n);
// Every byte of g_abLinkState := 0.
void ClearLinkFlags();
// value in the radix, upper case; radix 16 is padded to four digits.
std::string FormatHexWord(int value, int radix);
