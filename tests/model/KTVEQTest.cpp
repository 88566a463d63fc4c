/*
 * Checks CKTVEQ, the ordered set of filters behind one channel's EQ. The three builders lay out
 * bands followed by a high-pass and a low-pass. The tests then cover the 8-byte band records moved
 * through GetBandRecord and SetBandRecord, the summed response plotted into a rect, copying
 * between sets of different length, archive round trips and handle hit-testing. The fixture zeroes
 * g_bLinkSynced for each test, so edits settle at once unless a test sets it to 1 itself. Most
 * tests build the 33-member output set and plot into a 600 by 400 rect whose top-left corner is
 * (35, 10).
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "image/SharedGlobals.h"
#include "model/KTVEQ.h"
#include "platform/core/Archive.h"

namespace
{

// Clears the link's synchronised flag for one test and puts it back afterwards.
class KTVEQTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global is shared by the whole process, so its value is saved before it is
        // overwritten and restored in TearDown.
        m_synced = g_bLinkSynced.load();
        g_bLinkSynced = 0;
    }
    void TearDown() override { g_bLinkSynced = m_synced; }

    // Writes a record into a fixed 8-byte array, so whole records can be compared byte for byte
    // with expected tables.
    static std::array<BYTE, 8> Bytes(const BandRecord& rec)
    {
        std::array<BYTE, 8> out {};
        rec.Write(out);
        return out;
    }

private:
    int m_synced = 0;
};

// One builder and what it must produce: the band frequencies and kinds in order, then the item,
// drag mode, slope-list mode and slope that both crossovers share.
struct SetCase {
    const char* name;
    void (*build)(CKTVEQ&);
    std::vector<int> bandFreqs;
    std::vector<int> bandKinds;
    int crossoverItem;
    int dragMode;
    int slopeListMode;
    int crossoverSlope;
};

TEST_F(KTVEQTest, BuildersGiveBandsThenHighPassThenLowPass)
{
    // Input gives nine bands, kind 1 first and kind 2 last, and uses the short slope list. Effect
    // gives three peaking bands. Output gives 31 peaking bands on third-octave steps and takes its
    // crossover drag mode (9 here) from the caller.
    const SetCase cases[] = {
        { "input", [](CKTVEQ& eq) { eq.BuildInputBands(8, 10, 20000); },
            { 40, 80, 160, 317, 632, 1261, 2515, 5018, 10000 }, { 1, 0, 0, 0, 0, 0, 0, 0, 2 }, 10, 0, kShortSlopeList,
            0 },
        { "effect", [](CKTVEQ& eq) { eq.BuildEffectBands(2, 8, 20000); }, { 100, 1000, 10000 }, { 0, 0, 0 }, 8,
            kDragEffect, kShortSlopeList, 2 },
        { "output", [](CKTVEQ& eq) { eq.BuildOutputBands(30, 32, 9, 20, 20000); },
            { 20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000,
                2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000 },
            std::vector<int>(31, 0), 32, 9, kFullSlopeList, 2 },
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVEQ eq;
        c.build(eq);
        const int bands = static_cast<int>(c.bandFreqs.size());
        // Bands fill indices 0..bands-1, the high-pass sits at bands and the low-pass at bands+1,
        // so the size is two more than the band count.
        ASSERT_EQ(eq.GetSize(), bands + 2);
        for (int n = 0; n < bands; ++n) {
            const CFilter& f = *eq.GetAt(n);
            EXPECT_EQ(f.GetFreq(), c.bandFreqs[static_cast<std::size_t>(n)]) << n;
            // A freshly built set is settled: the frequency held for the device equals the model
            // frequency, and no member is pending.
            EXPECT_EQ(f.GetDeviceFreq(), f.GetFreq()) << n;
            EXPECT_EQ(f.GetKind(), c.bandKinds[static_cast<std::size_t>(n)]) << n;
            // Each band's item is its own index, while both crossovers share a single item number
            // (10, 8 or 32 here).
            EXPECT_EQ(f.GetItem(), n);
            EXPECT_TRUE(f.IsEqBand());
            EXPECT_FALSE(f.IsPending());
            if (f.GetKind() != kPeaking) {
                EXPECT_EQ(f.GetSlope(), 0) << n; // 6 dB/oct shelves
            }
        }
        const CFilter* hp = eq.GetHighPass();
        const CFilter* lp = eq.GetLowPass();
        ASSERT_EQ(hp, eq.GetAt(bands));
        ASSERT_EQ(lp, eq.GetAt(bands + 1));
        EXPECT_EQ(hp->GetKind(), kHighPass);
        EXPECT_EQ(lp->GetKind(), kLowPass);
        EXPECT_EQ(hp->GetFreq(), 20);
        EXPECT_EQ(lp->GetFreq(), 20000);
        EXPECT_EQ(lp->GetDeviceFreq(), 20000);
        for (const CFilter* f : { hp, lp }) {
            EXPECT_FALSE(f->IsEqBand());
            EXPECT_EQ(f->GetItem(), c.crossoverItem);
            EXPECT_EQ(f->GetDragMode(), c.dragMode);
            EXPECT_EQ(f->GetSlopeListMode(), c.slopeListMode);
            EXPECT_EQ(f->GetFamily(), kButterworth);
            EXPECT_EQ(f->GetSlope(), c.crossoverSlope);
            EXPECT_FALSE(f->IsPending());
        }
        // GetBandItem also answers for a crossover index and gives the crossover item.
        EXPECT_EQ(eq.GetBandItem(bands + 1), c.crossoverItem);

        // A fresh set is flat.
        eq.SetPlotRect(CRect(35, 10, 635, 410));
        // Every summed point lands on y 210, the middle of the rect's 10..410 span, which is where
        // a flat sum is drawn.
        eq.SumResponse();
        for (const CPoint& p : eq.GetSumPoints())
            EXPECT_EQ(p.y, 210);
        // The x check ties point 136 to 1000 Hz: FreqToX over the 600-pixel width, plus the rect's
        // left edge of 35.
        EXPECT_EQ(eq.GetSumPoints()[136].x, FreqToX(1000, 600) + 35);
    }
}

TEST_F(KTVEQTest, OutputDragModeAndCrossoverFrequenciesComeFromTheCaller)
{
    CKTVEQ eq;
    // The output builder passes its last three arguments straight through: crossovers at 80 and
    // 12000 Hz, drag mode 7.
    eq.BuildOutputBands(30, 32, 7, 80, 12000);
    EXPECT_EQ(eq.GetHighPass()->GetFreq(), 80);
    EXPECT_EQ(eq.GetHighPass()->GetDeviceFreq(), 80);
    EXPECT_EQ(eq.GetLowPass()->GetFreq(), 12000);
    EXPECT_EQ(eq.GetLowPass()->GetDragMode(), 7);
    // A second build replaces the set rather than appending to it.
    eq.BuildInputBands(8, 10, 20000);
    // The input builder gives 9 bands plus two crossovers, so a size of 11 means the earlier 33
    // members were discarded.
    EXPECT_EQ(eq.GetSize(), 11);
}

TEST_F(KTVEQTest, BandRecordsAsBytes)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, 9, 20, 20000);
    using Bytes8 = std::array<BYTE, 8>;
    // Fresh band 17: 1000 Hz, 600 (0 dB), index 15 (0.2 octave), slope 2, peaking.
    EXPECT_EQ(Bytes(eq.GetBandRecord(17)), (Bytes8 { 0xE8, 0x03, 0x58, 0x02, 0x0F, 0x00, 0x02, 0x00 }));
    // Fresh band 0 at 20 Hz.
    EXPECT_EQ(Bytes(eq.GetBandRecord(0)), (Bytes8 { 0x14, 0x00, 0x58, 0x02, 0x0F, 0x00, 0x02, 0x00 }));

    CFilter& f = *eq.GetAt(17);
    // Gain code is gain index plus 400: the default index 200 gives 600 (0x0258), and 230 gives
    // 630 (0x0276). Q index 45 shows as width byte 0x2D.
    f.SetGainIndex(230);
    f.SetQIndex(45);
    EXPECT_EQ(Bytes(eq.GetBandRecord(17)), (Bytes8 { 0xE8, 0x03, 0x76, 0x02, 0x2D, 0x00, 0x02, 0x00 }));
    // After bypass the record shows gain code 600 again while width index 45 stays, so the device
    // sees the band as flat.
    f.SetBypass(1);
    EXPECT_EQ(Bytes(eq.GetBandRecord(17)), (Bytes8 { 0xE8, 0x03, 0x58, 0x02, 0x2D, 0x00, 0x02, 0x00 }));

    // Records are values: one taken earlier keeps its contents.
    const BandRecord band0 = eq.GetBandRecord(0);
    const BandRecord band17 = eq.GetBandRecord(17);
    EXPECT_EQ(band0.freq, 20);
    EXPECT_EQ(band17.freq, 1000);
    EXPECT_EQ(band17.widthIndex, 45);

    // Out of range: an empty record.
    EXPECT_EQ(eq.GetBandRecord(33), BandRecord {});
    EXPECT_EQ(eq.GetBandRecord(-1), BandRecord {});
}

TEST_F(KTVEQTest, LoadingARecord)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, 9, 20, 20000);
    const std::array<BYTE, 8> lowShelf { 0xD0, 0x07, 0x76, 0x02, 0x2D, 0x00, 0x01, 0x01 };
    // Read turns the raw bytes into a record. SetBandRecord applies it to band 3 and leaves the
    // band settled, because the link is not synchronised.
    eq.SetBandRecord(BandRecord::Read(lowShelf), 3);
    const CFilter& f = *eq.GetAt(3);
    EXPECT_EQ(f.GetFreq(), 2000);
    EXPECT_EQ(f.GetDeviceFreq(), 2000);
    EXPECT_EQ(f.GetGainIndex(), 230);
    // Width index 45 becomes a bandwidth of 0.5 octave.
    EXPECT_DOUBLE_EQ(f.GetBandwidth(), 0.5);
    EXPECT_EQ(f.GetKind(), kLowShelf);
    EXPECT_EQ(f.GetSlope(), 1);
    EXPECT_FALSE(f.IsPending());
    // Writing the record back gives the same bytes, so load and store are inverses for values in
    // range.
    EXPECT_EQ(Bytes(eq.GetBandRecord(3)), lowShelf);

    // Synchronised: a frequency of four times the device frequency is taken one
    // doubling at a time and the band stays pending; a move within an octave
    // is taken at once and the band ends not pending.
    g_bLinkSynced = 1;
    BandRecord rec = eq.GetBandRecord(17);
    rec.freq = 4000;
    // Band 17 sits at 1000 Hz, so 4000 Hz is two doublings away.
    eq.SetBandRecord(rec, 17);
    EXPECT_EQ(eq.GetAt(17)->GetFreq(), 4000);
    EXPECT_EQ(eq.GetAt(17)->GetDeviceFreq(), 2000);
    EXPECT_TRUE(eq.GetAt(17)->IsPending());
    // The record reports the device frequency rather than the target, so what goes out matches
    // what the device holds.
    EXPECT_EQ(eq.GetBandRecord(17).freq, 2000);

    // Exactly doubled: one step reaches it, and the band is still sent once more.
    rec = eq.GetBandRecord(16);
    rec.freq = 1600;
    // Band 16 sits at 800 Hz, so 1600 Hz is exactly one doubling.
    eq.SetBandRecord(rec, 16);
    EXPECT_EQ(eq.GetAt(16)->GetDeviceFreq(), 1600);
    EXPECT_TRUE(eq.GetAt(16)->IsPending());

    rec = eq.GetBandRecord(18);
    rec.freq = 1500;
    // Band 18 sits at 1250 Hz, and 1500 Hz is less than an octave away, so the device frequency
    // jumps straight there and nothing is left to send.
    eq.SetBandRecord(rec, 18);
    EXPECT_EQ(eq.GetAt(18)->GetDeviceFreq(), 1500);
    EXPECT_FALSE(eq.GetAt(18)->IsPending());
}

TEST_F(KTVEQTest, RecordsFromTheDeviceAreHeldToTheLimits)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, 9, 20, 20000);
    // Frequency 0xFFFF reads as -1, gain code 0 as index -400, width 0x7FFF.
    const std::array<BYTE, 8> wild { 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x7F, 0xC8, 0x00 };
    // Each field is clamped into range. Frequency -1 rises to 20, gain index -400 rises to 0,
    // width 0x7FFF falls to Q index 295, and the slope byte out of range becomes kSlopeOff.
    eq.SetBandRecord(BandRecord::Read(wild), 5);
    const CFilter& f = *eq.GetAt(5);
    EXPECT_EQ(f.GetFreq(), 20);
    EXPECT_EQ(f.GetGainIndex(), 0);
    EXPECT_EQ(f.GetQIndex(), 295);
    EXPECT_EQ(f.GetSlope(), kSlopeOff);
    // Indices outside the set load nothing.
    eq.SetBandRecord(BandRecord::Read(wild), 33);
    eq.SetBandRecord(BandRecord::Read(wild), -1);
    // An index outside the set neither grows the set nor changes any member.
    EXPECT_EQ(eq.GetSize(), 33);
}

// Builds a set with several non-flat members, crossovers included.
void ShapeSet(CKTVEQ& eq)
{
    eq.BuildOutputBands(30, 32, 9, 20, 20000);
    eq.SetPlotRect(CRect(35, 10, 635, 410));
    eq.GetAt(5)->SetGainIndex(260); // +6 dB at 63 Hz
    eq.GetAt(17)->SetGainIndex(80); // -12 dB at 1000 Hz
    eq.GetAt(17)->SetQIndex(95);
    eq.GetAt(18)->SetGainIndex(330); // +13 dB at 1250 Hz, overlapping band 17
    // Moving the crossovers in to 120 and 8000 Hz makes both ends of the sum fall below flat.
    eq.GetHighPass()->SetFreq(120, 1);
    eq.GetLowPass()->SetFreq(8000, 1);
}

TEST_F(KTVEQTest, SumIsTheSumOfTheMembersCurves)
{
    CKTVEQ eq;
    ShapeSet(eq);
    // SumResponse adds every member's response at each frequency point, then maps the total into
    // the plot rect, both as float points and as rounded integer points.
    eq.SumResponse();
    for (std::size_t i = 0; i < kFreqPoints; ++i) {
        double sum = 0.0;
        for (int n = 0; n < eq.GetSize(); ++n)
            sum += eq.GetAt(n)->GetResponse()[i];
        // GainToYf and GainToY take the rect's 400-pixel height, and adding its top edge of 10
        // gives plot coordinates.
        EXPECT_DOUBLE_EQ(eq.GetSumPointsF()[i].Y, GainToYf(sum, 400) + 10.0) << i;
        EXPECT_EQ(eq.GetSumPoints()[i].y, GainToY(sum, 400) + 10) << i;
        EXPECT_EQ(eq.GetSumPoints()[i].x, FreqToX(g_FreqTable[i], 600) + 35) << i;
    }
    // Not flat: the crossovers pull both ends down, band 18 lifts 1250 Hz.
    EXPECT_GT(eq.GetSumPoints()[0].y, 210);
    // y grows downward, so a point above 210 is a cut and point 144 below 210 is a net lift.
    EXPECT_LT(eq.GetSumPoints()[144].y, 210);

    // One band's own curve, as the band draws it.
    eq.BandResponse(5);
    const auto& band = eq.GetAt(5)->GetCurvePoints();
    for (std::size_t i = 0; i < kFreqPoints; ++i)
        EXPECT_EQ(eq.GetSumPoints()[i].y, band[i + 1].y) << i;
}

TEST_F(KTVEQTest, SumOfOnePeakingBandIsThatBandsCurve)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, 9, 20, 20000);
    eq.SetPlotRect(CRect(35, 10, 635, 410));
    eq.GetAt(17)->SetGainIndex(260);
    eq.SumResponse();
    const auto& band = eq.GetAt(17)->GetCurvePoints();
    for (std::size_t i = 0; i < kFreqPoints; ++i)
        EXPECT_EQ(eq.GetSumPoints()[i].y, band[i + 1].y) << i;
    // Gain index 260 is +6 dB (as at 63 Hz in ShapeSet), and a lone peaking band reaches its full
    // gain at its own 1 kHz centre.
    EXPECT_EQ(eq.GetSumPoints()[kFreqIndex1k].y, GainToY(6.0, 400) + 10);
}

TEST_F(KTVEQTest, CopyFromCopiesTheLengthBothSetsHave)
{
    CKTVEQ src;
    ShapeSet(src);
    CKTVEQ out;
    out.BuildOutputBands(30, 32, 7, 20, 20000);
    // Every record matches src, yet the destination's drag mode of 7 survives, so CopyFrom moves
    // filter settings, not builder parameters.
    out.CopyFrom(src);
    for (int n = 0; n < out.GetSize(); ++n)
        EXPECT_EQ(out.GetBandRecord(n), src.GetBandRecord(n)) << n;
    EXPECT_EQ(out.GetLowPass()->GetDragMode(), 7); // not copied

    // From a shorter set: its filters only; the rest stays as it was.
    CKTVEQ input;
    input.BuildInputBands(8, 10, 20000);
    input.GetAt(4)->SetGainIndex(250);
    // input has 11 members, so only out's first 11 take its values. Band 0 becomes the 40 Hz low
    // shelf, while band 17 and out's own low-pass keep what src gave them.
    out.CopyFrom(input);
    EXPECT_EQ(out.GetAt(4)->GetGainIndex(), 250);
    EXPECT_EQ(out.GetAt(0)->GetKind(), kLowShelf);
    EXPECT_EQ(out.GetAt(0)->GetFreq(), 40);
    EXPECT_EQ(out.GetBandRecord(17), src.GetBandRecord(17));
    EXPECT_EQ(out.GetLowPass()->GetFreq(), 8000);

    // Onto a shorter set: its own length.
    input.CopyFrom(src);
    // Copying the longer src onto input keeps input's 11 members and fills them from src's first
    // 11.
    EXPECT_EQ(input.GetSize(), 11);
    EXPECT_EQ(input.GetBandRecord(5), src.GetBandRecord(5));
}

TEST_F(KTVEQTest, ArchiveRoundTripAndFailedLoad)
{
    CKTVEQ src;
    ShapeSet(src);
    std::vector<BYTE> buffer;
    {
        CArchive ar(buffer, CArchive::store);
        // The inner scope ends the store archive before the load archive reads the same buffer.
        src.Serialize(ar);
    }
    CKTVEQ dst;
    dst.BuildOutputBands(30, 32, 9, 20, 20000);
    {
        CArchive ar(buffer, CArchive::load);
        dst.Serialize(ar);
    }
    for (int n = 0; n < dst.GetSize(); ++n)
        EXPECT_EQ(dst.GetBandRecord(n), src.GetBandRecord(n)) << n;

    // Cut short: the set is left as it was.
    std::vector<BYTE> cut(buffer.begin(), buffer.begin() + static_cast<long>(buffer.size() / 2));
    CKTVEQ fresh;
    fresh.BuildOutputBands(30, 32, 9, 20, 20000);
    {
        CArchive ar(cut, CArchive::load);
        EXPECT_THROW(fresh.Serialize(ar), CArchiveException);
    }
    // Band 5 still has its fresh gain code 600 and gain index 200, so the failed load changed no
    // member.
    EXPECT_EQ(fresh.GetBandRecord(5).gainCode, 600);
    EXPECT_EQ(fresh.GetAt(5)->GetGainIndex(), 200);

    // Another set's length is refused.
    CKTVEQ input;
    input.BuildInputBands(8, 10, 20000);
    CArchive ar(buffer, CArchive::load);
    // The buffer holds a 33-member set, and an 11-member set refuses it by throwing.
    EXPECT_THROW(input.Serialize(ar), CArchiveException);
}

TEST_F(KTVEQTest, HandleAtPrefersTheLowestEntry)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, 9, 20, 20000);
    eq.SetPlotRect(CRect(35, 10, 635, 410));
    // Bands 29 and 30 (16 and 20 kHz) overlap at the right end of the plot.
    const CRect h29 = eq.GetAt(29)->GetHandleRect();
    const CRect h30 = eq.GetAt(30)->GetHandleRect();
    ASSERT_LT(h30.left, h29.right);
    // Where handles 29 and 30 overlap, the lower index wins. The right edge of 29 is outside it,
    // so only 30 is hit there.
    EXPECT_EQ(eq.HandleAt({ h30.left, h30.top + 1 }), 29);
    EXPECT_EQ(eq.HandleAt({ h29.right, h30.top + 1 }), 30);
    const CRect hp = eq.GetHighPass()->GetHandleRect();
    // The high-pass is member 31. A point at y 400 under it hits no handle and gives -1.
    EXPECT_EQ(eq.HandleAt(hp.CenterPoint()), 31);
    EXPECT_EQ(eq.HandleAt({ hp.CenterPoint().x, 400 }), -1);
}

} // namespace
