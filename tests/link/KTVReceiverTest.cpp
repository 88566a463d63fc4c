// The receiver: byte streams handed over as the links deliver them, and the
// state each leaves behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/link/EngineFixture.h"
#include "tests/support/Hex.h"
#include "tests/support/ReplyFrame.h"

namespace
{

// Joins the parts in the order given; an empty list gives an empty vector.
std::vector<BYTE> Cat(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Returns the bytes from index from up to, but not including, to. to is clamped to the size, so
// the default SIZE_MAX means "to the end". from must not be past that clamped end.
std::vector<BYTE> Slice(const std::vector<BYTE>& v, std::size_t from, std::size_t to = SIZE_MAX)
{
    to = std::min(to, v.size());
    return { v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to) };
}
// Flips every bit of the byte fromEnd places from the end. With 1 that is the trailer, and with 2
// the byte before it, which the cases use as the checksum. fromEnd must lie in 1..size.
std::vector<BYTE> Corrupt(std::vector<BYTE> v, std::size_t fromEnd)
{
    v[v.size() - fromEnd] ^= 0xFF;
    return v;
}
// An ACK reply on the system block's status channel with eight zero payload bytes. The cases below
// feed it whole, split, prefixed and corrupted.
std::vector<BYTE> AckFrame()
{
    return MakeFrame({ REPLY_ACK, 1, 0, BLOCK_SYSTEM, SYS_STATUS, 0, 0 }, std::vector<BYTE>(8, 0));
}
// A frame whose length field declares `length` bytes, with that many payload bytes.
std::vector<BYTE> DeclaredLength(int length, std::size_t payloadBytes)
{
    // The length goes in low byte first and only its low 16 bits are kept. For example, 388
    // (0x184) is written as 0x84 0x01. Header, length, checksum and trailer come to 16 bytes, so a
    // 296-byte payload makes a 312-byte frame.
    std::vector<BYTE> f = Cat({ testhex::Bytes("A2 A2 A2 A3 64 01 00 04 03 00 00 00"),
        { static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8) }, std::vector<BYTE>(payloadBytes, 0x11) });
    // The checksum is the XOR of every byte after the first four, through the payload's end. It is
    // appended before FRAME_END, so only the declared length can make the frame unacceptable.
    BYTE cs = 0;
    for (std::size_t i = 4; i < f.size(); ++i)
        cs ^= f[i];
    f.push_back(cs);
    f.push_back(FRAME_END);
    return f;
}

// One receiver scenario together with the state it must leave. lastResult is what the last
// RxFromTcp returned. synchronised, collected and frameError are read back from the engine and the
// link flags.
struct StreamCase {
    std::string name;
    std::vector<std::vector<BYTE>> handOvers; // each one handed over as it stands
    int lastResult;
    int queueLeft; // of two queued heads
    bool synchronised;
    int collected;
    bool frameError;
};

class Receiver : public EngineFixture
{
};

// Each case starts from the same state and checks two things. The receiver's verdict shows only in
// the queue, its sync state and the frame-error flag. The device image and the owner must stay
// untouched.
TEST_F(Receiver, StreamsEndInTheirStateAndWriteNothing)
{
    const auto ack = AckFrame();
    // queueLeft 1 means an ACK popped one of the two polls. For example, "unknown class" is
    // accepted (1) but pops nothing (2). Feeding ack.size()-3 bytes in "truncated" must leave
    // three bytes fewer than that collected.
    const std::vector<StreamCase> cases = {
        { "ack in one report", { ack }, 1, 1, false, 0, false },
        { "split after the sync bytes", { Slice(ack, 0, 8), Slice(ack, 8) }, 1, 1, false, 0, false },
        { "sync split, preamble count carried", { Slice(ack, 0, 2), Slice(ack, 2) }, 1, 1, false, 0, false },
        { "four A2 before the frame", { Cat({ { 0xA2 }, ack }) }, 0, 2, false, 0, false },
        { "garbage before the frame", { Cat({ testhex::Bytes("00 13 A2 37 EF 55"), ack }) }, 1, 1, false, 0, false },
        { "single EE start", { Cat({ { 0xEE }, Slice(ack, 4) }) }, 1, 1, false, 0, false },
        { "bad checksum", { Corrupt(ack, 2) }, 0, 2, false, 0, true },
        { "bad trailer", { Corrupt(ack, 1) }, 0, 2, false, 0, true },
        { "truncated", { Slice(ack, 0, ack.size() - 3) }, 0, 2, true, static_cast<int>(ack.size()) - 6, false },
        { "truncated, then a new frame lands in the collection", { Slice(ack, 0, ack.size() - 3), ack }, 0, 2, false, 0,
            true },
        { "declared length 0xFFFF", { DeclaredLength(0xFFFF, 300) }, 0, 2, false, 0, false },
        { "declared length 388: one byte over the buffer", { DeclaredLength(388, 388) }, 0, 2, false, 0, false },
        { "declared length 387 fills the buffer", { DeclaredLength(387, 387) }, 1, 1, false, 0, false },
        { "declared length 297: longer than a report", { DeclaredLength(297, 297) }, 1, 1, false, 0, false },
        { "false start with a huge length, frame behind it", { Cat({ testhex::Bytes("EE 00 00"), ack }) }, 1, 1, false,
            0, false },
        { "unknown class", { MakeFrame({ 0x70, 1, 0, BLOCK_SYSTEM, 3, 0, 0 }, std::vector<BYTE>(8, 1)) }, 1, 2, false,
            0, false },
        { "data reply of an unknown block", { MakeFrame({ REPLY_DATA, 1, 0, 5, 0, 0, 0 }, std::vector<BYTE>(8, 1)) }, 1,
            2, false, 0, false },
        { "a second frame in the same report is dropped", { Cat({ ack, ack }) }, 1, 1, false, 0, false },
        { "frames in separate hand-overs", { ack, ack }, 1, 0, false, 0, false },
        { "a long hand-over drops what follows a bad frame",
            { Cat({ std::vector<BYTE>(390, 0x37), Corrupt(ack, 2), ack }) }, 0, 2, false, 0, true },
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh queue of two polls per case lets one pop show as 1 and two pops as 0.
        engine.ClearQueue();
        ClearLinkFlags();
        QueuePoll();
        QueuePoll();
        // Taken before feeding so that the comparison below proves receiving wrote nothing into
        // the image.
        const ImageSnapshot before = ImageSnapshot::Take();

        int last = -1;
        // The bytes are taken by value: the network feed zeroes what it took, as the next test
        // checks, and each case must keep its own data.
        for (auto bytes : c.handOvers)
            last = engine.RxFromTcp(bytes);

        EXPECT_EQ(last, c.lastResult);
        EXPECT_EQ(engine.GetQueueSize(), c.queueLeft);
        EXPECT_EQ(engine.IsSynchronised(), c.synchronised);
        EXPECT_EQ(engine.GetCollected(), c.collected);
        EXPECT_EQ(g_abLinkState[LINK_STATE_FRAME_ERROR], c.frameError ? 1 : 0);
        EXPECT_TRUE(ImageSnapshot::Take() == before);
        EXPECT_TRUE(owner.Take().empty());
    }
}

// The same frame has to be found behind leading junk whether it arrives byte by byte on the serial
// feed or as one oversized network buffer.
TEST_F(Receiver, EveryFeedFindsTheSameFrame)
{
    const auto ack = AckFrame();
    const auto stream = Cat({ testhex::Bytes("00 A2 EF 13"), ack });

    QueuePoll();
    int result = 0;
    // Only the last byte's result is checked; it should be 1 once the trailer completes the frame.
    for (BYTE b : stream)
        result = engine.RxSerialByte(b);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(engine.GetQueueSize(), 0);

    // The network feed hands long buffers over in pieces and zeroes what it took.
    QueuePoll();
    // kBufferSize-5 filler bytes push the first ack across the buffer's end, so the feed must hand
    // the buffer over in pieces. One queued poll is popped.
    std::vector<BYTE> received = Cat({ std::vector<BYTE>(CKTVCommand::kBufferSize - 5, 0x37), ack, ack });
    EXPECT_EQ(engine.RxFromTcp(received), 1);
    EXPECT_EQ(engine.GetQueueSize(), 0);
    // Every byte is zeroed, including the second ack behind the first.
    EXPECT_TRUE(std::ranges::all_of(received, [](BYTE b) { return b == 0; }));
}

TEST_F(Receiver, InputReportsCarryAFrameOverTwoReports)
{
    // Input reports are zero-padded: a frame continues in the next report only
    // when the processor filled the first one.
    QueuePoll();
    QueuePoll();
    // 4 junk bytes plus a 312-byte frame overrun the first report. The frame completes in the
    // second, so the results are 0 then 1 and one of the two polls is popped.
    const auto stream = Cat({ testhex::Bytes("01 02 03 04"), DeclaredLength(296, 296) });
    EXPECT_EQ(FeedReports(stream), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(engine.GetQueueSize(), 1);

    // A frame cut short is completed by the report's padding and refused.
    EXPECT_EQ(FeedReports(Slice(AckFrame(), 0, 21)), std::vector<int> { 0 });
    EXPECT_FALSE(engine.IsSynchronised());
    EXPECT_EQ(g_abLinkState[LINK_STATE_FRAME_ERROR], 1);
    EXPECT_EQ(engine.GetQueueSize(), 1);
}

TEST_F(Receiver, AWholeOutputRecordOverTwoReportsIsStoredAndAccepts)
{
    // 298 payload bytes make a 314-byte frame: 312 bytes in the first report,
    // the checksum and trailer at the front of the second.
    const std::vector<BYTE> record = Pattern(image::kOutputBlockSize);
    // The ITEM_TO_STORE reply for output 9 must land in the image byte for byte and post one
    // preset-read message.
    const auto reply = MakeReplyFrame({ REPLY_DATA, 1, 0, BLOCK_OUTPUT, 9, ITEM_TO_STORE, 0 }, record);
    ASSERT_EQ(reply.size(), 314u);
    QueuePoll();
    QueuePoll();
    EXPECT_EQ(FeedReports(reply), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(engine.GetQueueSize(), 1);
    EXPECT_FALSE(engine.IsSynchronised());
    EXPECT_TRUE(std::ranges::equal(g_DeviceImage.Output(9), record));
    EXPECT_EQ(owner.Take(), (std::vector<LinkMessage> { { WM_LINK_PRESET_READ, 0, 0 } }));

    // A declared total beyond the buffer is still refused, and the hunt finds
    // the frame behind it.
    EXPECT_EQ(FeedReports(Cat({ DeclaredLength(388, 20), AckFrame() })), std::vector<int> { 1 });
    EXPECT_EQ(engine.GetQueueSize(), 0);
}

// RxFromHid answers 1 whether it is given no length or the device is closed. Only an open device
// with a full report consumes the frame.
TEST_F(Receiver, HidFeedAnswersOneWithoutAnOpenDevice)
{
    QueuePoll();
    const auto ack = AckFrame();
    // The frame starts at index 1; byte 0 of the input report is left alone.
    std::copy(ack.begin(), ack.end(), g_abInReport.begin() + 1);
    EXPECT_EQ(engine.RxFromHid(0), 1);
    g_bHidOpen = 0;
    EXPECT_EQ(engine.RxFromHid(static_cast<int>(HID_REPORT_SIZE)), 1);
    // With the device closed, the report's first frame byte is still in place.
    EXPECT_EQ(g_abInReport[1], 0xA2) << "nothing taken";
    EXPECT_EQ(engine.GetQueueSize(), 1);

    g_bHidOpen = 1;
    EXPECT_EQ(engine.RxFromHid(static_cast<int>(HID_REPORT_SIZE)), 1);
    EXPECT_EQ(engine.GetQueueSize(), 0);
    EXPECT_EQ(g_abLinkState[LINK_STATE_COMPLETE], 0) << "cleared with the accepted head";
}

// Ten bytes of an ack leave the receiver synchronised mid-frame. ClearQueue must drop that partial
// state so a later whole frame is read from its start.
TEST_F(Receiver, ClearingTheQueueRestartsTheHunt)
{
    const auto ack = AckFrame();
    auto start = Slice(ack, 0, 10);
    engine.RxFromTcp(start);
    ASSERT_TRUE(engine.IsSynchronised());
    engine.ClearQueue();
    EXPECT_FALSE(engine.IsSynchronised());
    EXPECT_EQ(engine.GetCollected(), 0);
    QueuePoll();
    EXPECT_EQ(Feed(ack), 1);
    EXPECT_EQ(engine.GetQueueSize(), 0);
}

} // namespace
