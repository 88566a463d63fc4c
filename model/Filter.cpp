/*
 * Implements one equaliser entry (peaking, low or high shelf, high-pass or low-pass): its clamped
 * settings, its display texts, and a device frequency that trails the edited frequency while the
 * link is synchronised. Setters clamp their input, move the graph handles for equaliser bands,
 * recompute the response and then stamp, and the stamp is pending only while g_bLinkSynced is set.
 * StepDeviceFreq moves the device frequency toward the edited one by at most a factor of two per
 * call, and SettleDeviceFreq sets it there at once. The fields are atomics, and the step uses a
 * compare-exchange so that a concurrent device-frequency change is kept.
 */
#include "model/Filter.h"

#include <algorithm>
#include <cmath>

#include "image/SharedGlobals.h"
#include "platform/core/Archive.h"
#include "platform/core/Text.h"

namespace
{

int ClampFreq(int hz)
{
    return std::clamp(hz, kFreqMin, kFreqMax);
}

double ClampGain(double dB)
{
    // std::clamp cannot order NaN, so NaN maps to 0 dB.
    return std::isnan(dB) ? 0.0 : std::clamp(dB, kGainMinDb, kGainMaxDb);
}

double ClampBandwidth(double oct)
{
    // NaN falls back to 0.2 octave, the same width ResetBand uses.
    return std::isnan(oct) ? 0.2 : std::clamp(oct, kBandwidthMinOct, kBandwidthMaxOct);
}

BOOL Flag(BOOL b)
{
    return b ? 1 : 0;
}

bool Chinese()
{
    return g_bChineseUI.load() != 0;
}

// Q text: three decimals up to Q 10, two above.
std::string FormatQ(double q)
{
    return q <= 10.0 ? text::FormatC("%0.3f", q) : text::FormatC("%0.2f", q);
}

} // namespace

// ---- Getters -------------------------------------------------------------

BOOL CFilter::IsBypassed() const
{
    // The forced-off flag is loaded once; when it is set, it overrides the bypass flag.
    const BOOL forced = m_bForcedOff;
    return forced ? forced : m_bBypass.load();
}

int CFilter::GetGainIndex() const
{
    // A muted entry reports 200, which is the index of 0 dB. Otherwise the gain maps at ten steps
    // per dB above -20 dB, rounded: +3.0 dB gives 230.5, which truncates to 230.
    if (m_bForcedOff || m_bBypass)
        return 200;
    return static_cast<int>((m_dGain + 20.0) * 100.0 / 10.0 + 0.5);
}

int CFilter::GetQIndex() const
{
    // Reverses SetQIndex's i*0.01+0.05: 0.20 octave gives 15.05, so 15. The added 0.05 keeps
    // floating error such as 14.999 from truncating to 14.
    return static_cast<int>((m_dBandwidth - 0.05) / 0.01 + 0.05);
}

int CFilter::GetShelfMode() const
{
    // Mode 0 is peaking, 1..2 a low shelf and 3..4 a high shelf with slope 0..1, matching
    // SetShelfMode; crossovers also report 0.
    switch (m_nKind) {
    case kLowShelf:
        return 1 + m_nSlope;
    case kHighShelf:
        return 3 + m_nSlope;
    default:
        return 0;
    }
}

// ---- Texts ---------------------------------------------------------------

std::string CFilter::GetFreqText() const
{
    return text::FormatC("%dHz", m_nFreq.load());
}

std::string CFilter::GetGainText() const
{
    // A bypassed entry shows 0.0dB, while its stored gain is kept.
    return IsBypassed() ? std::string("0.0dB") : text::FormatC("%0.1fdB", m_dGain.load());
}

std::string CFilter::GetBandwidthText() const
{
    return text::FormatC("%0.2fOct", m_dBandwidth.load());
}

std::string CFilter::GetQText() const
{
    return FormatQ(IndexToQ(GetQIndex()));
}

std::string CFilter::GetFamilyText() const
{
    static const char* const kChinese[] = { "宁克", "贝塞尔", "巴特沃斯" };
    static const char* const kEnglish[] = { "Link_Ril", "Bessel", "Butter_W" };
    const int f = m_nFamily;
    // A family outside 0..2 gives empty text, and the language follows g_bChineseUI at each call.
    if (f < 0 || f > 2)
        return {};
    return Chinese() ? kChinese[f] : kEnglish[f];
}

std::string CFilter::GetShortSlopeText() const
{
    switch (m_nSlope) {
    case 0:
        return "6dB/Oct";
    case 1:
        return "12dB/Oct";
    default:
        return {};
    }
}

std::string CFilter::GetSlopeText() const
{
    const int s = m_nSlope;
    // In the full list, slope s reads (s+1)*6 dB/Oct, so slope 1 reads 12dB/Oct; the short list
    // names only slopes 1 and 2.
    if (m_nSlopeListMode == kFullSlopeList) {
        if (s >= 0 && s <= kSlopeMax)
            return text::FormatC("%ddB/Oct", (s + 1) * 6);
        return s == kSlopeOff ? "OFF" : "";
    }
    if (m_nSlopeListMode == kShortSlopeList) {
        if (s == 1)
            return "12dB/Oct";
        if (s == 2)
            return "24dB/Oct";
    }
    return {};
}

std::string CFilter::GetKindText() const
{
    switch (m_nKind) {
    case kPeaking:
        if (Chinese())
            return m_bGraphicEq ? "图示均衡" : "参量均衡";
        return m_bGraphicEq ? "GEQ" : "PEQ";
    case kLowShelf:
        return Chinese() ? "低架" : "Lo_Shf";
    case kHighShelf:
        return Chinese() ? "高架" : "Hi_Shf";
    default:
        return {};
    }
}

const std::string& CFilter::GetTipText()
{
    // m_strLabel is rebuilt on each call and returned by reference, so the text it refers to
    // changes on the next call. Kinds not handled below keep the previous label.
    const double gain = IsBypassed() ? 0.0 : m_dGain.load();
    const int hz = m_nFreq;
    switch (m_nKind) {
    case kPeaking:
        m_strLabel = text::FormatC("G:%.1f-F:%d-Q:", gain, hz) + FormatQ(IndexToQ(GetQIndex()));
        break;
    case kLowShelf:
        m_strLabel = text::FormatC("Lo %d-", hz) + GetShortSlopeText() + text::FormatC(" G%.1f", gain);
        break;
    case kHighShelf:
        m_strLabel = text::FormatC("Hi F:%d-", hz) + GetShortSlopeText() + text::FormatC(" G:%.1f", gain);
        break;
    case kHighPass:
    case kLowPass:
        m_strLabel = text::FormatC("F:%d", hz);
        break;
    default:
        break;
    }
    return m_strLabel;
}

// ---- Frequency and device frequency ---------------------------------------

void CFilter::ApplyEditedFreq(int hz)
{
    m_nFreq = hz;
    // Unsynchronised, nothing is sent, so the device frequency (which files
    // carry) follows at once, for bands and crossovers alike.
    if (!g_bLinkSynced.load()) {
        m_nDeviceFreq = hz;
        return;
    }
    // While synchronised, the device frequency moves to hz at once only when hz is less than twice
    // it, which includes any decrease. For example, with a device frequency of 1000, an edit to
    // 1500 applies directly, while an edit to 5000 leaves 1000 for StepDeviceFreq.
    int dev = m_nDeviceFreq;
    if (dev <= 0)
        dev = kFreqMin;
    if (hz / dev < 2)
        dev = hz;
    m_nDeviceFreq = dev;
}

void CFilter::SetFreq(int hz, BOOL bStamp)
{
    hz = ClampFreq(hz);
    // An unstamped set, such as one from a loaded record, moves both frequencies together, so
    // nothing is left to step. A stamped set on a crossover also updates its linked slider.
    if (!bStamp) {
        m_nFreq = hz;
        m_nDeviceFreq = hz;
    } else {
        ApplyEditedFreq(hz);
        if (!m_bEqBand && m_pLinkedSlider)
            m_pLinkedSlider->SetFreqValue(hz);
    }
    Recompute();
    if (bStamp)
        Stamp();
}

void CFilter::SetDeviceFreq(int hz)
{
    m_nDeviceFreq = ClampFreq(hz);
}

void CFilter::StepDeviceFreq(BOOL bStampIfEqual)
{
    // The stamp is settled before the frequencies are read: an edit that lands
    // after this point stamps again and is not lost.
    m_bPending = Flag(bStampIfEqual);
    const int hz = m_nFreq;
    int dev = m_nDeviceFreq;
    if (hz == dev)
        return;
    // A device frequency of zero or less counts as kFreqMin, which also avoids a division by zero.
    const int from = dev > 0 ? dev : kFreqMin;
    // Each step at most doubles or halves. Going from 1000 toward 5000 steps 2000, 4000, then
    // 5000; going from 1000 toward 300, the ratio 0.3 gives 500, then the ratio 0.6 gives 300.
    int next;
    if (hz / from < 2)
        next = static_cast<double>(hz) / from <= 0.5 ? from / 2 : hz;
    else
        next = 2 * from;
    // An edit that changed the device frequency meanwhile wins.
    m_nDeviceFreq.compare_exchange_strong(dev, next);
    // Pending stays set even after the step that reaches hz. The next call finds the two equal and
    // leaves pending as bStampIfEqual.
    m_bPending = 1;
}

void CFilter::SettleDeviceFreq()
{
    m_bPending = 0;
    m_nDeviceFreq = m_nFreq.load();
}

// ---- Other setters ---------------------------------------------------------

void CFilter::SetSlope(int slope, BOOL bStamp)
{
    // The clamp's upper bound is kSlopeOff, so the OFF value itself can be stored.
    m_nSlope = std::clamp(slope, 0, kSlopeOff);
    UpdateResponse();
    if (bStamp)
        Stamp();
}

void CFilter::SetFamily(int family, BOOL bStamp)
{
    m_nFamily = std::clamp(family, 0, 2);
    UpdateResponse();
    if (bStamp)
        Stamp();
}

void CFilter::SetKind(int kind)
{
    kind = std::clamp(kind, 0, 4);
    m_nKind = kind;
    // A low-pass gets its device frequency set to kFreqMax, while its edited frequency is left
    // unchanged.
    if (kind == kLowPass)
        m_nDeviceFreq = kFreqMax;
    UpdateResponse();
    Stamp();
}

void CFilter::SetGainIndex(int g)
{
    // For example, index 230 gives 3.0 dB and index 200 gives 0 dB. Exactly 0 dB bypasses the
    // entry; any other gain clears both bypass and force-off.
    const double gain = std::clamp(g, 0, kGainIndexMax) * 0.1 - 20.0;
    m_dGain = gain;
    if (gain != 0.0) {
        m_bBypass = 0;
        m_bForcedOff = 0;
    } else {
        m_bBypass = 1;
    }
    if (m_bEqBand)
        PlaceBandHandle();
    UpdateResponse();
    Stamp();
}

void CFilter::SetQIndex(int i)
{
    i = std::min(i, kBandwidthIndexMax);
    // Indexes below 4 map to 0.09 octave, the same as index 4; index 15 gives 0.20.
    m_dBandwidth = i < 4 ? 0.09 : i * 0.01 + 0.05;
    if (m_bEqBand)
        PlaceEdgeHandles();
    UpdateResponse();
    Stamp();
}

void CFilter::SetBypass(BOOL b)
{
    b = Flag(b);
    // Clearing force-off counts as a change even when bypass already equals b; a zero-gain entry
    // keeps its bypass flag.
    if (m_bForcedOff)
        m_bForcedOff = 0;
    else if (m_bBypass == b)
        return;
    if (m_dGain == 0.0)
        return;
    m_bBypass = b;
    if (!b)
        m_bForcedOff = 0;
    Recompute();
    Stamp();
}

void CFilter::SetForceOff(BOOL b)
{
    if (b) {
        // Forcing saves the flag it replaces, and releasing restores it. Two forces in a row save
        // the already-forced flag, so the release then leaves the entry forced.
        m_bSavedForcedOff = m_bForcedOff;
        m_bForcedOff = b;
    } else {
        m_bForcedOff = m_bSavedForcedOff;
    }
    // A bypassed entry reads as bypassed either way, so its curve needs no update.
    if (!m_bBypass)
        Recompute();
}

void CFilter::ResetBand(int hz)
{
    // Makes the band flat at hz: equal frequencies, 0.2 octave, 0 dB and bypassed, with nothing
    // left to step and no stamp.
    hz = ClampFreq(hz);
    m_nFreq = hz;
    m_nDeviceFreq = hz;
    m_dBandwidth = 0.2;
    m_dGain = 0.0;
    m_bBypass = 1;
    PlaceBandHandle();
    UpdateResponse();
}

void CFilter::SetGain(double dB)
{
    m_dGain = ClampGain(dB);
    if (m_bEqBand)
        PlaceBandHandle();
    UpdateResponse();
    Stamp();
}

void CFilter::SetBandwidth(double oct)
{
    m_dBandwidth = ClampBandwidth(oct);
    if (m_bEqBand)
        PlaceEdgeHandles();
    UpdateResponse();
    Stamp();
}

void CFilter::SetShelfMode(int mode)
{
    // Modes 1..4 hand over to the shelf setters, which place, recompute and stamp on their own. An
    // unknown mode keeps the kind but still places, recomputes and stamps.
    switch (mode) {
    case 0:
        m_nKind = kPeaking;
        break;
    case 1:
    case 2:
        SetLowShelf(mode - 1);
        return;
    case 3:
    case 4:
        SetHighShelf(mode - 3);
        return;
    default:
        break;
    }
    PlaceBandHandle();
    UpdateResponse();
    Stamp();
}

void CFilter::SetLowShelf(int slope)
{
    // Only slopes 0 and 1 change the entry. A low shelf above 2000 Hz is pulled down to 2000 as an
    // edit, which ApplyEditedFreq applies at once.
    if (slope == 0 || slope == 1) {
        m_nKind = kLowShelf;
        m_nSlope = slope;
        if (m_nFreq > 2000)
            ApplyEditedFreq(2000);
    }
    PlaceBandHandle();
    UpdateResponse();
    Stamp();
}

void CFilter::SetHighShelf(int slope)
{
    if (slope == 0 || slope == 1) {
        m_nKind = kHighShelf;
        m_nSlope = slope;
        // A high shelf below 2000 Hz is raised to 2000, and while synchronised, a large rise is
        // left for StepDeviceFreq.
        if (m_nFreq < 2000)
            ApplyEditedFreq(2000);
    }
    PlaceBandHandle();
    UpdateResponse();
    Stamp();
}

void CFilter::CopyFrom(const CFilter& src)
{
    if (&src == this)
        return;
    m_nKind = src.m_nKind.load();
    // A locked drag keeps this entry's frequency. Otherwise both frequencies take the source's
    // edited frequency, so nothing is left to step, and no stamp is set.
    if (m_nDragMode != kDragLocked) {
        m_nFreq = src.m_nFreq.load();
        m_nDeviceFreq = src.m_nFreq.load();
    }
    m_dGain = src.m_dGain.load();
    m_bBypass = src.m_bBypass.load();
    m_bForcedOff = src.m_bForcedOff.load();
    m_dBandwidth = src.m_dBandwidth.load();
    m_nFamily = src.m_nFamily.load();
    m_nSlope = src.m_nSlope.load();
    Recompute();
}

void CFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG { m_nKind } << LONG { m_nFreq } << LONG { m_nDeviceFreq } << m_dGain.load() << LONG { m_bForcedOff }
           << LONG { m_bBypass } << m_dBandwidth.load() << LONG { m_nFamily } << LONG { m_nSlope } << LONG { m_nItem };
    } else {
        LONG kind = 0, freq = 0, deviceFreq = 0, forcedOff = 0, bypass = 0, family = 0, slope = 0, item = 0;
        double gain = 0.0, bandwidth = 0.0;
        // Fields are read in the order they are written, all into locals before any member
        // changes. Each is clamped as it is stored, and the flags become 0 or 1.
        ar >> kind >> freq >> deviceFreq >> gain >> forcedOff >> bypass >> bandwidth >> family >> slope >> item;
        m_nKind = std::clamp(kind, 0, 4);
        m_nFreq = ClampFreq(freq);
        m_nDeviceFreq = ClampFreq(deviceFreq);
        m_dGain = ClampGain(gain);
        m_bForcedOff = Flag(forcedOff);
        m_bBypass = Flag(bypass);
        m_dBandwidth = ClampBandwidth(bandwidth);
        m_nFamily = std::clamp(family, 0, 2);
        m_nSlope = std::clamp(slope, 0, kSlopeOff);
        m_nItem = item;
    }
    // Runs after storing as well as loading.
    PlaceHandles();
    UpdateResponse();
}

// ---- Helpers ---------------------------------------------------------------

void CFilter::PlaceHandles()
{
    if (m_bEqBand)
        PlaceBandHandle();
    else
        PlaceCrossoverHandle();
}

void CFilter::Recompute()
{
    PlaceHandles();
    UpdateResponse();
}

void CFilter::Stamp()
{
    // Edits made while unsynchronised leave nothing pending, since ApplyEditedFreq has already
    // matched the device frequency to them.
    m_bPending = Flag(g_bLinkSynced.load());
}
