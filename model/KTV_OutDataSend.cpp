/*
 * Writes each parameter group of this output into its OutputBlock of g_DeviceImage and builds the
 * frame that carries it. Every sender takes g_csLink and finds the block from the channel number,
 * returning null when the block is empty. It copies the atomic members to fixed byte offsets and
 * returns a parameter frame for this channel and the group's item only when send is nonzero.
 * FillGroups runs the senders with send false, so FillRecord and SendWholeOutput refresh the whole
 * block before any whole-block frame is built from the live image.
 */
#include "model/KTV_OutData.h"

#include <mutex>

#include "image/SharedGlobals.h"
#include "platform/core/ByteOrder.h"
#include "protocol/DeviceFrame.h"
#include "protocol/FrameBuilders.h"

namespace
{

namespace out = image::out;

} // namespace

std::span<BYTE> CKTV_OutData::ImageBlock() const
{
    // The channel is read once, so the range check and the lookup use the same value.
    const std::size_t channel = m_byChannel;
    if (channel >= image::kOutputCount)
        return {};
    return g_DeviceImage.Output(channel);
}

std::unique_ptr<CSendData> CKTV_OutData::Frame(int item) const
{
    return BuildParamFrame(BLOCK_OUTPUT, m_byChannel, item);
}

std::unique_ptr<CSendData> CKTV_OutData::SendGainGroup(BOOL send)
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    if (block.empty())
        return nullptr;
    block[out::kOnOff] = m_byOnOff;
    block[out::kPolarity] = m_byPolarity;
    bytes::PutU16(&block[out::kDelay], m_wDelay);
    block[out::kGraphicMode] = m_byGraphicMode;
    block[out::kTrim] = m_byTrimB;
    // GetDeviceGain gives 0 while muted, so mute reaches the device through the gain field; the
    // mute flag has no byte of its own.
    bytes::PutI16(&block[out::kGain], GetDeviceGain());
    return send ? Frame(out::kItemGain) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::SendCrossover(BOOL send)
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    // The crossover is the last two equaliser entries, high-pass then low-pass; with fewer than
    // two entries nothing is written.
    if (block.empty() || GetEqCount() < 2)
        return nullptr;
    const CFilter* hp = m_eq.GetAt(GetEqCount() - 2);
    const CFilter* lp = m_eq.GetAt(GetEqCount() - 1);
    bytes::PutU16(&block[out::kHighPassFreq], static_cast<WORD>(hp->GetDeviceFreq()));
    block[out::kHighPassFamily] = static_cast<BYTE>(hp->GetFamily());
    block[out::kHighPassSlope] = static_cast<BYTE>(hp->GetSlope());
    bytes::PutU16(&block[out::kLowPassFreq], static_cast<WORD>(lp->GetDeviceFreq()));
    block[out::kLowPassFamily] = static_cast<BYTE>(lp->GetFamily());
    block[out::kLowPassSlope] = static_cast<BYTE>(lp->GetSlope());
    return send ? Frame(out::kItemCrossover) : nullptr;
}

void CKTV_OutData::WriteLevels(std::span<BYTE> block) const
{
    // All twelve level bytes are written from kLevelsA on, so levels A and B fill the same bytes
    // and differ only in the item of their frame.
    for (std::size_t i = 0; i < m_abyLevels.size(); ++i)
        block[out::kLevelsA + i] = m_abyLevels[i];
}

std::unique_ptr<CSendData> CKTV_OutData::SendLevelsA(BOOL send)
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    if (block.empty())
        return nullptr;
    WriteLevels(block);
    return send ? Frame(out::kItemLevelsA) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::SendLevelsB(BOOL send)
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    if (block.empty())
        return nullptr;
    WriteLevels(block);
    return send ? Frame(out::kItemLevelsB) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::SendLimiter(BOOL send)
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    if (block.empty())
        return nullptr;
    bytes::PutU16(&block[out::kLimiterThreshold], m_wLimitThreshold);
    block[out::kLimiterAttack] = m_byLimitAttack;
    block[out::kLimiterRelease] = m_byLimitRelease;
    return send ? Frame(out::kItemLimiter) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::SendEqBand(int band, int item)
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    // The band must also exist in the equaliser. Each record sits at band * kBandRecordSize, so
    // band 3 with 8-byte records lands at byte 24, and a frame is built whenever the band is
    // written.
    if (block.empty() || band < 0 || band >= kBandCount || band >= GetEqCount())
        return nullptr;
    const BandRecord rec = m_eq.GetBandRecord(band);
    rec.Write(block.subspan(static_cast<std::size_t>(band) * image::kBandRecordSize).first<image::kBandRecordSize>());
    return Frame(item);
}

std::unique_ptr<CSendData> CKTV_OutData::SendName(FieldResult* result)
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    if (block.empty())
        return nullptr;
    // The name's result is passed back, but the frame is built either way, so a refused name sends
    // the bytes already in the block.
    const FieldResult r = ChannelNameToField(&block[out::kName], GetName(), static_cast<int>(out::kNameSize));
    if (result)
        *result = r;
    return Frame(out::kItemName);
}

void CKTV_OutData::FillGroups(std::span<BYTE> block)
{
    // Entries before the two crossovers are bands, capped at kBandCount: 33 entries give 31
    // records, and fewer than 2 entries give none.
    const int bands = std::min(kBandCount, GetEqCount() - 2);
    for (int n = 0; n < bands; ++n)
        m_eq.GetBandRecord(n).Write(
            block.subspan(static_cast<std::size_t>(n) * image::kBandRecordSize).first<image::kBandRecordSize>());
    SendGainGroup(FALSE);
    SendCrossover(FALSE);
    SendLimiter(FALSE);
    SendLevelsA(FALSE);
}

FieldResult CKTV_OutData::FillRecord()
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    // Without a block, nothing is written and Stored is reported.
    if (block.empty())
        return FieldResult::Stored;
    const FieldResult name = ChannelNameToField(&block[out::kName], GetName(), static_cast<int>(out::kNameSize));
    FillGroups(block);
    return name;
}

std::unique_ptr<CSendData> CKTV_OutData::SendWholeOutput()
{
    std::lock_guard lock(g_csLink);
    const std::span<BYTE> block = ImageBlock();
    if (block.empty())
        return nullptr;
    // StringToField cuts the name to fit instead of refusing it, so a whole-block frame always
    // carries a name.
    StringToField(&block[out::kName], static_cast<int>(out::kNameSize), GetName());
    FillGroups(block);
    return BuildBlockFrame(SOURCE_LIVE, BLOCK_OUTPUT, m_byChannel, 1, 0);
}
