/*
 * Checks the outgoing frame record and its queue. A new record starts zeroed with its unsent flag
 * at 1. NextUsbChunk copies the buffer into HID reports, at most 312 bytes after a zero first
 * byte, and pads the rest with zeros. The batch-end marks read 1 on USB only once the last chunk
 * is out. SetLength is clamped to the buffer, and the queue keeps insertion order and hands
 * removed records back. Each test runs on ProtocolFixture, which restores the link globals before
 * and after, so a test may change g_nLinkType.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "protocol/FrameBuilders.h"
#include "protocol/SendDataQueue.h"
#include "tests/protocol/ProtocolFixture.h"

namespace
{

class SendData : public ProtocolFixture
{
};

// Bytes counting up from 1 (n = 3 gives 1, 2, 3), so for short buffers such as 24 bytes no payload
// byte is 0 and any zero in a report is padding; BYTE wraps to 0 after 255 in longer ramps.
std::vector<BYTE> Ramp(std::size_t n)
{
    std::vector<BYTE> v(n);
    std::iota(v.begin(), v.end(), BYTE(1));
    return v;
}

// Heap-allocated because CSendDataQueue::Add takes a std::unique_ptr and so owns what it is given.
std::unique_ptr<CSendData> Record(std::size_t length)
{
    auto r = std::make_unique<CSendData>();
    r->SetBuffer(Ramp(length));
    return r;
}

TEST_F(SendData, NewRecordState)
{
    CSendData r;
    EXPECT_TRUE(r.GetBuffer().empty());
    EXPECT_EQ(r.GetLength(), 0);
    EXPECT_EQ(r.GetTries(), 0);
    EXPECT_EQ(r.GetSequence(), 0);
    EXPECT_EQ(r.GetCountsProgress(), 0);
    EXPECT_EQ(r.GetCommandCode(), 0);
    EXPECT_EQ(r.GetEndsResend(), 0);
    EXPECT_EQ(r.IsNoReplyPop(), 0);
    EXPECT_EQ(r.IsSlowResend(), 0);
    EXPECT_EQ(r.GetChunkOffset(), 0);
    // On a serial link HasMoreToSend reads the unsent flag as it stands, as the batch test below
    // also shows for the network link.
    g_nLinkType = LINK_SERIAL;
    EXPECT_EQ(r.HasMoreToSend(), 1); // the unsent flag starts at 1
}

TEST_F(SendData, ChunksFillOneReport)
{
    // 24 is a short frame and 312 exactly fills one report's payload; both must go out in a single
    // call.
    for (std::size_t length : { 24u, 312u }) {
        auto r = Record(length);
        HidReport report;
        // Pre-filling with 0xEE shows that the call itself writes byte 0 and the zero padding
        // rather than leaving old bytes.
        report.fill(0xEE);
        ASSERT_TRUE(r->NextUsbChunk(report)) << length;
        EXPECT_EQ(report[0], 0);
        EXPECT_TRUE(std::equal(report.begin() + 1, report.begin() + 1 + length, Ramp(length).begin())) << length;
        EXPECT_TRUE(std::all_of(report.begin() + 1 + length, report.end(), [](BYTE b) { return b == 0; })) << length;
        EXPECT_FALSE(r->HasMoreToSend());

        const HidReport before = report;
        // Once everything is sent, a further call returns false and leaves the report untouched.
        EXPECT_FALSE(r->NextUsbChunk(report));
        EXPECT_EQ(report, before);

        // ResetChunk rewinds the record so the same frame is produced again byte for byte, as a
        // resend needs.
        r->ResetChunk();
        report.fill(0);
        EXPECT_TRUE(r->HasMoreToSend());
        EXPECT_TRUE(r->NextUsbChunk(report));
        EXPECT_EQ(report, before);
    }
}

TEST_F(SendData, LongerBufferGoesOutIn312ByteChunks)
{
    // 400 bytes split as 312 + 88: the first report holds bytes 0..311 at indexes 1..312, the
    // second holds bytes 312..399 at indexes 1..88, and index 89 is padding.
    auto r = Record(400);
    HidReport report;
    ASSERT_TRUE(r->NextUsbChunk(report));
    EXPECT_EQ(report[312], Ramp(400)[311]);
    ASSERT_TRUE(r->NextUsbChunk(report));
    EXPECT_EQ(report[1], Ramp(400)[312]);
    EXPECT_EQ(report[88], Ramp(400)[399]);
    EXPECT_EQ(report[89], 0);
    EXPECT_FALSE(r->NextUsbChunk(report));
}

TEST_F(SendData, UsesTheProcessOutputReport)
{
    auto r = BuildParamFrame(BLOCK_POLL, 0, 0);
    // The overload without a report writes into g_abOutReport, whose payload also starts after its
    // first byte.
    ASSERT_TRUE(r->NextUsbChunk());
    EXPECT_TRUE(std::equal(r->GetBuffer().begin(), r->GetBuffer().end(), g_abOutReport.begin() + 1));
}

TEST_F(SendData, BatchEndsOnUsbOnlyOnceTheFrameIsOut)
{
    auto r = Record(24);
    // On USB both marks read 0 until the whole frame has been chunked; the 24 bytes fit one
    // report, so one call is enough.
    r->SetLastOfReadBatch(1);
    r->SetLastOfWriteBatch(1);
    EXPECT_EQ(r->IsLastOfReadBatch(), 0);
    EXPECT_EQ(r->IsLastOfWriteBatch(), 0);
    HidReport report;
    r->NextUsbChunk(report);
    EXPECT_EQ(r->IsLastOfReadBatch(), 1);
    EXPECT_EQ(r->IsLastOfWriteBatch(), 1);

    // Other links answer the marks and the unsent flag as they stand.
    r->ResetChunk();
    r->SetUnsent(0);
    g_nLinkType = LINK_NETWORK;
    EXPECT_EQ(r->IsLastOfReadBatch(), 1);
    EXPECT_EQ(r->IsLastOfWriteBatch(), 1);
    EXPECT_EQ(r->HasMoreToSend(), 0);
}

TEST_F(SendData, LengthNeverReachesPastTheBuffer)
{
    auto r = Record(24);
    // SetLength clamps to 0..buffer size: 500 becomes 24 and -3 becomes 0, and with length 0 no
    // chunk is produced at all.
    r->SetLength(500);
    EXPECT_EQ(r->GetLength(), 24);
    r->SetLength(-3);
    EXPECT_EQ(r->GetLength(), 0);
    HidReport report;
    EXPECT_FALSE(r->NextUsbChunk(report));
}

TEST_F(SendData, QueueKeepsOrderAndOwnership)
{
    CSendDataQueue q;
    EXPECT_EQ(q.GetHead(), nullptr);
    // Add returns the new record's index and -1 for a null pointer; GetAt returns null outside
    // 0..size-1.
    EXPECT_EQ(q.Add(nullptr), -1);
    for (int i = 0; i < 4; ++i) {
        auto r = Record(16);
        r->SetSequence(i);
        EXPECT_EQ(q.Add(std::move(r)), i);
    }
    EXPECT_EQ(q.GetSize(), 4);
    EXPECT_EQ(q.GetHead()->GetSequence(), 0);
    EXPECT_EQ(q.GetAt(3)->GetSequence(), 3);
    EXPECT_EQ(q.GetAt(4), nullptr);
    EXPECT_EQ(q.GetAt(-1), nullptr);

    // A removed record is handed back whole, not deleted.
    auto middle = q.RemoveAt(2);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->GetSequence(), 2);
    EXPECT_EQ(middle->GetLength(), 16);
    // An out-of-range RemoveAt returns null and leaves the queue as it was.
    EXPECT_EQ(q.RemoveAt(7), nullptr);

    auto head = q.RemoveHead();
    EXPECT_EQ(head->GetSequence(), 0);
    // After index 2 and then the head go, sequences 1 and 3 remain, still in insertion order.
    ASSERT_EQ(q.GetSize(), 2);
    EXPECT_EQ(q.GetAt(0)->GetSequence(), 1);
    EXPECT_EQ(q.GetAt(1)->GetSequence(), 3);

    q.RemoveAll();
    EXPECT_TRUE(q.IsEmpty());
    // RemoveHead on an empty queue returns null rather than failing.
    EXPECT_EQ(q.RemoveHead(), nullptr);
}

} // namespace
