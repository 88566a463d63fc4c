/*
 * Races edits on outputs 0 and 1 of one synchronised group against a worker that, under g_csLink,
 * clears each set stamp and sends that part of the output into g_DeviceImage. The test then checks
 * that the image holds the last edit of every kind on both outputs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/core/ByteOrder.h"
#include "tests/model/OutputFixture.h"

namespace
{

namespace out = image::out;

class OutThreads : public OutputFixture
{
protected:
    // What the link worker does for one output under the link lock: clear a
    // pending stamp, then send its group.
    static void SendPending(CKTV_OutData& o)
    {
        // Each stamp is cleared before its send, so an edit that stamps again after the clear is
        // sent on a later pass instead of being lost.
        std::lock_guard lock(g_csLink);
        if (o.GetNameStamp()) {
            o.SetNameStamp(0);
            o.SendName();
        }
        if (o.GetGainGroupStamp()) {
            o.SetGainGroupStamp(0);
            o.SendGainGroup(TRUE);
        }
        if (o.GetLevelsAStamp()) {
            o.SetLevelsAStamp(0);
            o.SendLevelsA(TRUE);
        }
        if (o.GetLimiterStamp()) {
            o.SetLimiterStamp(0);
            o.SendLimiter(TRUE);
        }
    }
};

// Edits on this thread race a worker that sends them; no edit is lost, and
// the run is clean under ThreadSanitizer.
TEST_F(OutThreads, EditsRacingTheWorkerEndInTheImage)
{
    g_nLinkGroup[1] = 0;
    g_bLinkSynced = 1;
    std::atomic<bool> stop { false };
    std::thread worker([&] {
        while (!stop) {
            SendPending(Out(0));
            SendPending(Out(1));
        }
    });
    CKTV_OutData::Levels levels {};
    for (int i = 1; i <= 3000; ++i) {
        Out(0).SetGain(static_cast<short>(i % 90));
        Out(0).SetDelay(static_cast<WORD>(i));
        Out(1).SetLimitThreshold(static_cast<WORD>(i));
        levels[i % 8] = static_cast<BYTE>(i);
        Out(0).SetLevelsA(levels);
        Out(0).SetName(i % 2 ? "Odd" : "Even");
        (void)Out(0).GetGainText();
    }
    stop = true;
    worker.join();
    // One last pass after the join sends whatever the final edits stamped.
    SendPending(Out(0));
    SendPending(Out(1));

    for (const std::size_t n : { 0u, 1u }) {
        SCOPED_TRACE(n);
        const auto block = g_DeviceImage.Output(n);
        CKTV_OutData& o = Out(n);
        // Both outputs must match the image: gain is copied within the group, and threshold 3000
        // is set on output 1 and copied to output 0.
        EXPECT_EQ(bytes::GetI16(&block[out::kGain]), o.GetDeviceGain());
        EXPECT_EQ(bytes::GetU16(&block[out::kLimiterThreshold]), 3000);
    }
    // The last gain is 3000 % 90 = 30, and 3000 is even, so the name is Even; each levels slot
    // holds the last i with that remainder mod 8, cut to a byte.
    EXPECT_EQ(bytes::GetI16(&g_DeviceImage.Output(0)[out::kGain]), 3000 % 90);
    EXPECT_EQ(bytes::GetU16(&g_DeviceImage.Output(0)[out::kDelay]), 3000);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(g_DeviceImage.Output(0)[out::kLevelsA + i], levels[i]) << i;
    EXPECT_EQ(BytesToStringFull(&g_DeviceImage.Output(0)[out::kName], 8), "Even");
}

} // namespace
