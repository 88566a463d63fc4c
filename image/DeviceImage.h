#pragma once
// The processor's parameter set as flat bytes: the layout of every block, the
// process-wide instances that hold them, and their start-up contents.
// All multi-byte numbers are little-endian. Every block is addressed in items
// of 8 bytes; item n is bytes 8n..8n+7 of its block.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Types.h"

namespace image
{

constexpr std::size_t kItemSize = 8;

// BandRecord: one equaliser band.
constexpr std::size_t kBandRecordSize = 8;
constexpr std::size_t kBandFreq = 0; // u16 device frequency, Hz
constexpr std::size_t kBandGain = 2; // i16 400 + gain index (600 = 0 dB)
constexpr std::size_t kBandWidth = 4; // u16 bandwidth index
constexpr std::size_t kBandSlope = 6; // byte
constexpr std::size_t kBandKind = 7; // byte
constexpr int kGainCodeFlat = 600;

// ImageHeader
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kPresetNameSize = 16;

// EffectBlock
constexpr std::size_t kEffectBlockSize = 152;
namespace fx
{
constexpr std::size_t kBands = 0; // band records 0..2 (model), defaults up to byte 63
constexpr std::size_t kHighPassFreq = 120;
constexpr std::size_t kHighPassFamily = 122;
constexpr std::size_t kHighPassSlope = 123;
constexpr std::size_t kLowPassFreq = 124;
constexpr std::size_t kLowPassFamily = 126;
constexpr std::size_t kLowPassSlope = 127;
constexpr std::size_t kName = 144;
constexpr std::size_t kNameSize = 8;
constexpr std::size_t kWholeBlockBytes = 96; // what a whole-block write carries
} // namespace fx

// InputBlock (microphone and music)
constexpr std::size_t kInputBlockSize = 112;
namespace in
{
constexpr std::size_t kBandCount = 9;
constexpr std::size_t kMicLevel = 72;
constexpr std::size_t kPolarity = 73;
constexpr std::size_t kSwitch = 74;
constexpr std::size_t kOnOff = 75;
constexpr std::size_t kDelay = 76; // i16
constexpr std::size_t kGain = 78; // i16, 0 while muted
constexpr std::size_t kHighPassFreq = 80; // i16
constexpr std::size_t kHighPassFamily = 82;
constexpr std::size_t kHighPassSlope = 83;
constexpr std::size_t kLowPassFreq = 84; // i16
constexpr std::size_t kLowPassFamily = 86;
constexpr std::size_t kLowPassSlope = 87;
constexpr std::size_t kThreshold = 88;
constexpr std::size_t kDynamicsLevel = 96; // u16
constexpr std::size_t kDynamicsA = 98;
constexpr std::size_t kDynamicsB = 99;
constexpr std::size_t kName = 104;
constexpr std::size_t kNameSize = 8;
// Slots (items)
constexpr int kSlotLevel = 9;
constexpr int kSlotFilters = 10;
constexpr int kSlotThreshold = 11;
constexpr int kSlotDynamics = 12;
constexpr int kSlotName = 13;
} // namespace in

// OutputBlock
constexpr std::size_t kOutputBlockSize = 298;
constexpr std::size_t kOutputRecordSize = 296; // items 0..36; bytes 296, 297 never travel
namespace out
{
constexpr std::size_t kBandCount = 31;
constexpr std::size_t kOnOff = 248;
constexpr std::size_t kPolarity = 249;
constexpr std::size_t kGain = 250; // u16, 60 = 0 dB, 0 while muted
constexpr std::size_t kDelay = 252; // u16
constexpr std::size_t kGraphicMode = 254;
constexpr std::size_t kTrim = 255; // 80 = 0 dB
constexpr std::size_t kHighPassFreq = 256;
constexpr std::size_t kHighPassFamily = 258;
constexpr std::size_t kHighPassSlope = 259;
constexpr std::size_t kLowPassFreq = 260;
constexpr std::size_t kLowPassFamily = 262;
constexpr std::size_t kLowPassSlope = 263;
constexpr std::size_t kLevelsA = 264; // level bytes 0..7
constexpr std::size_t kLevelsB = 272; // level bytes 8..11
constexpr std::size_t kLevelCount = 12;
constexpr std::size_t kLimiterThreshold = 282; // u16
constexpr std::size_t kLimiterAttack = 284;
constexpr std::size_t kLimiterRelease = 285;
constexpr std::size_t kName = 290;
constexpr std::size_t kNameSize = 8;
// Items (groups) of the frame builders
constexpr int kItemGain = 31;
constexpr int kItemCrossover = 32;
constexpr int kItemLevelsA = 33;
constexpr int kItemLevelsB = 34;
constexpr int kItemLimiter = 35;
constexpr int kItemName = 36;
} // namespace out

// PresetImage
constexpr std::size_t kOutputCount = 10;
constexpr std::size_t kPresetImageSize = 3388;
constexpr std::size_t kEffectOffset = 32;
constexpr std::size_t kMicOffset = 184;
constexpr std::size_t kMusicOffset = 296;
constexpr std::size_t kFirstOutputOffset = 408;
constexpr std::size_t OutputOffset(std::size_t n)
{
    return kFirstOutputOffset + kOutputBlockSize * n;
}
constexpr std::size_t kMusicOnOffByte = kMusicOffset + in::kOnOff; // 371

static_assert(OutputOffset(kOutputCount) == kPresetImageSize);
static_assert(kMusicOnOffByte == 371);

// EffectLibraryEntry
constexpr std::size_t kEffectNameSize = 16;
constexpr std::size_t kEffectEntrySize = kEffectNameSize + kEffectBlockSize; // 168
constexpr std::size_t kEffectLibraryCount = 20;
constexpr int kFirstEffectSource = 21;

// Preset stores
constexpr std::size_t kPresetStoreCount = 20;
constexpr std::size_t kDevicePresetCount = 6;

// SystemBlock
constexpr std::size_t kSystemBlockSize = 32;
namespace sys
{
constexpr std::size_t kInputSource = 0;
constexpr std::size_t kMasterLevel = 2; // u16
constexpr std::size_t kGrade = 4;
constexpr std::size_t kMasterOn = 5; // 1 on, 0 off
constexpr std::size_t kModeAndMix = 6; // crossover mode 0..6; mix switch 0 or 1
constexpr std::size_t kPowerOnDelay = 7; // 5..50
constexpr std::size_t kRoles = 8; // 10 role codes, then two more bytes
constexpr std::size_t kAuxLevels = 24; // three u16
// System items and the bytes each covers.
constexpr int kItemGeneral = 144; // bytes 0..7
constexpr int kItemRoles = 145; // bytes 8..19
constexpr int kItemAuxLevels = 146; // bytes 24..31
} // namespace sys

// DelayPositionTable
constexpr std::size_t kDelayPositionTableSize = 50;
constexpr std::size_t kDelayPositionCount = 4;
constexpr std::size_t kDelaysPerPosition = 6;
constexpr std::size_t kCurrentPositionByte = 48;

constexpr std::size_t kSetupBlockSize = 8;
constexpr std::size_t kIdentitySize = 18;
constexpr std::size_t kSerialSize = 25;
constexpr std::size_t kChannelTypeCount = 31;
constexpr int kIdentityItem = 136;

} // namespace image

// One equaliser band as its record carries it.
struct BandRecord {
    std::uint16_t freq = 0;
    std::int16_t gainCode = 0;
    std::uint16_t widthIndex = 0;
    BYTE slope = 0;
    BYTE kind = 0;

    static BandRecord Read(std::span<const BYTE, image::kBandRecordSize> src);
    void Write(std::span<BYTE, image::kBandRecordSize> dst) const;
    bool operator==(const BandRecord&) const = default;
};

// One parameter set: header, effect, microphone, music and ten outputs.
struct PresetImage {
    std::array<BYTE, image::kPresetImageSize> bytes {};

    std::span<BYTE, image::kHeaderSize> Header() { return std::span(bytes).subspan<0, image::kHeaderSize>(); }
    std::span<BYTE, image::kEffectBlockSize> Effect()
    {
        return std::span(bytes).subspan<image::kEffectOffset, image::kEffectBlockSize>();
    }
    std::span<BYTE, image::kInputBlockSize> Mic()
    {
        return std::span(bytes).subspan<image::kMicOffset, image::kInputBlockSize>();
    }
    std::span<BYTE, image::kInputBlockSize> Music()
    {
        return std::span(bytes).subspan<image::kMusicOffset, image::kInputBlockSize>();
    }
    // Output block n; n must be 0..9.
    std::span<BYTE, image::kOutputBlockSize> Output(std::size_t n);
};

struct EffectLibraryEntry {
    std::array<BYTE, image::kEffectEntrySize> bytes {};
};

// Process-wide instances; filled by InitDefaultData.
extern PresetImage g_DeviceImage;
extern std::array<PresetImage, image::kPresetStoreCount> g_PresetImages; // store n = element n - 1
extern std::array<EffectLibraryEntry, image::kEffectLibraryCount> g_EffectLibrary;
extern std::array<BYTE, image::kSystemBlockSize> g_SystemBlock;
extern std::array<BYTE, image::kDelayPositionTableSize> g_DelayPositions;
extern std::array<BYTE, image::kSetupBlockSize> g_LimiterSystem;
extern std::array<BYTE, image::kIdentitySize> g_abDeviceIdentity;
extern std::array<BYTE, image::kSerialSize> g_abDeviceSerial;
// Written by the user-interface thread, read by the link worker.
extern std::atomic<BYTE> g_byReportedSource;
extern std::array<std::string, image::kChannelTypeCount> g_strChannelTypes;
extern WORD g_wModelVariant;
extern int g_nIdentityItem;

// The default record (bytes 0..295) of every output.
const std::array<BYTE, image::kOutputRecordSize>& DefaultOutputRecord();

// Fills every instance above with its start-up contents. Called once at
// start-up, before the document and the main view exist.
void InitDefaultData();
