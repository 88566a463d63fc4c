/*
 * Holds an ordered list of owned filter entries, equaliser bands first and then a high-pass and a
 * low-pass, and works on them as a set. The builders fill the list for an input, effect or output
 * channel. The curve methods turn the entries' responses into plot rows, and band records move
 * each band's values to and from device bytes. The remaining methods step, force off, check, copy
 * or archive the entries. Several methods find the crossovers as the last two entries, so they
 * depend on the builders' order.
 */
#include "model/KTVEQ.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Archive.h"

namespace
{

// Rows far off the plot still convert to pixels without overflowing an int.
constexpr double kDrawableDb = 10000.0;

// Number of bands 0..lastBand that a table of count entries can give.
std::size_t BandCount(int lastBand, std::size_t count)
{
    // A negative last band means no bands. Otherwise the table caps the count: with a table of 9,
    // lastBand 8 gives 9 and lastBand 12 also gives 9.
    if (lastBand < 0)
        return 0;
    return std::min(static_cast<std::size_t>(lastBand) + 1, count);
}

} // namespace

CFilter* CKTVEQ::GetAt(int n)
{
    return n >= 0 && n < GetSize() ? m_filters[static_cast<std::size_t>(n)].get() : nullptr;
}

const CFilter* CKTVEQ::GetAt(int n) const
{
    return n >= 0 && n < GetSize() ? m_filters[static_cast<std::size_t>(n)].get() : nullptr;
}

CFilter& CKTVEQ::Append()
{
    // Each filter lives on the heap, so the returned reference stays valid when a later push
    // reallocates the vector.
    m_filters.push_back(std::make_unique<CFilter>());
    return *m_filters.back();
}

// ---- Builders --------------------------------------------------------------

void CKTVEQ::BuildInputBands(int lastBand, int crossoverItem, int lowPassHz)
{
    // Rebuilding discards every existing entry along with its state.
    m_filters.clear();
    const std::size_t count = BandCount(lastBand, kInputBandFreqs.size());
    for (std::size_t n = 0; n < count; ++n) {
        CFilter& f = Append();
        f.SetFreq(kInputBandFreqs[n], 1);
        // Band 0 becomes a low shelf and the last band a high shelf, both at slope 0. With a
        // single band the second test runs last and leaves it a high shelf.
        if (n == 0) {
            f.SetSlope(0, 1);
            f.SetKind(kLowShelf);
        }
        if (n == count - 1) {
            f.SetSlope(0, 1);
            f.SetKind(kHighShelf);
        }
        // Each band takes its index as its item; both crossovers take the shared crossoverItem.
        f.SetItem(static_cast<int>(n));
    }
    // The high-pass is appended before the low-pass, which is the order the asserts in GetHighPass
    // and GetLowPass expect.
    for (const int kind : { kHighPass, kLowPass }) {
        CFilter& f = Append();
        f.SetKind(kind);
        f.SetSlope(0, 1);
        f.SetFamily(kButterworth, 1);
        f.SetEqBand(0);
        f.SetFreq(kind == kHighPass ? kFreqMin : lowPassHz, 1);
        f.SetItem(crossoverItem);
        f.SetSlopeListMode(kShortSlopeList);
    }
}

void CKTVEQ::BuildEffectBands(int lastBand, int crossoverItem, int lowPassHz)
{
    m_filters.clear();
    const std::size_t count = BandCount(lastBand, kEffectBandFreqs.size());
    for (std::size_t n = 0; n < count; ++n) {
        CFilter& f = Append();
        f.SetFreq(kEffectBandFreqs[n], 1);
        f.SetItem(static_cast<int>(n));
    }
    // Unlike the input builder, this one gives the bands no shelf kind and sets no crossover
    // slope. The crossovers take the kDragEffect drag limits.
    for (const int kind : { kHighPass, kLowPass }) {
        CFilter& f = Append();
        f.SetKind(kind);
        f.SetEqBand(0);
        f.SetFamily(kButterworth, 1);
        f.SetFreq(kind == kHighPass ? kFreqMin : lowPassHz, 1);
        f.SetItem(crossoverItem);
        f.SetSlopeListMode(kShortSlopeList);
        f.SetDragMode(kDragEffect);
    }
}

void CKTVEQ::BuildOutputBands(int lastBand, int crossoverItem, int dragMode, int highPassHz, int lowPassHz)
{
    m_filters.clear();
    const std::size_t count = BandCount(lastBand, kOutputBandFreqs.size());
    for (std::size_t n = 0; n < count; ++n) {
        CFilter& f = Append();
        f.SetFreq(kOutputBandFreqs[n], 1);
        f.SetItem(static_cast<int>(n));
    }
    // Output crossovers take both cut-offs and the drag mode from the caller, with no family or
    // slope list set. Their frequency is set with 0 where the other builders pass 1.
    for (const int kind : { kHighPass, kLowPass }) {
        CFilter& f = Append();
        f.SetKind(kind);
        f.SetEqBand(0);
        f.SetFreq(kind == kHighPass ? highPassHz : lowPassHz, 0);
        f.SetItem(crossoverItem);
        f.SetDragMode(dragMode);
    }
}

// ---- Curves ----------------------------------------------------------------

void CKTVEQ::SetPlotRect(const CRect& plot)
{
    // Negative sizes from an inverted rectangle clamp to 0. The sum points get their columns here,
    // at the middle row, and later updates change only their rows. The floating points' columns
    // are not set here.
    m_nPlotHeight = std::max(0, plot.Height());
    m_nPlotWidth = std::max(0, plot.Width());
    for (std::size_t i = 0; i < m_ptSum.size(); ++i)
        m_ptSum[i] = { FreqToX(g_FreqTable[i], m_nPlotWidth) + kPlotLeft, m_nPlotHeight / 2 };
    for (const auto& f : m_filters)
        f->SetPlotRect(plot);
}

void CKTVEQ::SumResponse()
{
    // Every entry's level, crossovers included, is added in dB, since cascaded sections multiply.
    // An empty list gives a flat 0 dB line.
    response::Curve sum {};
    for (const auto& f : m_filters) {
        const response::Curve& r = f->GetResponse();
        for (std::size_t i = 0; i < sum.size(); ++i)
            sum[i] += r[i];
    }
    for (std::size_t i = 0; i < sum.size(); ++i) {
        // Both rows come from the same clamped level, so the integer and floating curves agree.
        const double dB = std::clamp(sum[i], -kDrawableDb, kDrawableDb);
        m_ptSum[i].y = GainToY(dB, m_nPlotHeight) + kPlotTop;
        m_ptfSum[i].Y = GainToYf(dB, m_nPlotHeight) + kPlotTop;
    }
}

void CKTVEQ::BandResponse(int n)
{
    const CFilter* f = GetAt(n);
    if (!f)
        return;
    // Only the integer rows are replaced. The floating rows keep the sum, and the next SumResponse
    // restores the integer rows.
    const response::Curve& r = f->GetResponse();
    for (std::size_t i = 0; i < r.size(); ++i)
        m_ptSum[i].y = GainToY(std::clamp(r[i], -kDrawableDb, kDrawableDb), m_nPlotHeight) + kPlotTop;
}

// ---- Band records ----------------------------------------------------------

BandRecord CKTVEQ::GetBandRecord(int n) const
{
    // An n outside the list returns the record's default values.
    BandRecord rec;
    const CFilter* f = GetAt(n);
    if (!f)
        return rec;
    rec.freq = static_cast<std::uint16_t>(f->GetDeviceFreq());
    // A bypassed band reports gain index 200, which is 0 dB. The code adds 400, so index 250 (+5
    // dB) is written as 650 and a bypass as 600.
    rec.gainCode = static_cast<std::int16_t>((f->IsBypassed() ? 200 : f->GetGainIndex()) + 400);
    rec.widthIndex = static_cast<std::uint16_t>(f->GetQIndex());
    rec.slope = static_cast<BYTE>(f->GetSlope() & 0xFF);
    rec.kind = static_cast<BYTE>(f->GetKind() & 0xFF);
    return rec;
}

void CKTVEQ::SetBandRecord(const BandRecord& rec, int n)
{
    CFilter* f = GetAt(n);
    if (!f)
        return;
    // The frequency and bandwidth fields count as signed 16-bit values.
    f->SetGainIndex(rec.gainCode - 400);
    f->SetQIndex(static_cast<std::int16_t>(rec.widthIndex));
    f->SetSlope(rec.slope, 1);
    f->SetKind(rec.kind);
    f->SetFreq(static_cast<std::int16_t>(rec.freq), 1);
    // Every record load ends with one device-frequency step with 0, the same step
    // TakeCrossoverChange takes.
    f->StepDeviceFreq(0);
}

// ---- Copying and archiving -------------------------------------------------

void CKTVEQ::CopyFrom(const CKTVEQ& src)
{
    // Self-copy returns at once. Otherwise entries are paired by index up to the shorter list, and
    // extra entries on either side keep their state.
    if (&src == this)
        return;
    const std::size_t count = std::min(m_filters.size(), src.m_filters.size());
    for (std::size_t k = 0; k < count; ++k)
        m_filters[k]->CopyFrom(*src.m_filters[k]);
}

void CKTVEQ::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The count goes first so that a load can reject data with another entry count before it
        // changes anything.
        ar << LONG { GetSize() };
        for (const auto& f : m_filters)
            f->Serialize(ar);
        return;
    }
    LONG count = 0;
    ar >> count;
    if (count != GetSize())
        throw CArchiveException(CArchiveException::kReadError, "band set: filter count differs");
    // Keep the current filters, so a load that fails part-way is undone.
    std::vector<BYTE> backup;
    {
        // The backup is written with the same per-filter Serialize, so the restore reads back
        // exactly what was there.
        CArchive keep(backup, CArchive::store);
        for (const auto& f : m_filters)
            f->Serialize(keep);
    }
    try {
        for (const auto& f : m_filters)
            f->Serialize(ar);
    } catch (const CArchiveException&) {
        // On a read failure the backup is replayed into every filter, including those already
        // overwritten, and the error is passed on.
        CArchive restore(backup, CArchive::load);
        for (const auto& f : m_filters)
            f->Serialize(restore);
        throw;
    }
}

// ---- Accessors -------------------------------------------------------------

CFilter* CKTVEQ::GetHighPass()
{
    CFilter* f = GetAt(GetSize() - 2);
    // The assert checks only in debug builds. Release builds return whatever the second-to-last
    // entry is, or null for a list shorter than two.
    assert(f && f->GetKind() == kHighPass);
    return f;
}

CFilter* CKTVEQ::GetLowPass()
{
    CFilter* f = GetAt(GetSize() - 1);
    assert(f && f->GetKind() == kLowPass);
    return f;
}

int CKTVEQ::GetBandItem(int n) const
{
    const CFilter* f = GetAt(n);
    // Only the low byte of the item is kept. A missing band gives 0, the same value as band 0's
    // item.
    return f ? (f->GetItem() & 0xFF) : 0;
}

int CKTVEQ::HandleAt(CPoint pt) const
{
    // Handles are tested in list order, so where two overlap the lower index wins; -1 means no
    // hit.
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        if (m_filters[i]->GetHandleRect().PtInRect(pt))
            return static_cast<int>(i);
    }
    return -1;
}

namespace
{
int Limit(int count, int size)
{
    // A negative count means the whole list, and larger counts are capped, so 20 on eleven entries
    // touches eleven.
    return count < 0 ? size : std::min(count, size);
}
} // namespace

void CKTVEQ::SetForceOff(BOOL forceOff, int count)
{
    for (int n = 0; n < Limit(count, GetSize()); ++n)
        GetAt(n)->SetForceOff(forceOff);
}

BOOL CKTVEQ::AllBypassed(int count) const
{
    // A count of 0 checks nothing and returns TRUE.
    for (int n = 0; n < Limit(count, GetSize()); ++n)
        if (!GetAt(n)->IsBypassed())
            return FALSE;
    return TRUE;
}

void CKTVEQ::StepAllDeviceFreq(BOOL v)
{
    for (int n = 0; n < GetSize(); ++n) {
        // A nonzero v steps every entry with that value; zero settles each entry instead.
        if (v)
            GetAt(n)->StepDeviceFreq(v);
        else
            GetAt(n)->SettleDeviceFreq();
    }
}

BOOL CKTVEQ::TakeCrossoverChange()
{
    BOOL changed = FALSE;
    // Only the last two entries are checked. The loop does not stop at the first pending one, so
    // both can be stepped, and std::max guards a list shorter than two.
    for (int n = std::max(0, GetSize() - 2); n < GetSize(); ++n) {
        CFilter* f = GetAt(n);
        if (f->IsPending()) {
            f->StepDeviceFreq(0);
            changed = TRUE;
        }
    }
    return changed;
}

void CKTVEQ::LoadBandRecords(std::span<const BYTE> block, int maxBands)
{
    // The band count is the smallest of the cap, the entries before the two crossovers and the
    // whole records the block holds. A short block is therefore never read past its end.
    const int inBlock = static_cast<int>(block.size() / image::kBandRecordSize);
    const int bands = std::min({ maxBands, GetSize() - 2, inBlock });
    for (int n = 0; n < bands; ++n) {
        const auto rec
            = block.subspan(static_cast<std::size_t>(n) * image::kBandRecordSize).first<image::kBandRecordSize>();
        SetBandRecord(BandRecord::Read(rec), n);
    }
}
