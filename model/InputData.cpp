/*
 * Implements the state that the microphone and music inputs share. Setters store a value and then
 * stamp its group. Loaders parse a copy of an input block into the values and the equaliser.
 * Writers put each group back into the input's block of the live device image. The group senders
 * lock g_csLink and find the live block through LiveBlock, which yields it only while the channel
 * equals the block's own channel. They write their slot there and, when asked, wrap the slot's
 * item in a parameter frame. The curve methods only pass the plot and points to the equaliser
 * helpers and never touch the image.
 */
#include "model/InputData.h"

#include <algorithm>

#include "image/TextFields.h"
#include "model/ChannelCurve.h"
#include "model/CrossoverRecord.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Text.h"
#include "protocol/FrameBuilders.h"

namespace
{

using image::kItemSize;
namespace in = image::in;

constexpr std::size_t kLevelSlot = in::kSlotLevel * kItemSize; // 72
constexpr std::size_t kFilterSlot = in::kSlotFilters * kItemSize; // 80
constexpr std::size_t kThresholdSlot = in::kSlotThreshold * kItemSize; // 88
constexpr std::size_t kDynamicsSlot = in::kSlotDynamics * kItemSize; // 96

// Pins the slot-based offsets that LoadRecord reads to the field offsets that the writers use. A
// table change that moves a group out of its slot then fails to compile, rather than loading and
// writing different bytes.
static_assert(kLevelSlot == in::kMicLevel && kFilterSlot == in::kHighPassFreq && kThresholdSlot == in::kThreshold
    && kDynamicsSlot == in::kDynamicsLevel && in::kName == in::kSlotName * kItemSize);

// Keeps only the low bits that a device field holds: Low8(300) is 44 and Low16(-1) is 65535.
BYTE Low8(int v)
{
    return static_cast<BYTE>(v & 0xFF);
}
std::uint16_t Low16(int v)
{
    return static_cast<std::uint16_t>(v & 0xFFFF);
}

// Read on every call, so a change of g_bChineseUI shows in the next polarity text.
bool Chinese()
{
    return g_bChineseUI.load() != 0;
}

} // namespace

CInputData::CInputData(int block, int blockChannel, std::size_t offset, BOOL bandsOnly)
    : m_nBlock(block)
    , m_nBlockChannel(blockChannel)
    , m_nOffset(offset)
    , m_bBandsOnly(bandsOnly)
{
    // Starts on the block's own channel, so LiveBlock yields the block until SetChannel moves the
    // input to another channel.
    m_nChannel = blockChannel;
    // Builds bands 0 to kBandCount - 1 (capped by the band frequency table), then the high-pass
    // and the low-pass. Both crossovers share the filters slot as their item, and the low-pass
    // starts at kFreqMax.
    m_eq.BuildInputBands(static_cast<int>(in::kBandCount) - 1, in::kSlotFilters, kFreqMax);
}

// ---- Curve -------------------------------------------------------------------

void CInputData::InitCurve(int left, int top, int right, int bottom)
{
    // PlaceChannelCurve returns the plot size, which GainToY needs to place the 0 dB row.
    // UpdateCurve then recomputes the rows for that size.
    const CSize plot = PlaceChannelCurve(m_eq, CRect(left, top, right, bottom), m_ptCurve, m_ptfCurve);
    m_nPlotWidth = plot.cx;
    m_nPlotHeight = plot.cy;
    UpdateCurve();
}

void CInputData::UpdateCurve()
{
    // Recomputed on every update, so the 0 dB row follows the latest plot height.
    m_nCurveOffset = GainToY(0.0, m_nPlotHeight) + kPlotTop;
    SumChannelCurve(m_eq, m_ptCurve, m_ptfCurve);
}

void CInputData::UpdateCurveForBand(int n)
{
    // Returns before changing anything for an n outside the equaliser, so the offset and the rows
    // keep their previous values.
    if (!m_eq.GetAt(n))
        return;
    m_nCurveOffset = GainToY(0.0, m_nPlotHeight) + kPlotTop;
    // BandResponse overwrites only the integer rows of the equaliser's sum points with band n's
    // level. Only those rows are copied here, so the floating rows keep the summed curve. The
    // equaliser's own integer rows hold band n until its next SumResponse.
    m_eq.BandResponse(n);
    const auto& band = m_eq.GetSumPoints();
    for (std::size_t i = 0; i < m_ptCurve.size(); ++i)
        m_ptCurve[i].y = band[i].y;
}

// ---- Values --------------------------------------------------------------------

void CInputData::SetOnOff(BOOL b)
{
    // Stamp copies g_bLinkSynced into the stamp, so a setter's group is marked pending only while
    // that flag is nonzero.
    m_bOnOff = b;
    Stamp(m_bLevelStamp);
}

void CInputData::SetPolarity(BOOL b)
{
    m_bPolarity = b;
    Stamp(m_bLevelStamp);
}

void CInputData::SetDelay(int step)
{
    m_nDelay = step;
    Stamp(m_bLevelStamp);
}

void CInputData::SetThreshold(int v)
{
    m_nThreshold = v;
    Stamp(m_bThresholdStamp);
}

void CInputData::SetDynA(int v)
{
    m_nDynA = v;
    Stamp(m_bDynStamp);
}

void CInputData::SetDynB(int v)
{
    m_nDynB = v;
    Stamp(m_bDynStamp);
}

void CInputData::StoreGain(int gain, bool setMute)
{
    // Gain 0 (shown as -80dB) doubles as mute when setMute is true, and any other gain clears the
    // mute. No stamp is touched, so the caller decides when the level group goes out.
    m_nGain = gain;
    if (setMute)
        m_bMute = gain == 0 ? 1 : 0;
}

void CInputData::CopyCommonFrom(const CInputData& src)
{
    // Copies only gain, delay and the equaliser. On/off, polarity, threshold, dynamics, items,
    // channel and stamps stay as they are. The equaliser pairs entries by index up to the shorter
    // of the two lists.
    m_nGain = src.m_nGain.load();
    m_nDelay = src.m_nDelay.load();
    m_eq.CopyFrom(src.m_eq);
}

// ---- Stamps and equaliser state --------------------------------------------------

void CInputData::SetAllModified(BOOL v)
{
    m_bLevelStamp = v;
    m_bNameStamp = v;
    m_bThresholdStamp = v;
    m_bDynStamp = v;
    m_eq.StepAllDeviceFreq(v);
}

int CInputData::ConsideredEntries() const
{
    // With bandsOnly, the last two entries (the high-pass and the low-pass) are left out, and
    // std::max keeps the count at 0 for a list shorter than two. Nine bands plus two crossovers
    // give 9 or 11.
    return m_bBandsOnly ? std::max(0, m_eq.GetSize() - 2) : m_eq.GetSize();
}

void CInputData::SetAllForceOff(BOOL b)
{
    m_eq.SetForceOff(b, ConsideredEntries());
}

BOOL CInputData::UpdateAllBypassed()
{
    m_bAllBypassed = m_eq.AllBypassed(ConsideredEntries());
    return m_bAllBypassed;
}

BOOL CInputData::TakeFilterChange()
{
    return m_eq.TakeCrossoverChange();
}

// ---- Loading -------------------------------------------------------------------

void CInputData::LoadRecord(InputBlockBytes block)
{
    // The block may be the live image or a store, which the link worker writes.
    std::array<BYTE, image::kInputBlockSize> b;
    {
        // The copy is taken under g_csLink so the link worker cannot change the bytes mid-read.
        // Parsing then runs on the private copy without the lock.
        std::lock_guard lock(g_csLink);
        std::copy(block.begin(), block.end(), b.begin());
    }
    // Loads the bands first, capped at kBandCount. The crossovers come from the filters slot, not
    // from the band records.
    m_eq.LoadBandRecords(b, static_cast<int>(in::kBandCount));
    LoadName(std::span<const BYTE, in::kNameSize>(b.data() + in::kName, in::kNameSize));
    // Each group is parsed from its own fixed-size view of one slot of the copy.
    const auto slot = [&b](std::size_t offset) { return SlotBytes(b.data() + offset, kItemSize); };
    LoadLevelGroup(slot(kLevelSlot));
    LoadFilters(slot(kFilterSlot));
    LoadThreshold(slot(kThresholdSlot));
    LoadDynamics(slot(kDynamicsSlot));
}

void CInputData::LoadFilters(SlotBytes slot)
{
    // The last two entries are the high-pass and the low-pass, as the builders append them. The
    // low-pass record starts kCrossoverRecordSize bytes into the slot.
    LoadCrossoverRecord(m_eq.GetAt(m_eq.GetSize() - 2), slot.data());
    LoadCrossoverRecord(m_eq.GetAt(m_eq.GetSize() - 1), slot.data() + kCrossoverRecordSize);
}

void CInputData::LoadThreshold(SlotBytes slot)
{
    // Only byte 0 is read; the other bytes of the slot are ignored.
    m_nThreshold = slot[0];
}

void CInputData::LoadDynamics(SlotBytes slot)
{
    // Bytes 0..1 hold a signed 16-bit level, stored without stamping. Bytes 2 and 3 hold the A and
    // B values.
    StoreDynLevel(bytes::GetI16(slot.data()));
    m_nDynA = slot[2];
    m_nDynB = slot[3];
}

// ---- Writing the image and senders ------------------------------------------------

BYTE* CInputData::LiveBlock()
{
    // Only the block's own channel addresses it. For any other channel, every caller writes
    // nothing.
    if (m_nChannel != m_nBlockChannel)
        return nullptr;
    return g_DeviceImage.bytes.data() + m_nOffset;
}

void CInputData::WriteBand(BYTE* block, int n) const
{
    // Band n's record fills item slot n, starting at byte n * kItemSize.
    m_eq.GetBandRecord(n).Write(std::span<BYTE, image::kBandRecordSize>(block + n * kItemSize, kItemSize));
}

void CInputData::WriteFilters(BYTE* block) const
{
    WriteCrossoverRecord(m_eq.GetAt(m_eq.GetSize() - 2), block + in::kHighPassFreq);
    WriteCrossoverRecord(m_eq.GetAt(m_eq.GetSize() - 1), block + in::kLowPassFreq);
}

void CInputData::WriteThreshold(BYTE* block) const
{
    block[in::kThreshold] = Low8(m_nThreshold);
}

void CInputData::WriteDynamics(BYTE* block) const
{
    // The level is cut to its low 16 bits, so the default 500 goes out as 0x01F4. A and B keep
    // their low byte.
    bytes::PutU16(block + in::kDynamicsLevel, Low16(m_nDynLevel));
    block[in::kDynamicsA] = Low8(m_nDynA);
    block[in::kDynamicsB] = Low8(m_nDynB);
}

void CInputData::WriteName(BYTE* block) const
{
    StringToField(block + in::kName, static_cast<int>(in::kNameSize), NameForField());
}

std::unique_ptr<CSendData> CInputData::Frame(BOOL send, int item) const
{
    // With send 0 the slot has still been written by the caller; only the frame is skipped.
    return send ? BuildParamFrame(m_nBlock, m_nChannel, item) : nullptr;
}

void CInputData::FillRecord()
{
    // Takes the lock itself so it can be called alone. All writes happen under one hold, so the
    // worker never sees a half-written block.
    std::lock_guard lock(g_csLink);
    BYTE* block = LiveBlock();
    if (!block)
        return;
    // Writes at most kBandCount bands and never writes the crossover entries as bands; those go
    // through WriteFilters.
    const int bands = std::min(m_eq.GetSize() - 2, static_cast<int>(in::kBandCount));
    for (int n = 0; n < bands; ++n)
        WriteBand(block, n);
    WriteName(block);
    WriteLevelGroup(block);
    WriteFilters(block);
    WriteDynamics(block);
    WriteThreshold(block);
}

std::unique_ptr<CSendData> CInputData::SendRecord(int source)
{
    std::lock_guard lock(g_csLink);
    // Checked before FillRecord, so a channel with no block returns null instead of framing a
    // block that nothing was written to.
    if (!LiveBlock())
        return nullptr;
    FillRecord();
    return BuildBlockFrame(source, m_nBlock, m_nChannel, 1, 1);
}

std::unique_ptr<CSendData> CInputData::SendLevelGroup(BOOL send)
{
    std::lock_guard lock(g_csLink);
    BYTE* block = LiveBlock();
    if (!block)
        return nullptr;
    WriteLevelGroup(block);
    return Frame(send, m_nLevelItem);
}

std::unique_ptr<CSendData> CInputData::SendFilters(BOOL send)
{
    std::lock_guard lock(g_csLink);
    BYTE* block = LiveBlock();
    if (!block)
        return nullptr;
    WriteFilters(block);
    return Frame(send, in::kSlotFilters);
}

std::unique_ptr<CSendData> CInputData::SendThreshold(BOOL send)
{
    std::lock_guard lock(g_csLink);
    BYTE* block = LiveBlock();
    if (!block)
        return nullptr;
    WriteThreshold(block);
    return Frame(send, m_nThresholdItem);
}

std::unique_ptr<CSendData> CInputData::SendGroupC(BOOL send)
{
    std::lock_guard lock(g_csLink);
    BYTE* block = LiveBlock();
    if (!block)
        return nullptr;
    WriteDynamics(block);
    return Frame(send, m_nDynItem);
}

std::unique_ptr<CSendData> CInputData::SendName(BOOL send)
{
    std::lock_guard lock(g_csLink);
    BYTE* block = LiveBlock();
    if (!block)
        return nullptr;
    WriteName(block);
    return Frame(send, m_nNameItem);
}

std::unique_ptr<CSendData> CInputData::SendBand(int n, int item)
{
    // The range check runs before locking, so an n outside the band entries or past kBandCount
    // returns null without writing. Unlike the group senders, this one always asks for a frame.
    if (n < 0 || n >= std::min(m_eq.GetSize() - 2, static_cast<int>(in::kBandCount)))
        return nullptr;
    std::lock_guard lock(g_csLink);
    BYTE* block = LiveBlock();
    if (!block)
        return nullptr;
    WriteBand(block, n);
    return Frame(1, item);
}

// ---- Texts -----------------------------------------------------------------------

std::string CInputData::GetGainText() const
{
    // For example, gain 86 shows as 6dB and gain 0 as -80dB.
    return text::FormatC("%ddB", m_nGain - 80);
}

std::string CInputData::GetPolarityText() const
{
    if (Chinese())
        return m_bPolarity ? "反相" : "正相";
    return m_bPolarity ? "Pol-" : "Pol+";
}

std::string CInputData::GetOnOffText() const
{
    return m_bOnOff ? "On" : "OFF";
}

std::string CInputData::GetDelayText() const
{
    const int v = m_nDelay;
    // Steps below 100 are 0.1 ms each; from 100 on they are 1 ms each, starting at 10 ms. So 99
    // shows 9.9ms, 100 shows 10.0ms and 150 shows 60.0ms.
    const double ms = v < 100 ? v * 0.1 : v - 100 + 10.0;
    return text::FormatC("%0.1fms", ms);
}

std::string CInputData::GetDynText() const
{
    // The default level 500 shows as 20.0.
    return text::FormatC("%0.1f", m_nDynLevel * 0.1 - 30.0);
}

std::string CInputData::GetThresholdText() const
{
    const int v = m_nThreshold;
    // 0 means off; otherwise 120 steps sit at 0 dBu, so the default 40 shows as -80.0dBu.
    return v == 0 ? std::string("OFF") : text::FormatC("%0.1fdBu", v - 120.0);
}
