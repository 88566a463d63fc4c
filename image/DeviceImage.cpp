/*
 * Defines the process-wide device image, preset stores, effect library and system tables, and
 * gives every one its start-up contents. BandRecord converts one equaliser band to and from its
 * 8-byte form. InitDefaultData zeroes each instance and then writes only the non-zero defaults:
 * flat bands in the inputs and effect, the shared default record in each output, blank store
 * headers, system values and channel-type texts. DefaultOutputRecord builds that record on its
 * first call. PresetImage::Output maps an output number to its 298-byte slice.
 */
#include "image/DeviceImage.h"

#include <algorithm>
#include <cassert>

#include "platform/core/ByteOrder.h"

PresetImage g_DeviceImage;
std::array<PresetImage, image::kPresetStoreCount> g_PresetImages;
std::array<EffectLibraryEntry, image::kEffectLibraryCount> g_EffectLibrary;
std::array<BYTE, image::kSystemBlockSize> g_SystemBlock;
std::array<BYTE, image::kDelayPositionTableSize> g_DelayPositions;
std::array<BYTE, image::kSetupBlockSize> g_LimiterSystem;
std::array<BYTE, image::kIdentitySize> g_abDeviceIdentity;
std::array<BYTE, image::kSerialSize> g_abDeviceSerial;
std::atomic<BYTE> g_byReportedSource { 0 };
std::array<std::string, image::kChannelTypeCount> g_strChannelTypes;
WORD g_wModelVariant = 0;
int g_nIdentityItem = image::kIdentityItem;

// Each field comes from its fixed offset; the three 16-bit fields are read through
// bytes::GetU16/GetI16 and the last two are single bytes.
BandRecord BandRecord::Read(std::span<const BYTE, image::kBandRecordSize> src)
{
    BandRecord r;
    r.freq = bytes::GetU16(&src[image::kBandFreq]);
    r.gainCode = bytes::GetI16(&src[image::kBandGain]);
    r.widthIndex = bytes::GetU16(&src[image::kBandWidth]);
    r.slope = src[image::kBandSlope];
    r.kind = src[image::kBandKind];
    return r;
}

// Mirrors Read and covers all eight bytes of the record, so Read of the written bytes gives back
// an equal BandRecord.
void BandRecord::Write(std::span<BYTE, image::kBandRecordSize> dst) const
{
    bytes::PutU16(&dst[image::kBandFreq], freq);
    bytes::PutI16(&dst[image::kBandGain], gainCode);
    bytes::PutU16(&dst[image::kBandWidth], widthIndex);
    dst[image::kBandSlope] = slope;
    dst[image::kBandKind] = kind;
}

std::span<BYTE, image::kOutputBlockSize> PresetImage::Output(std::size_t n)
{
    assert(n < image::kOutputCount);
    // When assert is compiled out, n is clamped to 9, so a bad number returns the last output
    // instead of bytes past the image. Output(9) starts at 408 + 298 * 9 = 3090 and ends at 3388,
    // the image size.
    n = std::min(n, image::kOutputCount - 1);
    return std::span<BYTE, image::kOutputBlockSize>(bytes.data() + image::OutputOffset(n), image::kOutputBlockSize);
}

namespace
{

// Band b of every default output record takes element b of this table.
constexpr std::array<std::uint16_t, image::out::kBandCount> kDefaultBandFreqs
    = { 20, 26, 33, 41, 51, 62, 81, 101, 124, 161, 201, 251, 316, 401, 501, 631, 801, 1001, 1251, 1601, 2001, 2501,
          3151, 4001, 5001, 6299, 8001, 10001, 12501, 16001, 20000 };

// Holds 27 texts for 31 slots, so InitDefaultData leaves the last four channel-type strings empty.
constexpr const char* kChannelTypeTexts[27] = { "空", "前左高频", "前左中频", "前左低频", "前左中高频", "前左中低频",
    "前左全频", "前右高频", "前右中频", "前右低频", "前右中高频", "前右中低频", "前右全频", "后左高频", "后左中低频",
    "后左全频", "后右高频", "后右中低频", "后右全频", "中置高频", "中置中低频", "中置全频", "左超低", "右超低", "超低",
    "前自定义", "后自定义" };

constexpr BYTE kDefaultRoles[10] = { 1, 7, 2, 8, 3, 9, 15, 18, 21, 24 };

// Bands 0..30 fill bytes 0..247 with their table frequency, gain code 600 (flat) and width index
// 15. Items 31..36 are then copied from the literals at offsets 248, 256, 264, 280 and 288. Byte
// 295 keeps its zero from value-initialisation, so the name field holds seven spaces and a
// terminator.
std::array<BYTE, image::kOutputRecordSize> MakeDefaultOutputRecord()
{
    std::array<BYTE, image::kOutputRecordSize> rec {};
    for (std::size_t b = 0; b < image::out::kBandCount; ++b) {
        BandRecord band { kDefaultBandFreqs[b], image::kGainCodeFlat, 15, 0, 0 };
        band.Write(
            std::span<BYTE, image::kBandRecordSize>(rec.data() + b * image::kBandRecordSize, image::kBandRecordSize));
    }
    const BYTE gainGroup[8] = { 0x01, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00 };
    const BYTE crossover[8] = { 0x14, 0x00, 0x02, 0x02, 0x20, 0x4E, 0x02, 0x02 };
    const BYTE limiter[8] = { 0x68, 0x01, 0x6A, 0x05, 0x00, 0x00, 0x00, 0x00 };
    std::copy(std::begin(gainGroup), std::end(gainGroup), rec.begin() + 248);
    std::copy(std::begin(crossover), std::end(crossover), rec.begin() + 256);
    rec[264] = 0x64; // level byte 0 is 100; bytes 265..279 stay zero
    std::copy(std::begin(limiter), std::end(limiter), rec.begin() + 280);
    std::fill(rec.begin() + 288, rec.begin() + 295, BYTE(' ')); // seven spaces, then a zero byte
    return rec;
}

// Writes count records of 1000 Hz, flat gain and width 0 from the start of the block; the caller
// keeps count * 8 within the block.
void FillFlatBands(std::span<BYTE> block, std::size_t count)
{
    const BandRecord flat { 1000, image::kGainCodeFlat, 0, 0, 0 };
    for (std::size_t b = 0; b < count; ++b)
        flat.Write(
            std::span<BYTE, image::kBandRecordSize>(block.data() + b * image::kBandRecordSize, image::kBandRecordSize));
}

} // namespace

const std::array<BYTE, image::kOutputRecordSize>& DefaultOutputRecord()
{
    // Built on the first call; later calls return the same array.
    static const auto rec = MakeDefaultOutputRecord();
    return rec;
}

void InitDefaultData()
{
    // Zeroing first lets the steps below write only the non-zero defaults.
    g_DeviceImage = PresetImage {};
    g_EffectLibrary = {};
    g_DelayPositions = {};
    g_LimiterSystem = {};
    g_abDeviceIdentity = {};
    g_abDeviceSerial = {};

    // Nine bands fill bytes 0..71, which end just before the microphone level at byte 72.
    FillFlatBands(g_DeviceImage.Music(), image::in::kBandCount);
    FillFlatBands(g_DeviceImage.Mic(), image::in::kBandCount);
    for (std::size_t n = 0; n < image::kOutputCount; ++n) {
        const auto& rec = DefaultOutputRecord();
        std::copy(rec.begin(), rec.end(), g_DeviceImage.Output(n).begin());
    }
    // Eight bands fill the effect block's bytes 0..63.
    FillFlatBands(g_DeviceImage.Effect(), 8);

    for (auto& store : g_PresetImages) {
        store = PresetImage {};
        auto header = store.Header();
        // Byte 15 is skipped, so the 16-byte name region reads as blank spaces ended by a zero
        // byte.
        std::fill(header.begin(), header.begin() + 15, BYTE(' '));
        std::fill(header.begin() + 16, header.end(), BYTE(' '));
    }

    g_SystemBlock = {};
    g_SystemBlock[image::sys::kInputSource] = 0;
    bytes::PutU16(&g_SystemBlock[image::sys::kMasterLevel], 60);
    g_SystemBlock[image::sys::kGrade] = 2;
    // Sets the master switch on, crossover mode and mix 0, and a power-on delay of 5, the lowest
    // value of 5..50.
    g_SystemBlock[5] = 1;
    g_SystemBlock[6] = 0;
    g_SystemBlock[7] = 5;
    std::copy(std::begin(kDefaultRoles), std::end(kDefaultRoles), g_SystemBlock.begin() + image::sys::kRoles);
    // The three auxiliary levels at bytes 24..29 each get 200.
    for (std::size_t i = 0; i < 3; ++i)
        bytes::PutU16(&g_SystemBlock[image::sys::kAuxLevels + 2 * i], 200);

    for (std::size_t i = 0; i < g_strChannelTypes.size(); ++i)
        g_strChannelTypes[i] = i < std::size(kChannelTypeTexts) ? kChannelTypeTexts[i] : "";

    g_byReportedSource = 0;
    g_wModelVariant = 0;
    g_nIdentityItem = image::kIdentityItem;
}
