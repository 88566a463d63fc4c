/*
 * Checks how one output moves between the model and its block in the shared device image.
 * LoadRecord reads a whole block into the model, and FillRecord writes back only the bytes the
 * model owns. Each group sender writes its slice of the block and wraps it in a 24-byte frame
 * whose payload is that slice. Edited() builds a block with every owned field changed. Tests fill
 * the image with 0x5A to show which bytes a write leaves alone, and OutputFixture supplies Out(n)
 * and Rebuild().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/Text.h"
#include "protocol/DeviceFrame.h"
#include "tests/model/OutputFixture.h"

namespace
{

namespace out = image::out;
using Block = std::array<BYTE, image::kOutputBlockSize>;
using Bytes8 = std::array<BYTE, 8>;

class OutImage : public OutputFixture
{
protected:
    // Copies a view of a block into an owned array, so it can still be compared after the image
    // changes.
    static Block Copy(std::span<const BYTE, image::kOutputBlockSize> s)
    {
        Block b {};
        std::copy(s.begin(), s.end(), b.begin());
        return b;
    }
    // Stores a 16-bit value low byte first.
    static void Put16(Block& b, std::size_t at, int v)
    {
        b[at] = static_cast<BYTE>(v & 0xFF);
        b[at + 1] = static_cast<BYTE>((v >> 8) & 0xFF);
    }
    // Converts to code page 936, zero-fills the whole name field, then copies at most kNameSize
    // bytes.
    static void PutName(Block& b, const std::string& utf8)
    {
        const std::string cp = text::Utf8ToCp936(utf8);
        std::fill_n(b.begin() + out::kName, out::kNameSize, BYTE { 0 });
        std::memcpy(&b[out::kName], cp.data(), std::min(cp.size(), out::kNameSize));
    }
    // A block with every owned field away from its start-up value.
    static Block Edited()
    {
        Block b = Copy(g_DeviceImage.Output(0));
        const Bytes8 lowShelf { 0xD0, 0x07, 0x76, 0x02, 0x2D, 0x00, 0x01, 0x01 }; // 2 kHz +3 dB 0.5 oct
        const Bytes8 peak { 0xFA, 0x00, 0xF4, 0x01, 0x64, 0x00, 0x02, 0x00 }; // 250 Hz -10 dB 1.05 oct
        // Band records sit 8 bytes apart from the start of the block, so band 3 is bytes 24..31
        // and band 10 is bytes 80..87.
        std::copy(lowShelf.begin(), lowShelf.end(), b.begin() + 3 * 8);
        std::copy(peak.begin(), peak.end(), b.begin() + 10 * 8);
        b[out::kOnOff] = 1;
        b[out::kPolarity] = 1;
        Put16(b, out::kGain, 45);
        Put16(b, out::kDelay, 1234);
        b[out::kGraphicMode] = 1;
        b[out::kTrim] = 85;
        Put16(b, out::kHighPassFreq, 80);
        b[out::kHighPassFamily] = 1;
        b[out::kHighPassSlope] = 3;
        Put16(b, out::kLowPassFreq, 12000);
        b[out::kLowPassFamily] = 0;
        b[out::kLowPassSlope] = 5;
        for (std::size_t i = 0; i < out::kLevelCount; ++i)
            b[out::kLevelsA + i] = static_cast<BYTE>(10 + i);
        Put16(b, out::kLimiterThreshold, 250);
        b[out::kLimiterAttack] = 20;
        b[out::kLimiterRelease] = 3;
        PutName(b, "Sub L");
        return b;
    }
    // Bytes of a block that no field of the model covers.
    static bool Owned(std::size_t i)
    {
        // Returns true below 276, from the limiter threshold through the release byte, and from
        // the name onward. These match the 0x5A bytes left in the levels B, limiter and name
        // payloads below.
        return i < 276 || (i >= out::kLimiterThreshold && i <= out::kLimiterRelease) || i >= out::kName;
    }
};

TEST_F(OutImage, LoadThenFillGivesTheExactBytesAndLeavesForeignBytes)
{
    for (const bool muted : { false, true }) {
        SCOPED_TRACE(muted ? "muted" : "gain 45");
        Rebuild();
        Block edited = Edited();
        if (muted)
            Put16(edited, out::kGain, 0);
        CKTV_OutData& o = Out(4);
        o.LoadRecord(edited);
        EXPECT_EQ(o.GetName(), "Sub L");
        EXPECT_EQ(o.GetDeviceGain(), muted ? 0 : 45);
        EXPECT_EQ(o.IsMuted(), muted);
        EXPECT_EQ(o.GetDelay(), 1234);
        EXPECT_EQ(o.GetHighPass()->GetFreq(), 80);
        EXPECT_EQ(o.GetLowPass()->GetFamily(), 0);
        // The graphic mode byte set to 1 in Edited() marks the bands as graphic EQ.
        EXPECT_TRUE(o.GetEqBand(30)->IsGraphicEq());
        EXPECT_EQ(o.GetEqBand(3)->GetKind(), kLowShelf);
        EXPECT_EQ(o.GetEqBand(17)->GetGain(), 0.0); // gain code 600
        EXPECT_FALSE(o.GetHighPass()->IsPending());
        EXPECT_FALSE(o.GetLowPass()->IsPending());

        // Fill over an image whose bytes are all 0x5A.
        const Block before3 = Copy(g_DeviceImage.Output(3));
        const Block before5 = Copy(g_DeviceImage.Output(5));
        std::ranges::fill(g_DeviceImage.Output(4), BYTE { 0x5A });
        // FillRecord writes each owned byte exactly as loaded, keeps 0x5A everywhere else and
        // leaves the neighbouring blocks 3 and 5 unchanged.
        EXPECT_EQ(o.FillRecord(), FieldResult::Stored);
        const Block filled = Copy(g_DeviceImage.Output(4));
        for (std::size_t i = 0; i < filled.size(); ++i)
            EXPECT_EQ(filled[i], Owned(i) ? edited[i] : 0x5A) << "byte " << i;
        EXPECT_EQ(Copy(g_DeviceImage.Output(3)), before3);
        EXPECT_EQ(Copy(g_DeviceImage.Output(5)), before5);
    }
}

TEST_F(OutImage, LoadingSetsNoStamp)
{
    g_bLinkSynced = 1;
    CKTV_OutData& o = Out(2);
    o.LoadRecord(Edited());
    // Loading while synchronised sets none of the five group stamps and leaves the crossover
    // settled.
    EXPECT_EQ(
        o.GetNameStamp() + o.GetLevelsAStamp() + o.GetGainGroupStamp() + o.GetLimiterStamp() + o.GetLevelsBStamp(), 0);
    EXPECT_FALSE(o.GetHighPass()->IsPending());
}

TEST_F(OutImage, NamesFromTheDeviceKeepAtMostSevenBytes)
{
    struct Case {
        const char* field;
        const char* loaded;
    };
    // The name keeps at most seven bytes, and each of these Chinese characters takes two bytes in
    // CP936. A character that would cross the limit is dropped whole, and a trailing space is
    // trimmed.
    const Case cases[] = {
        { "ABCDEFGH", "ABCDEFG" },
        { "FL", "FL" },
        { "1低音炮X", "1低音炮" }, // 1 + 6 + 1 bytes
        { "12低音炮", "12低音" }, // the last character would straddle byte 7: it goes whole
        { "ABCDEF ", "ABCDEF" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Block b = Edited();
        PutName(b, c.field);
        CKTV_OutData& o = Out(1);
        o.LoadRecord(b);
        EXPECT_EQ(o.GetName(), c.loaded);
        // A later save takes the name back.
        FieldResult result = FieldResult::TooLong;
        // result starts as TooLong, so Stored can only come from the call.
        ASSERT_TRUE(o.SendName(&result));
        EXPECT_EQ(result, FieldResult::Stored);
        EXPECT_EQ(BytesToStringFull(&g_DeviceImage.Output(1)[out::kName], 8), c.loaded);
        EXPECT_EQ(o.FillRecord(), FieldResult::Stored);
    }
}

TEST_F(OutImage, ATooLongNameIsRefusedAndTheOldBytesAreSent)
{
    CKTV_OutData& o = Out(6);
    o.SetName("Ch7");
    o.SendName();
    // "Surround" is eight bytes, one past the limit. SendName reports TooLong but still builds a
    // frame from the image bytes, which keep "Ch7".
    o.SetName("Surround");
    FieldResult result = FieldResult::Stored;
    const auto frame = o.SendName(&result);
    EXPECT_EQ(result, FieldResult::TooLong);
    ASSERT_TRUE(frame);
    const auto buf = frame->GetBuffer();
    EXPECT_EQ(buf[frame::kItem], out::kItemName);
    // Item 36 is bytes 288..295: it carries the first six name bytes.
    EXPECT_TRUE(std::equal(
        buf.begin() + frame::kPayload, buf.begin() + frame::kPayload + 8, g_DeviceImage.Output(6).begin() + 288));
    EXPECT_EQ(o.FillRecord(), FieldResult::TooLong);
    EXPECT_EQ(BytesToStringFull(&g_DeviceImage.Output(6)[out::kName], 8), "Ch7");
}

TEST_F(OutImage, GroupSendersWriteTheImageAndBuildTheirFrame)
{
    // Output 2 shares a group with output 7, so the link byte shows on the items that carry it.
    g_nLinkGroup[7] = 2;
    // The senders below are called directly, so their output does not depend on stamps.
    g_bLinkSynced = 1;
    CKTV_OutData& o = Out(2);
    o.LoadRecord(Edited());
    o.SetGain(0);
    o.SetName("Top");
    o.GetHighPass()->SetFreq(100, 0);
    o.GetEqBand(5)->SetGainIndex(230);

    struct Case {
        const char* name;
        std::function<std::unique_ptr<CSendData>()> send;
        int item;
        BYTE link;
        Bytes8 payload;
    };
    // Each payload is the 8-byte slice at item * 8. Gain group and crossover carry Edited()'s
    // values plus the later gain 0 and 100 Hz high-pass, and 0x5A marks bytes the sender does not
    // write.
    const std::vector<Case> cases = {
        { "gain group", [&] { return o.SendGainGroup(TRUE); }, 31, 0, { 1, 1, 0, 0, 0xD2, 0x04, 1, 85 } },
        { "crossover", [&] { return o.SendCrossover(TRUE); }, 32, 1, { 100, 0, 1, 3, 0xE0, 0x2E, 0, 5 } },
        { "levels A", [&] { return o.SendLevelsA(TRUE); }, 33, 1, { 10, 11, 12, 13, 14, 15, 16, 17 } },
        { "levels B", [&] { return o.SendLevelsB(TRUE); }, 34, 0, { 18, 19, 20, 21, 0x5A, 0x5A, 0x5A, 0x5A } },
        { "limiter", [&] { return o.SendLimiter(TRUE); }, 35, 0, { 0x5A, 0x5A, 250, 0, 20, 3, 0x5A, 0x5A } },
        { "band 5 as item 5", [&] { return o.SendEqBand(5, 5); }, 5, 1, { 0x3E, 0, 0x76, 0x02, 0x0F, 0, 0, 0 } },
        { "band 10 as item 10", [&] { return o.SendEqBand(10, 10); }, 10, 1,
            { 0xFA, 0x00, 0xF4, 0x01, 0x64, 0, 2, 0 } },
        { "name", [&] { return o.SendName(); }, 36, 0, { 0x5A, 0x5A, 'T', 'o', 'p', 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ranges::fill(g_DeviceImage.Output(2), BYTE { 0x5A });
        const auto record = c.send();
        ASSERT_TRUE(record);
        const auto f = record->GetBuffer();
        ASSERT_EQ(f.size(), 24u);
        EXPECT_EQ(f[frame::kClass], CMD_WRITE);
        EXPECT_EQ(f[frame::kBlock], BLOCK_OUTPUT);
        EXPECT_EQ(f[frame::kChannel], 2);
        EXPECT_EQ(f[frame::kItem], c.item);
        // Output 2 is linked, and only the crossover, levels A and band frames carry a link flag
        // of 1; the others carry 0.
        EXPECT_EQ(f[frame::kLinkFlag], c.link);
        const Bytes8 payload { f[14], f[15], f[16], f[17], f[18], f[19], f[20], f[21] };
        EXPECT_EQ(payload, c.payload);
        // The payload is the item's slice of the live image.
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(), g_DeviceImage.Output(2).begin() + c.item * 8));
    }
}

TEST_F(OutImage, SendersWithoutSendWriteOnlyAndBadArgumentsBuildNothing)
{
    CKTV_OutData& o = Out(3);
    o.SetDelay(500);
    o.SetLimitAttack(40);
    // With FALSE the sender still writes the image but builds no frame.
    EXPECT_EQ(o.SendGainGroup(FALSE), nullptr);
    EXPECT_EQ(o.SendLimiter(FALSE), nullptr);
    EXPECT_EQ(g_DeviceImage.Output(3)[out::kDelay], 500 & 0xFF);
    EXPECT_EQ(g_DeviceImage.Output(3)[out::kLimiterAttack], 40);

    const Block before = Copy(g_DeviceImage.Output(3));
    // Band index 31 is past the 31 bands and -1 is below them: both give null and leave the block
    // unchanged.
    EXPECT_EQ(o.SendEqBand(31, 31), nullptr);
    EXPECT_EQ(o.SendEqBand(-1, 0), nullptr);
    EXPECT_EQ(Copy(g_DeviceImage.Output(3)), before);

    // A channel outside 0..9 addresses no block.
    const PresetImage image = g_DeviceImage;
    CKTV_OutData stray;
    // Channel 10 has no block, so every sender returns null. FillRecord writes nothing yet reports
    // Stored, even with a nine-byte name.
    stray.SetChannel(10);
    stray.InitEq(30, 32, 7, 20, 20000);
    stray.SetName("LongNameX");
    EXPECT_EQ(stray.SendGainGroup(TRUE), nullptr);
    EXPECT_EQ(stray.SendName(), nullptr);
    EXPECT_EQ(stray.SendEqBand(0, 0), nullptr);
    EXPECT_EQ(stray.FillRecord(), FieldResult::Stored);
    EXPECT_EQ(g_DeviceImage.bytes, image.bytes);
}

TEST_F(OutImage, WholeOutputSendCutsTheNameAndCarriesTheRecord)
{
    g_nLinkGroup[8] = 9;
    CKTV_OutData& o = Out(9);
    o.LoadRecord(Edited());
    o.SetName("Surround");
    // The whole-output frame cuts the name to seven bytes, writes the full record and sends it as
    // item 0, with 16 bytes of framing around it.
    const auto record = o.SendWholeOutput();
    ASSERT_TRUE(record);
    const auto f = record->GetBuffer();
    ASSERT_EQ(f.size(), 16u + image::kOutputRecordSize);
    EXPECT_EQ(f[frame::kBlock], BLOCK_OUTPUT);
    EXPECT_EQ(f[frame::kChannel], 9);
    EXPECT_EQ(f[frame::kItem], 0);
    // Output 8 is in output 9's group, so the link flag is 1.
    EXPECT_EQ(f[frame::kLinkFlag], 1);
    EXPECT_EQ(BytesToStringFull(&g_DeviceImage.Output(9)[out::kName], 8), "Surroun");
    EXPECT_TRUE(std::equal(f.begin() + frame::kPayload, f.begin() + frame::kPayload + image::kOutputRecordSize,
        g_DeviceImage.Output(9).begin()));
    const Block edited = Edited();
    // The first 276 bytes match Edited(), so the name edit changed only the name field.
    EXPECT_TRUE(std::equal(edited.begin(), edited.begin() + 276, g_DeviceImage.Output(9).begin()));
}

} // namespace
