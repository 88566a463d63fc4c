/*
 * Holds the process-wide output table and the two one-shot system requests, and implements
 * CKTV_Data. Construction points g_pOutputs and the link groups at this set's outputs; destruction
 * clears only the entries that still point at them. Image loading and storing move blocks between
 * the image and the effect, the inputs and the outputs under g_csLink. Channel setters leave
 * stamps, and SendNextDirty consumes them one group per call in a fixed priority, clearing each
 * stamp before its frame is built and falling back to the status poll.
 */
#include "model/KTV_Data.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "image/SharedGlobals.h"
#include "model/FilterTypes.h"
#include "platform/core/ByteOrder.h"
#include "protocol/FrameBuilders.h"

OutputArray g_pOutputs {};
std::atomic<int> g_bReqSystem144 { 0 };
std::atomic<int> g_bReqSystem146 { 0 };

namespace
{

namespace out = image::out;

BOOL Request(std::atomic<int>& request)
{
    // When no processor is synchronised nothing is stored, so the request keeps whatever value it
    // already had.
    if (!g_bLinkSynced.load())
        return FALSE;
    request = 1;
    return TRUE;
}

// The next pending group of one output, its stamp cleared first; null when
// nothing of the output is pending.
std::unique_ptr<CSendData> NextOutputFrame(CKTV_OutData& o)
{
    // The stamp is cleared before the frame is built, so a setter that stamps again while the
    // frame is being built leaves the stamp set, and the newer value goes out on a later call.
    if (o.GetNameStamp()) {
        o.SetNameStamp(0);
        return o.SendName();
    }
    if (o.GetGainGroupStamp()) {
        o.SetGainGroupStamp(0);
        return o.SendGainGroup(1);
    }
    CFilter* hp = o.GetHighPass();
    CFilter* lp = o.GetLowPass();
    // The crossover has no stamp: the pending flags of its two filters play that role. One frame
    // carries both filters, so both are stepped even when only one is pending.
    if (hp && lp && (hp->IsPending() || lp->IsPending())) {
        // A filter whose device frequency is still on its way stays pending.
        hp->StepDeviceFreq(0);
        lp->StepDeviceFreq(0);
        return o.SendCrossover(1);
    }
    if (o.GetLevelsAStamp()) {
        o.SetLevelsAStamp(0);
        return o.SendLevelsA(1);
    }
    if (o.GetLevelsBStamp()) {
        o.SetLevelsBStamp(0);
        return o.SendLevelsB(1);
    }
    if (o.GetLimiterStamp()) {
        o.SetLimiterStamp(0);
        return o.SendLimiter(1);
    }
    // Bands stop before the last two entries (the crossovers) and at kBandCount, so a set built
    // with 33 entries gives at most 31. Only the first pending band is sent per call; later ones
    // wait for following calls.
    const int bands = std::min(CKTV_OutData::kBandCount, o.GetEqCount() - 2);
    for (int n = 0; n < bands; ++n) {
        CFilter* band = o.GetEqBand(n);
        if (band->IsPending()) {
            band->StepDeviceFreq(0);
            return o.SendEqBand(n, o.GetEq().GetBandItem(n));
        }
    }
    return nullptr;
}

} // namespace

BOOL RequestSystem144()
{
    return Request(g_bReqSystem144);
}
BOOL RequestSystem146()
{
    return Request(g_bReqSystem146);
}

void ClearSystemRequests()
{
    g_bReqSystem144 = 0;
    g_bReqSystem146 = 0;
}

// ---- Construction -------------------------------------------------------------

CKTV_Data::CKTV_Data()
{
    InitLinkGroups();
}

CKTV_Data::~CKTV_Data()
{
    // Only entries still equal to this set's outputs are cleared, so a table already pointed at
    // another set's outputs keeps them; the lock keeps the link worker from reading an entry while
    // it changes.
    std::lock_guard lock(g_csLink);
    for (std::size_t i = 0; i < g_pOutputs.size(); ++i) {
        if (g_pOutputs[i] == m_outRoute.GetOutputs()[i])
            g_pOutputs[i] = nullptr;
    }
}

void CKTV_Data::InitLinkGroups()
{
    std::lock_guard lock(g_csLink);
    // The length of g_nLinkGroup bounds the loop, and the same index is used into g_pOutputs and
    // into this route's outputs.
    for (std::size_t i = 0; i < g_nLinkGroup.size(); ++i) {
        g_nLinkGroup[i] = static_cast<int>(i);
        g_pOutputs[i] = m_outRoute.GetOutputs()[i];
    }
}

// ---- Curves and stamps ---------------------------------------------------------------

void CKTV_Data::SetPlotArea(int left, int top, int right, int bottom)
{
    m_effect.InitCurve(left, top, right, bottom);
    for (int n = 0; n < m_micRoute.GetCount(); ++n)
        m_micRoute.GetAt(n)->InitCurve(left, top, right, bottom);
    for (int n = 0; n < m_musicRoute.GetCount(); ++n)
        m_musicRoute.GetAt(n)->InitCurve(left, top, right, bottom);
    for (CKTV_OutData* o : m_outRoute.GetOutputs())
        o->SetPlotArea(left, top, right, bottom);
}

void CKTV_Data::ClearAllModified(int /*unused*/)
{
    m_effect.SetAllModified(0);
    m_micRoute.SetAllModified(0);
    m_musicRoute.SetAllModified(0);
    m_outRoute.SetAllModified(0);
    ClearSystemRequests();
}

// ---- Image -----------------------------------------------------------------------------

void CKTV_Data::LoadFromImage(PresetImage* image, int source)
{
    if (!image)
        return;
    std::lock_guard lock(g_csLink);
    if (source == 0 || source == 6)
        m_effect.LoadRecord(image->Effect());
    m_micRoute.LoadInput(image->Mic(), 0);
    m_musicRoute.LoadInput(image->Music(), 0);

    for (std::size_t n = 0; n < image::kOutputCount; ++n) {
        const std::span<BYTE, image::kOutputBlockSize> block = image->Output(n);
        // For outputs 0..5 the image bytes themselves are rewritten, each on one side only: a
        // stored high-pass of 25000 becomes 20000 in the image, while a low-pass above 20000 is
        // left there. GetI16 is signed, so a stored 40000 reads as negative and is not rewritten
        // as a high-pass.
        if (n < 6) {
            BYTE* hp = block.data() + out::kHighPassFreq;
            BYTE* lp = block.data() + out::kLowPassFreq;
            if (bytes::GetI16(hp) > kFreqMax)
                bytes::PutI16(hp, kFreqMax);
            if (bytes::GetI16(lp) < kFreqMin)
                bytes::PutI16(lp, kFreqMin);
        }
        // Whatever the image keeps, the filters take 20..20000 Hz only.
        std::array<BYTE, image::kOutputBlockSize> copy {};
        std::copy(block.begin(), block.end(), copy.begin());
        for (std::size_t field : { out::kHighPassFreq, out::kLowPassFreq }) {
            const int hz = bytes::GetI16(copy.data() + field);
            bytes::PutI16(copy.data() + field, static_cast<std::int16_t>(std::clamp(hz, kFreqMin, kFreqMax)));
        }
        m_outRoute.LoadOutput(copy, static_cast<int>(n));
    }
}

void CKTV_Data::StoreToImage()
{
    std::lock_guard lock(g_csLink);
    m_effect.FillRecord();
    for (int n = 0; n < m_micRoute.GetCount(); ++n)
        m_micRoute.GetAt(n)->FillRecord();
    for (int n = 0; n < m_musicRoute.GetCount(); ++n)
        m_musicRoute.GetAt(n)->FillRecord();
    for (CKTV_OutData* o : m_outRoute.GetOutputs())
        o->FillRecord();
}

// ---- Link ---------------------------------------------------------------------------------

std::unique_ptr<CSendData> CKTV_Data::NextMusicFrame()
{
    CMusic_InData* music = m_musicRoute.GetAt(0);
    if (!music)
        return nullptr;
    if (music->GetGroupAStamp()) {
        music->SetGroupAStamp(0);
        return music->SendLevelGroup(1);
    }
    if (music->GetThresholdStamp()) {
        music->SetThresholdStamp(0);
        return music->SendThreshold(1);
    }
    return nullptr;
}

std::unique_ptr<CSendData> CKTV_Data::SendNextDirty()
{
    std::lock_guard lock(g_csLink);
    // A group whose sender builds nothing is passed over, so one frame always comes back.
    if (g_bReqSystem144.exchange(0)) {
        if (auto f = BuildSystemFrame(SYS_GENERAL, 0))
            return f;
    }
    if (g_bReqSystem146.exchange(0)) {
        if (auto f = BuildSystemFrame(SYS_AUX_LEVELS, 0))
            return f;
    }
    if (auto f = NextMusicFrame())
        return f;
    // Each output's whole priority list is tried before the next output, so a later output waits
    // while an earlier one still has pending groups.
    for (CKTV_OutData* o : m_outRoute.GetOutputs()) {
        if (auto f = NextOutputFrame(*o))
            return f;
    }
    return BuildParamFrame(BLOCK_POLL, 0, 0);
}

std::unique_ptr<CSendData> CKTV_Data::NextIdleFrame()
{
    // Stamps and requests are not read here, so anything already stamped stays queued until a
    // processor is synchronised.
    if (!g_bLinkSynced.load())
        return BuildParamFrame(BLOCK_POLL, 0, 0);
    return SendNextDirty();
}

// ---- Archive --------------------------------------------------------------------------------

void CKTV_Data::Serialize(CArchive& ar)
{
    // Loading reads in this same order, so it must stay in step with storing.
    m_effect.Serialize(ar);
    m_micRoute.Serialize(ar);
    m_musicRoute.Serialize(ar);
    m_outRoute.Serialize(ar);
}
