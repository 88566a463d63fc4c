/*
 * Holds the microphone effect's settings and moves them between the model, an archive and the
 * device image's EffectBlock. Setters store a value and a pending stamp that follows
 * g_bLinkSynced. LoadRecord and FillRecord read and write the block under g_csLink without
 * touching any stamp. ParamFields pairs each parameter with its block byte, so loading and filling
 * walk the same table, while Serialize keeps its own list without parameter 140. InitCurve places
 * the curve, and UpdateCurve refreshes it after equaliser edits.
 */
#include "model/Effect_Data.h"

#include <algorithm>
#include <mutex>

#include "image/SharedGlobals.h"
#include "image/TextFields.h"
#include "model/ChannelCurve.h"
#include "model/ChannelName.h"
#include "model/CrossoverRecord.h"
#include "platform/core/Archive.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Text.h"

namespace
{

namespace fx = image::fx;

// kBandCount bounds both the band records LoadRecord reads and those FillRecord writes.
constexpr int kBandCount = static_cast<int>(kEffectBandFreqs.size());
constexpr int kFilterItem = 8;

std::string Percent(int v)
{
    return text::FormatC("%d%%", v);
}

} // namespace

CEffect_Data::CEffect_Data()
    : m_gpColor(kEffectCurveColor)
{
    m_eq.BuildEffectBands(kBandCount - 1, kFilterItem, kFreqMax);
}

std::array<CEffect_Data::ParamField, 11> CEffect_Data::ParamFields()
{
    // Each entry carries its own offset, so the order here does not matter; unlike Serialize's
    // list, this one includes parameter 140.
    return { { { &m_nParam128, 128 }, { &m_nParam129, 129 }, { &m_nParam130, 130 }, { &m_nParam131, 131 },
        { &m_nParam134, 134 }, { &m_nParam136, 136 }, { &m_nParam137, 137 }, { &m_nParam138, 138 },
        { &m_nParam139, 139 }, { &m_nParam140, 140 }, { &m_nParam143, 143 } } };
}

void CEffect_Data::Serialize(CArchive& ar)
{
    // Parameter 140 is absent, so it is never archived and keeps its current value on load. Adding
    // it would shift every later field when reading archives written without it.
    int* const archived[] = { &m_nParam128, &m_nParam129, &m_nParam130, &m_nParam131, &m_nParam134, &m_nParam136,
        &m_nParam137, &m_nParam138, &m_nParam139, &m_nParam143 };
    if (ar.IsStoring()) {
        ar << m_strName;
        for (const int* v : archived)
            ar << LONG { *v };
        ar << LONG { m_bAllBypassed };
        m_eq.Serialize(ar);
        return;
    }
    std::string name;
    // Every value is read into locals first, and members are assigned only after the equaliser has
    // loaded, so a throw from any read leaves the effect unchanged.
    std::array<LONG, std::size(archived)> values {};
    LONG allBypassed = 0;
    ar >> name;
    for (LONG& v : values)
        ar >> v;
    ar >> allBypassed;
    m_eq.Serialize(ar); // changes nothing when it throws
    m_strName = name;
    for (std::size_t i = 0; i < values.size(); ++i)
        *archived[i] = values[i];
    m_bAllBypassed = allBypassed;
}

// ---- Curve ---------------------------------------------------------------------

void CEffect_Data::InitCurve(int left, int top, int right, int bottom)
{
    // The plot size is never negative, because PlaceChannelCurve clamps it. UpdateCurve then
    // replaces the middle rows left by the placement.
    const CSize plot = PlaceChannelCurve(m_eq, CRect(left, top, right, bottom), m_ptCurve, m_ptfCurve);
    m_nPlotWidth = plot.cx;
    m_nPlotHeight = plot.cy;
    UpdateCurve();
}

void CEffect_Data::UpdateCurve()
{
    SumChannelCurve(m_eq, m_ptCurve, m_ptfCurve);
}

// ---- Setters ----------------------------------------------------------------------

void CEffect_Data::StampGroupA()
{
    // A stamp records whether the link was synchronised at the time of the edit, so edits made
    // without a link leave nothing pending.
    m_bGroupAStamp = g_bLinkSynced.load();
}
void CEffect_Data::StampGroupB()
{
    m_bGroupBStamp = g_bLinkSynced.load();
}

void CEffect_Data::SetName(const std::string& name)
{
    m_strName = name;
    m_bNameStamp = g_bLinkSynced.load();
}

// clang-format off
void CEffect_Data::SetParam128(int v) { m_nParam128 = v; StampGroupA(); }
void CEffect_Data::SetParam129(int v) { m_nParam129 = v; StampGroupA(); }
void CEffect_Data::SetParam130(int v) { m_nParam130 = v; StampGroupA(); }
void CEffect_Data::SetParam131(int v) { m_nParam131 = v; StampGroupA(); }
void CEffect_Data::SetParam134(int v) { m_nParam134 = v; StampGroupA(); }
void CEffect_Data::SetParam136(int v) { m_nParam136 = v; StampGroupB(); }
void CEffect_Data::SetParam137(int v) { m_nParam137 = v; StampGroupB(); }
void CEffect_Data::SetParam138(int v) { m_nParam138 = v; StampGroupB(); }
void CEffect_Data::SetParam139(int v) { m_nParam139 = v; StampGroupB(); }
void CEffect_Data::SetParam140(int v) { m_nParam140 = v; StampGroupB(); }
void CEffect_Data::SetParam143(int v) { m_nParam143 = v; StampGroupB(); }
// clang-format on

// ---- Stamps and equaliser state ------------------------------------------------------

void CEffect_Data::SetAllModified(BOOL v)
{
    // With v set, the whole effect is pending; with v clear, the filters' pending stamps are
    // cleared as well.
    m_bNameStamp = v;
    m_bGroupAStamp = v;
    m_bGroupBStamp = v;
    m_eq.StepAllDeviceFreq(v);
}

void CEffect_Data::SetAllForceOff(BOOL b)
{
    m_eq.SetForceOff(b);
}

BOOL CEffect_Data::UpdateAllBypassed()
{
    m_bAllBypassed = m_eq.AllBypassed();
    return m_bAllBypassed;
}

BOOL CEffect_Data::TakeFilterChange()
{
    return m_eq.TakeCrossoverChange();
}

// ---- Device image ---------------------------------------------------------------------

void CEffect_Data::LoadRecord(EffectBlockBytes block)
{
    // Only the copy runs under the lock, and parsing uses the snapshot, so every field comes from
    // one consistent state of the block.
    std::array<BYTE, image::kEffectBlockSize> b;
    {
        std::lock_guard lock(g_csLink);
        std::copy(block.begin(), block.end(), b.begin());
    }
    // If all eight bytes are nonzero, at most the first seven are kept, and fewer if the seventh
    // does not end a character.
    m_strName = LoadedNameText(std::span<const BYTE, fx::kNameSize>(b.data() + fx::kName, fx::kNameSize));
    // A BYTE is unsigned, so loaded parameters lie in 0..255, even though the setters accept any
    // int.
    for (const ParamField& p : ParamFields())
        *p.value = b[p.offset];
    // The span starts at the high-pass record and covers both crossover records: the high-pass
    // first, then the low-pass four bytes later.
    LoadFilters(std::span<const BYTE, image::kItemSize>(b.data() + fx::kHighPassFreq, image::kItemSize));
    m_eq.LoadBandRecords(b, kBandCount);
}

void CEffect_Data::LoadFilters(std::span<const BYTE, image::kItemSize> filters)
{
    // The last two equaliser entries are the high-pass and the low-pass. With fewer entries, GetAt
    // yields null and LoadCrossoverRecord skips the record.
    LoadCrossoverRecord(m_eq.GetAt(m_eq.GetSize() - 2), filters.data());
    LoadCrossoverRecord(m_eq.GetAt(m_eq.GetSize() - 1), filters.data() + kCrossoverRecordSize);
}

void CEffect_Data::FillRecord()
{
    // The lock is held for the whole write, so code that takes g_csLink sees the block either
    // before or after the fill, never part-way.
    std::lock_guard lock(g_csLink);
    BYTE* block = g_DeviceImage.Effect().data();
    StringToField(block + fx::kName, static_cast<int>(fx::kNameSize), m_strName);
    for (const ParamField& p : ParamFields())
        block[p.offset] = static_cast<BYTE>(*p.value & 0xFF);
    // The bands are the entries before the two crossovers. Their count is capped at kBandCount so
    // that a larger equaliser cannot write past the band area, and band n starts at n times the
    // item size.
    const int bands = std::min(m_eq.GetSize() - 2, kBandCount);
    for (int n = 0; n < bands; ++n)
        m_eq.GetBandRecord(n).Write(
            std::span<BYTE, image::kBandRecordSize>(block + n * image::kItemSize, image::kItemSize));
    // A null crossover entry writes nothing, so its bytes keep their previous values.
    WriteCrossoverRecord(m_eq.GetAt(m_eq.GetSize() - 2), block + fx::kHighPassFreq);
    WriteCrossoverRecord(m_eq.GetAt(m_eq.GetSize() - 1), block + fx::kLowPassFreq);
}

// ---- Texts --------------------------------------------------------------------------------

std::string CEffect_Data::GetParamText128() const
{
    // For example, 0 gives R_100%, 99 gives R_1%, 101 gives L_1% and 195 gives L_95%; anything
    // above 195 gives empty text.
    const int v = m_nParam128;
    if (v <= 99)
        return text::FormatC("R_%d%%", 100 - v);
    if (v == 100)
        return "OFF";
    if (v <= 195)
        return text::FormatC("L_%d%%", v - 100);
    return {};
}

std::string CEffect_Data::GetParamText129() const
{
    // Each unit shows as 2 ms, so the default of 84 reads as 168ms.
    return text::FormatC("%dms", 2 * m_nParam129);
}
std::string CEffect_Data::GetParamText130() const
{
    return Percent(m_nParam130);
}
std::string CEffect_Data::GetParamText131() const
{
    return Percent(m_nParam131);
}
std::string CEffect_Data::GetParamText134() const
{
    return text::FormatC("%d", m_nParam134);
}
std::string CEffect_Data::GetParamText136() const
{
    // The value is in tenths of a second, so the default of 18 reads as 1.8s.
    return text::FormatC("%0.1fs", m_nParam136 * 0.1);
}
std::string CEffect_Data::GetParamText137() const
{
    return Percent(m_nParam137);
}
std::string CEffect_Data::GetParamText138() const
{
    return text::FormatC("%d", m_nParam138);
}
std::string CEffect_Data::GetParamText139() const
{
    return Percent(m_nParam139);
}
std::string CEffect_Data::GetParamText140() const
{
    return Percent(m_nParam140);
}
std::string CEffect_Data::GetParamText143() const
{
    return text::FormatC("%dms", m_nParam143);
}
