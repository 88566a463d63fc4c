/*
 * One output channel. Its settings live in atomics that the user-interface thread writes and the
 * link worker reads, and its name sits behind m_nameLock. Each setter stores its value, copies the
 * group into outputs that share its link group, then stamps the group with the current sync state
 * so that NextOutputFrame sends it. Loading from an output block, copying between outputs and
 * loading from an archive set no stamp. Curves are drawn from the equaliser set m_eq, whose bands
 * come first and whose last two entries are the crossovers.
 */
#include "model/KTV_OutData.h"

#include <algorithm>
#include <cassert>

#include "image/SharedGlobals.h"
#include "model/ChannelCurve.h"
#include "platform/core/Archive.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Text.h"

namespace
{

namespace out = image::out;

void Stamp(std::atomic<int>& stamp)
{
    // The stamp becomes 1 while a processor is synchronised and 0 otherwise, so an edit made
    // before synchronisation queues nothing and clears any stamp already set.
    stamp = g_bLinkSynced.load();
}

// The name of a field, kept to at most size - 1 CP936 bytes (on a character
// boundary), so that the name field can take it back.
std::string FitName(const std::string& name, std::size_t size)
{
    // The length is measured in CP936 bytes, and a name that fits with one byte to spare comes
    // back unchanged. Otherwise, with size 16 and a 20-byte encoding, at most 15 bytes are kept,
    // cut where no double-byte character is split, then converted back and trimmed.
    const std::string bytes = text::Utf8ToCp936(name);
    if (bytes.size() < size)
        return name;
    return text::Trim(text::Cp936ToUtf8(bytes.substr(0, text::Cp936PrefixLength(bytes, size - 1))));
}

} // namespace

CKTV_OutData::CKTV_OutData() = default;

// ---- Construction ----------------------------------------------------------

void CKTV_OutData::SetChannel(BYTE channel)
{
    m_byChannel = channel;
    // Channels 0, 2 and 4 turn mix entry 1's switch off and set its value to 1; channels 1, 3 and
    // 5 do the same for entry 2; any other channel keeps its defaults.
    if (channel == 0 || channel == 2 || channel == 4) {
        m_abMixSwitch[1] = 0;
        m_abyMix[1] = 1;
    }
    if (channel == 1 || channel == 3 || channel == 5) {
        m_abMixSwitch[2] = 0;
        m_abyMix[2] = 1;
    }
}

void CKTV_OutData::InitEq(int lastBand, int crossoverItem, int dragMode, int highPassHz, int lowPassHz)
{
    m_eq.BuildOutputBands(lastBand, crossoverItem, dragMode, highPassHz, lowPassHz);
}

// ---- Setters -----------------------------------------------------------------

void CKTV_OutData::StoreGain(short step)
{
    m_nGain = step;
    // Mute follows the gain alone: step 0 mutes and any other step unmutes; GetDeviceGain then
    // reports 0 while muted.
    m_bMute = step == 0 ? 1 : 0;
}

void CKTV_OutData::ApplyGraphicMode(BYTE mode)
{
    m_byGraphicMode = mode;
    // Only the bands take the mode; the crossovers, the last two entries, are left alone.
    const int bands = std::min(kBandCount, GetEqCount() - 2);
    for (int n = 0; n < bands; ++n)
        m_eq.GetAt(n)->SetGraphicEq(mode);
}

void CKTV_OutData::SetGain(short step)
{
    // The gain is stored before the copy so that peers receive the new value; this output's stamp
    // is set after its peers' stamps.
    StoreGain(step);
    CopyGainGroupToLinkGroup();
    Stamp(m_nGainGroupStamp);
}

void CKTV_OutData::SetDelay(WORD step)
{
    // Delay and on/off stamp the gain group but, unlike gain, are not copied to link-group peers.
    m_wDelay = step;
    Stamp(m_nGainGroupStamp);
}

void CKTV_OutData::SetEnabled(BYTE on)
{
    m_byOnOff = on;
    Stamp(m_nGainGroupStamp);
}

void CKTV_OutData::SetPolarity(BYTE polarity)
{
    m_byPolarity = polarity;
    CopyGainGroupToLinkGroup();
    Stamp(m_nGainGroupStamp);
}

void CKTV_OutData::SetAllBypass(BYTE mode)
{
    ApplyGraphicMode(mode);
    CopyGainGroupToLinkGroup();
    Stamp(m_nGainGroupStamp);
}

void CKTV_OutData::SetLimitThreshold(WORD step)
{
    m_wLimitThreshold = step;
    CopyLimiterToLinkGroup();
    Stamp(m_nLimiterStamp);
}

void CKTV_OutData::SetLimitAttack(BYTE step)
{
    m_byLimitAttack = step;
    CopyLimiterToLinkGroup();
    Stamp(m_nLimiterStamp);
}

void CKTV_OutData::SetLimitRelease(BYTE index)
{
    m_byLimitRelease = index;
    CopyLimiterToLinkGroup();
    Stamp(m_nLimiterStamp);
}

void CKTV_OutData::SetLevelsA(const Levels& levels)
{
    // The levels array holds group A, then group B. Each setter takes only its own half from a
    // full array: kLevelsB - kLevelsA entries for A and the rest for B.
    for (std::size_t i = 0; i < out::kLevelsB - out::kLevelsA; ++i)
        m_abyLevels[i] = levels[i];
    Stamp(m_nLevelsAStamp);
}

void CKTV_OutData::SetLevelsB(const Levels& levels)
{
    for (std::size_t i = out::kLevelsB - out::kLevelsA; i < levels.size(); ++i)
        m_abyLevels[i] = levels[i];
    Stamp(m_nLevelsBStamp);
}

void CKTV_OutData::SetName(const std::string& name)
{
    {
        std::lock_guard lock(m_nameLock);
        m_strName = name;
    }
    Stamp(m_nNameStamp);
}

// ---- Link-group copies -------------------------------------------------------

template <typename F> void CKTV_OutData::ForEachGroupPeer(F&& f)
{
    // m_byChannel indexes g_nLinkGroup. With groups {0, 0, 2, ...}, outputs 0 and 1 are peers,
    // while after InitLinkGroups every output is alone and f is never called. Nothing runs without
    // an output table or with a channel outside the groups.
    const int self = m_byChannel;
    if (!m_pOutputs || self < 0 || self >= kLinkGroupCount)
        return;
    const int group = g_nLinkGroup[static_cast<std::size_t>(self)];
    for (int j = 0; j < kLinkGroupCount; ++j) {
        CKTV_OutData* peer = (*m_pOutputs)[static_cast<std::size_t>(j)];
        if (j == self || !peer || peer == this || g_nLinkGroup[static_cast<std::size_t>(j)] != group)
            continue;
        f(*peer);
    }
}

void CKTV_OutData::CopyGainGroupToLinkGroup()
{
    ForEachGroupPeer([this](CKTV_OutData& peer) {
        peer.StoreGain(m_nGain);
        // Re-applying the graphic mode touches every band, so it is done only when the peer's mode
        // differs.
        if (peer.m_byGraphicMode != m_byGraphicMode)
            peer.ApplyGraphicMode(m_byGraphicMode);
        peer.m_byTrimB = m_byTrimB.load();
        // Each peer is stamped by the same sync rule, so each one is sent its own gain-group
        // frame.
        Stamp(peer.m_nGainGroupStamp);
    });
}

void CKTV_OutData::CopyLimiterToLinkGroup()
{
    ForEachGroupPeer([this](CKTV_OutData& peer) {
        peer.m_wLimitThreshold = m_wLimitThreshold.load();
        peer.m_byLimitAttack = m_byLimitAttack.load();
        peer.m_byLimitRelease = m_byLimitRelease.load();
        Stamp(peer.m_nLimiterStamp);
    });
}

void CKTV_OutData::CopyMixToLinkGroup()
{
    ForEachGroupPeer([this](CKTV_OutData& peer) {
        // Only mix entries 1, 2 and 7 are copied, and the peer is queued through its levels A
        // stamp.
        for (const std::size_t n : { 1u, 2u, 7u })
            peer.m_abyMix[n] = m_abyMix[n];
        Stamp(peer.m_nLevelsAStamp);
    });
}

// ---- Getters -----------------------------------------------------------------

std::string CKTV_OutData::GetName() const
{
    std::lock_guard lock(m_nameLock);
    return m_strName;
}

short CKTV_OutData::GetDeviceGain() const
{
    return m_bMute ? short { 0 } : m_nGain.load();
}

CKTV_OutData::Levels CKTV_OutData::GetLevels() const
{
    Levels levels {};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = m_abyLevels[i];
    return levels;
}

int CKTV_OutData::GetHighPassIndex() const
{
    // Only debug builds check the kind; release builds return count - 2 whatever entry is there.
    assert(m_eq.GetAt(GetEqCount() - 2) && m_eq.GetAt(GetEqCount() - 2)->GetKind() == kHighPass);
    return GetEqCount() - 2;
}

int CKTV_OutData::GetLowPassIndex() const
{
    assert(m_eq.GetAt(GetEqCount() - 1) && m_eq.GetAt(GetEqCount() - 1)->GetKind() == kLowPass);
    return GetEqCount() - 1;
}

CFilter* CKTV_OutData::GetEqBand(int n)
{
    assert(n >= 0 && n < GetEqCount());
    return m_eq.GetAt(n);
}

// ---- Loading -----------------------------------------------------------------

void CKTV_OutData::LoadRecord(std::span<const BYTE, image::kOutputBlockSize> block)
{
    const BYTE* b = block.data();
    // Band records sit at the start of the block, at most kBandCount of them.
    m_eq.LoadBandRecords(block, kBandCount);
    {
        std::lock_guard lock(m_nameLock);
        m_strName = FitName(BytesToStringFull(b + out::kName, out::kNameSize), out::kNameSize);
    }

    struct Crossover {
        CFilter* filter;
        std::size_t freq, family, slope;
    };
    // The crossover fields come from their own offsets in the block, not from band records. After
    // loading, one device-frequency step leaves a crossover pending while its device frequency
    // still differs, so the next scan sends it.
    if (GetEqCount() >= 2) {
        for (const Crossover& c :
            { Crossover { GetHighPass(), out::kHighPassFreq, out::kHighPassFamily, out::kHighPassSlope },
                Crossover { GetLowPass(), out::kLowPassFreq, out::kLowPassFamily, out::kLowPassSlope } }) {
            c.filter->SetFreq(bytes::GetI16(b + c.freq), 0);
            c.filter->SetFamily(b[c.family], 0);
            c.filter->SetSlope(b[c.slope], 0);
        }
        GetHighPass()->StepDeviceFreq(0);
        GetLowPass()->StepDeviceFreq(0);
    }

    m_byOnOff = b[out::kOnOff];
    m_byPolarity = b[out::kPolarity];
    m_wDelay = bytes::GetU16(b + out::kDelay);
    StoreGain(bytes::GetI16(b + out::kGain));
    // Besides storing the mode, this pushes it into every band just loaded.
    ApplyGraphicMode(b[out::kGraphicMode]);
    m_byTrimB = b[out::kTrim];

    m_wLimitThreshold = bytes::GetU16(b + out::kLimiterThreshold);
    m_byLimitAttack = b[out::kLimiterAttack];
    m_byLimitRelease = b[out::kLimiterRelease];

    // Both level groups are read as one run starting at kLevelsA.
    for (std::size_t i = 0; i < m_abyLevels.size(); ++i)
        m_abyLevels[i] = b[out::kLevelsA + i];
}

// ---- Curves ------------------------------------------------------------------

void CKTV_OutData::SetPlotArea(int left, int top, int right, int bottom)
{
    // The curve is summed straight away, so it is valid as soon as the plot is placed.
    const CSize plot = PlaceChannelCurve(m_eq, CRect(left, top, right, bottom), m_ptCurve, m_ptfCurve);
    m_nPlotWidth = plot.cx;
    m_nPlotHeight = plot.cy;
    UpdateCurve();
}

void CKTV_OutData::UpdateCurve()
{
    SumChannelCurve(m_eq, m_ptCurve, m_ptfCurve);
}

void CKTV_OutData::UpdateBandCurve(int n)
{
    // An index outside the set is ignored. Only the rows are copied: the columns stay where
    // SetPlotArea placed them, and m_ptfCurve keeps the summed curve.
    if (!m_eq.GetAt(n))
        return;
    m_eq.BandResponse(n);
    const auto& pts = m_eq.GetSumPoints();
    for (std::size_t i = 0; i < m_ptCurve.size(); ++i)
        m_ptCurve[i].y = pts[i].y;
}

// ---- Equaliser state ---------------------------------------------------------

BOOL CKTV_OutData::CheckAllBypassed()
{
    // The count includes the crossovers, and this cached result is what Serialize stores.
    m_bAllBypassed = m_eq.AllBypassed(GetEqCount());
    return m_bAllBypassed;
}

void CKTV_OutData::ForceAllBandsOff(BOOL flag)
{
    m_eq.SetForceOff(flag, GetEqCount());
}

void CKTV_OutData::SetAllStamps(int value)
{
    for (std::atomic<int>* s :
        { &m_nNameStamp, &m_nLevelsAStamp, &m_nGainGroupStamp, &m_nLimiterStamp, &m_nLevelsBStamp })
        *s = value;
    // A nonzero value also marks every equaliser entry pending, so the whole output is queued;
    // zero settles every entry.
    m_eq.StepAllDeviceFreq(value);
}

void CKTV_OutData::CopyEqFrom(const CKTV_OutData& src)
{
    if (&src == this)
        return;
    // Copies the filters, the gain (mute re-derived) and the graphic mode, then redraws; no stamp
    // is set and link-group peers are not touched.
    m_eq.CopyFrom(src.m_eq);
    StoreGain(src.m_nGain);
    ApplyGraphicMode(src.m_byGraphicMode);
    UpdateCurve();
}

void CKTV_OutData::CopyFrom(const CKTV_OutData& src)
{
    if (&src == this)
        return;
    {
        // The source's name is read under its own lock and stored under this one, so the two locks
        // are never held together.
        const std::string name = src.GetName();
        std::lock_guard lock(m_nameLock);
        m_strName = name;
    }
    m_byOnOff = src.m_byOnOff.load();
    m_byPolarity = src.m_byPolarity.load();
    m_nGain = src.m_nGain.load();
    m_bMute = src.m_bMute.load();
    m_wDelay = src.m_wDelay.load();
    m_nTrimA = src.m_nTrimA;
    m_byTrimB = src.m_byTrimB.load();
    m_wLimitThreshold = src.m_wLimitThreshold.load();
    m_byLimitAttack = src.m_byLimitAttack.load();
    m_byLimitRelease = src.m_byLimitRelease.load();
    // Entries 1, 2 and 7 take both value and switch; entry 8 takes only its value. Neither stamps
    // nor curves change.
    for (const std::size_t n : { 1u, 2u, 7u }) {
        m_abyMix[n] = src.m_abyMix[n];
        m_abMixSwitch[n] = src.m_abMixSwitch[n];
    }
    m_abyMix[8] = src.m_abyMix[8];
    m_eq.CopyFrom(src.m_eq);
}

// ---- Archive -----------------------------------------------------------------

void CKTV_OutData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << GetName();
        ar << m_byOnOff.load() << m_byPolarity.load();
        // Gain and trimA are written as WORD and the cached bypass state as LONG; the load below
        // reads in the same order.
        ar << static_cast<WORD>(m_nGain.load()) << m_wDelay.load() << static_cast<WORD>(m_nTrimA);
        ar << m_abyMix[1] << m_abyMix[2] << m_abyMix[7] << m_abyMix[8] << m_byLimitAttack.load();
        ar << m_wLimitThreshold.load() << m_byLimitRelease.load();
        ar << static_cast<LONG>(m_bAllBypassed);
        m_eq.Serialize(ar);
        return;
    }
    // Everything is read before anything changes, so a failed load changes nothing.
    std::string name;
    BYTE onOff = 0, polarity = 0, mix1 = 0, mix2 = 0, mix7 = 0, mix8 = 0, attack = 0, release = 0;
    WORD gain = 0, delay = 0, trimA = 0, threshold = 0;
    LONG allBypassed = 0;
    ar >> name >> onOff >> polarity >> gain >> delay >> trimA >> mix1 >> mix2 >> mix7 >> mix8 >> attack >> threshold
        >> release >> allBypassed;
    // The equaliser loads before any field is assigned, so if its count check fails, this output
    // is left as it was too.
    m_eq.Serialize(ar);

    {
        std::lock_guard lock(m_nameLock);
        m_strName = FitName(name, out::kNameSize);
    }
    m_byOnOff = onOff;
    m_byPolarity = polarity;
    // The WORD is reinterpreted as short: 0xFFFF loads as -1, and step 0 mutes.
    StoreGain(static_cast<short>(gain));
    m_wDelay = delay;
    m_nTrimA = static_cast<short>(trimA);
    m_abyMix[1] = mix1;
    m_abyMix[2] = mix2;
    m_abyMix[7] = mix7;
    m_abyMix[8] = mix8;
    m_byLimitAttack = attack;
    m_wLimitThreshold = threshold;
    m_byLimitRelease = release;
    m_bAllBypassed = allBypassed;
    // Switches are not archived. Each is set exactly when its mix value is 0, and entry 8 has
    // none.
    m_abMixSwitch[1] = mix1 == 0;
    m_abMixSwitch[2] = mix2 == 0;
    m_abMixSwitch[7] = mix7 == 0;
}
