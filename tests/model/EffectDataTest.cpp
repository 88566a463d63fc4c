/*
 * Checks CEffect_Data, the effect channel model, against the effect block of the device image.
 * Each parameter setter stores its value unchecked. While the link is synchronised, it stamps only
 * the group named in kParams. The name stamp follows SetName. Text getters format raw values, and
 * LoadRecord followed by FillRecord reproduces the owned bytes of a block exactly while leaving
 * the other bytes untouched. The name field holds seven characters, the archive form leaves
 * parameter 140 out, a truncated archive throws before changing anything, and the equaliser shares
 * stamps, pending state and the response curve.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/Effect_Data.h"
#include "platform/core/Archive.h"
#include "tests/model/ChannelFixture.h"

namespace
{

using Block = std::array<BYTE, image::kEffectBlockSize>;

// Uses ChannelFixture's default image, unsynchronised link and English texts, restored after each
// test.
class EffectDataTest : public ChannelFixture
{
};

// Stamps in the order name, group A, group B.
std::array<BOOL, 3> Stamps(const CEffect_Data& e)
{
    return { e.GetNameStamp(), e.GetGroupAStamp(), e.GetGroupBStamp() };
}

// Each row binds a parameter to its setter, getter and text getter, to its byte in the effect
// block, to the stamp group that a synchronised set marks and to its default text.
struct Param {
    const char* name;
    void (CEffect_Data::*set)(int);
    int (CEffect_Data::*get)() const;
    std::string (CEffect_Data::*text)() const;
    std::size_t byte;
    int group; // 1 group A, 2 group B
    const char* defaultText;
};

// In every row the block byte equals the parameter's number; group A holds 128..134 and group B
// 136..143.
const Param kParams[] = {
    { "128", &CEffect_Data::SetParam128, &CEffect_Data::GetParam128, &CEffect_Data::GetParamText128, 128, 1, "R_80%" },
    { "129", &CEffect_Data::SetParam129, &CEffect_Data::GetParam129, &CEffect_Data::GetParamText129, 129, 1, "168ms" },
    { "130", &CEffect_Data::SetParam130, &CEffect_Data::GetParam130, &CEffect_Data::GetParamText130, 130, 1, "50%" },
    { "131", &CEffect_Data::SetParam131, &CEffect_Data::GetParam131, &CEffect_Data::GetParamText131, 131, 1, "68%" },
    { "134", &CEffect_Data::SetParam134, &CEffect_Data::GetParam134, &CEffect_Data::GetParamText134, 134, 1, "0" },
    { "136", &CEffect_Data::SetParam136, &CEffect_Data::GetParam136, &CEffect_Data::GetParamText136, 136, 2, "1.8s" },
    { "137", &CEffect_Data::SetParam137, &CEffect_Data::GetParam137, &CEffect_Data::GetParamText137, 137, 2, "50%" },
    { "138", &CEffect_Data::SetParam138, &CEffect_Data::GetParam138, &CEffect_Data::GetParamText138, 138, 2, "0" },
    { "139", &CEffect_Data::SetParam139, &CEffect_Data::GetParam139, &CEffect_Data::GetParamText139, 139, 2, "40%" },
    { "140", &CEffect_Data::SetParam140, &CEffect_Data::GetParam140, &CEffect_Data::GetParamText140, 140, 2, "50%" },
    { "143", &CEffect_Data::SetParam143, &CEffect_Data::GetParam143, &CEffect_Data::GetParamText143, 143, 2, "0ms" },
};

TEST_F(EffectDataTest, SettersStoreAndStampTheirGroup)
{
    for (const int synced : { 0, 1 }) {
        g_bLinkSynced = synced;
        for (const Param& p : kParams) {
            SCOPED_TRACE(p.name);
            CEffect_Data e;
            (e.*p.set)(300); // kept as given, no range
            EXPECT_EQ((e.*p.get)(), 300);
            // With the link unsynchronised no stamp is set; synchronised, only the parameter's own
            // group is stamped and the name stamp stays clear.
            EXPECT_EQ(Stamps(e), (std::array<BOOL, 3> { 0, p.group == 1 ? synced : 0, p.group == 2 ? synced : 0 }));
        }
        CEffect_Data e;
        e.SetName("Hall");
        EXPECT_EQ(e.GetName(), "Hall");
        EXPECT_EQ(Stamps(e), (std::array<BOOL, 3> { synced, 0, 0 }));
        // SetAllModified(0) clears all three stamps at once.
        e.SetAllModified(0);
        EXPECT_EQ(Stamps(e), (std::array<BOOL, 3> {}));
    }
}

TEST_F(EffectDataTest, Texts)
{
    const CEffect_Data fresh;
    for (const Param& p : kParams)
        EXPECT_EQ((fresh.*p.text)(), p.defaultText) << p.name;

    // The text of 128 counts away from 100: v below 100 gives R_(100-v)%, 100 gives OFF, above
    // gives L_(v-100)%. For example, 99 gives R_1% and 195 gives L_95%. At 196 the text is empty.
    const std::pair<int, const char*> mix[]
        = { { 0, "R_100%" }, { 99, "R_1%" }, { 100, "OFF" }, { 101, "L_1%" }, { 195, "L_95%" }, { 196, "" } };
    for (const auto& [v, expected] : mix) {
        CEffect_Data e;
        e.SetParam128(v);
        EXPECT_EQ(e.GetParamText128(), expected) << v;
    }
    CEffect_Data e;
    e.SetParam129(300);
    e.SetParam136(5);
    e.SetParam143(25);
    // 129 shows twice its value in ms (300 gives 600ms), 136 shows tenths of a second (5 gives
    // 0.5s), 143 shows its value in ms.
    EXPECT_EQ(e.GetParamText129(), "600ms");
    EXPECT_EQ(e.GetParamText136(), "0.5s");
    EXPECT_EQ(e.GetParamText143(), "25ms");
    e.FillRecord();
    EXPECT_EQ(g_DeviceImage.Effect()[129], 44); // 300 modulo 256
}

// Bytes FillRecord writes: the first 24 (three 8-byte band records) and 120 onward except 132,
// 133, 135, 141 and 142, which keep their live value.
bool Owned(std::size_t i)
{
    const bool foreignParam = i == 132 || i == 133 || i == 135 || i == 141 || i == 142;
    return i < 24 || (i >= 120 && !foreignParam);
}

TEST_F(EffectDataTest, LoadThenFillGivesTheExactBytesAndLeavesForeignBytes)
{
    Block src {};
    // A distinct value per index, so a byte copied from the wrong place shows.
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<BYTE>(0x30 + i);
    const BandRecord bands[3]
        = { { 63, 450, 30, 2, kLowShelf }, { 1000, 600, 15, 2, kPeaking }, { 12000, 580, 80, 1, kHighShelf } };
    for (std::size_t n = 0; n < 3; ++n)
        bands[n].Write(std::span<BYTE, 8>(src.data() + 8 * n, 8));
    // Two filter records at 120 (high-pass) and 124 (low-pass), each starting with a little-endian
    // frequency.
    const std::array<BYTE, 8> filters { 0x64, 0x00, 0, 1, 0x40, 0x1F, 1, 2 }; // 100 Hz, 8000 Hz
    std::copy(filters.begin(), filters.end(), src.begin() + 120);
    const char name[8] = { 'P', 'l', 'a', 't', 'e', 0, 0, 0 };
    std::copy(std::begin(name), std::end(name), src.begin() + 144);

    auto live = g_DeviceImage.Effect();
    // The live block gets a different pattern, so bytes FillRecord must not touch can be told
    // apart from source bytes.
    for (std::size_t i = 0; i < live.size(); ++i)
        live[i] = static_cast<BYTE>(0xA5 ^ i);
    const Block before = [&] {
        Block b;
        std::copy(live.begin(), live.end(), b.begin());
        return b;
    }();

    CEffect_Data e;
    e.LoadRecord(src);
    EXPECT_EQ(e.GetName(), "Plate");
    EXPECT_EQ(e.GetParam128(), src[128]);
    EXPECT_EQ(e.GetParam143(), src[143]);
    EXPECT_EQ(e.GetHighPass()->GetFreq(), 100);
    EXPECT_EQ(e.GetLowPass()->GetFamily(), 1);
    EXPECT_EQ(e.GetEqBand(2)->GetFreq(), 12000);
    // Loading a record sets no stamp.
    EXPECT_EQ(Stamps(e), (std::array<BOOL, 3> {}));

    e.FillRecord();
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(live[i], Owned(i) ? src[i] : before[i]) << "byte " << i;
}

TEST_F(EffectDataTest, ALongNameIsCutToTheFieldAndReadsBackAsSevenCharacters)
{
    CEffect_Data e;
    // Nine characters are cut to seven plus a terminating zero in the eight-byte field at 144.
    e.SetName("Cathedral");
    e.FillRecord();
    const auto live = g_DeviceImage.Effect();
    const std::array<BYTE, 8> field { 'C', 'a', 't', 'h', 'e', 'd', 'r', 0 };
    EXPECT_TRUE(std::equal(field.begin(), field.end(), live.begin() + 144));
    CEffect_Data back;
    back.LoadRecord(live);
    EXPECT_EQ(back.GetName(), "Cathedr");

    // A name the processor filled to eight bytes is kept to seven.
    std::fill(live.begin() + 144, live.end(), BYTE('Z'));
    // The reader stops at seven characters even without a zero in the field.
    back.LoadRecord(live);
    EXPECT_EQ(back.GetName(), "ZZZZZZZ");
}

TEST_F(EffectDataTest, ArchiveLeavesParameter140AndAFailedLoadChangesNothing)
{
    CEffect_Data src;
    src.SetName("Echo");
    src.SetParam128(150);
    src.SetParam140(9);
    src.SetParam143(77);
    src.GetEqBand(1)->SetGainIndex(260);
    // Gain index 260 takes band 1 off 0 dB, so the all-bypassed flag is false on the source.
    src.UpdateAllBypassed();
    std::vector<BYTE> buf;
    {
        CArchive ar(buf, CArchive::store);
        src.Serialize(ar);
    }
    CEffect_Data dst;
    dst.SetParam140(33);
    dst.SetAllModified(0);
    {
        CArchive ar(buf, CArchive::load);
        dst.Serialize(ar);
    }
    EXPECT_EQ(dst.GetName(), "Echo");
    EXPECT_EQ(dst.GetParam128(), 150);
    EXPECT_EQ(dst.GetParam143(), 77);
    // 140 keeps the value dst had, as the archive form does not carry it.
    EXPECT_EQ(dst.GetParam140(), 33);
    EXPECT_EQ(dst.GetEqBand(1)->GetGainIndex(), 260);
    EXPECT_FALSE(dst.GetAllBypassed());

    // Dropping the last byte makes the load throw. fresh must still hold its defaults, so no field
    // is applied part-way.
    std::vector<BYTE> cut(buf.begin(), buf.end() - 1);
    CEffect_Data fresh;
    CArchive ar(cut, CArchive::load);
    EXPECT_THROW(fresh.Serialize(ar), CArchiveException);
    EXPECT_EQ(fresh.GetName(), "Effect");
    EXPECT_EQ(fresh.GetParam128(), 20);
    EXPECT_EQ(fresh.GetEqBand(1)->GetGainIndex(), 200);
}

TEST_F(EffectDataTest, EqualiserStampsAndCurve)
{
    CEffect_Data e;
    // Defaults: five bands, red colour, high-pass at item 8, low-pass at 20000 Hz.
    EXPECT_EQ(e.GetEqCount(), 5);
    EXPECT_EQ(e.GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(e.GetGpColor(), kEffectCurveColor);
    EXPECT_EQ(e.GetHighPass()->GetItem(), 8);
    EXPECT_EQ(e.GetLowPass()->GetFreq(), 20000);

    g_bLinkSynced = 1;
    e.GetLowPass()->SetFreq(5000, 1); // down: taken at once, stays pending until taken
    // TakeFilterChange reports the pending change once and clears it.
    EXPECT_TRUE(e.TakeFilterChange());
    EXPECT_FALSE(e.TakeFilterChange());
    // SetAllModified also marks or clears the equaliser bands' pending state, not only the three
    // stamps.
    e.SetAllModified(1);
    EXPECT_EQ(Stamps(e), (std::array<BOOL, 3> { 1, 1, 1 }));
    EXPECT_TRUE(e.GetEqBand(0)->IsPending());
    e.SetAllModified(0);
    EXPECT_EQ(Stamps(e), (std::array<BOOL, 3> {}));
    EXPECT_FALSE(e.GetEqBand(0)->IsPending());

    // A 600 by 400 plot at (35, 10): columns are offset by the left edge, and row 210 (10 + 400/2)
    // is the 0 dB line for a flat curve.
    e.InitCurve(35, 10, 635, 410);
    EXPECT_EQ(e.GetCurvePoints()[0].x, FreqToX(g_FreqTable[0], 600) + 35);
    EXPECT_EQ(e.GetCurvePoints()[100].y, 210);
    // Gain index is 200 plus ten per dB, so 100 is -10 dB. The cut moves the 1 kHz point below the
    // middle row, to a larger y.
    e.GetEqBand(1)->SetGainIndex(100); // -10 dB at 1 kHz
    e.UpdateCurve();
    EXPECT_GT(e.GetCurvePoints()[kFreqIndex1k].y, 210);
    // The effect curve at 1 kHz equals the equaliser's summed curve there.
    EXPECT_EQ(e.GetCurvePoints()[kFreqIndex1k].y, e.GetEq().GetSumPoints()[kFreqIndex1k].y);
}

} // namespace
