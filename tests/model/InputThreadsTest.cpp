#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "model/Effect_Data.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"
#include "platform/core/ByteOrder.h"
#include "tests/model/ChannelFixture.h"

namespace
{

class InputThreadsTest : public ChannelFixture
{
};

// The link worker holds g_csLink for a whole transaction; an edit made
// meanwhile must not wait for it.
TEST_F(InputThreadsTest, SettersDoNotWaitForTheLinkLock)
{
    CMIC_InData mic;
    CMusic_InData music;
    CEffect_Data effect;
    g_bLinkSynced = 1;
    std::promise<void> held, release;
    std::thread worker([&] {
        std::lock_guard lock(g_csLink);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto edits = std::async(std::launch::async, [&] {
        mic.SetGain(0);
        mic.SetName("Vox");
        mic.SetDynLevel(7);
        music.SetOnOff(1);
        music.SetThreshold(60);
        music.SetName("Line");
        effect.SetParam136(3);
    });
    // A guard against a deadlock, not a speed target.
    const bool done = edits.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    release.set_value();
    worker.join();
    edits.get();
    EXPECT_TRUE(done);
    EXPECT_TRUE(mic.GetGroupAStamp() && mic.GetNameStamp() && mic.GetGroupCStamp());
    EXPECT_TRUE(music.GetGroupAStamp() && music.GetThresholdStamp() && music.GetNameStamp());
    EXPECT_TRUE(effect.GetGroupBStamp());
}

// The worker scans the music's stamps and sends its groups while the
// user-interface thread keeps editing them: once the edits stop and the
// worker has found no more stamps, the image holds the last values.
TEST_F(InputThreadsTest, EditsRacingTheWorkerAreSentWithTheirLastValues)
{
    CMusic_InData music;
    g_bLinkSynced = 1;
    std::atomic<bool> editing { true };
    std::atomic<int> frames { 0 };
    std::thread worker([&] {
        for (;;) {
            const bool last = !editing.load();
            std::lock_guard lock(g_csLink);
            std::unique_ptr<CSendData> f;
            if (music.GetGroupAStamp()) {
                music.SetGroupAStamp(0);
                f = music.SendLevelGroup(1);
            } else if (music.GetThresholdStamp()) {
                music.SetThresholdStamp(0);
                f = music.SendThreshold(1);
            } else if (music.GetNameStamp()) {
                music.SetNameStamp(0);
                f = music.SendName(1);
            } else if (last) {
                return;
            }
            if (f)
                ++frames;
        }
    });
    constexpr int kEdits = 3000;
    for (int i = 1; i <= kEdits; ++i) {
        music.SetGain(i);
        music.SetDelay(kEdits - i);
        music.SetPolarity(i & 1);
        music.SetThreshold(i & 0xFF);
        if (i % 500 == 0)
            music.SetName(i % 1000 ? "Odd" : "Even");
    }
    editing = false;
    worker.join();

    const auto block = g_DeviceImage.Music();
    EXPECT_EQ(bytes::GetU16(&block[image::in::kGain]), kEdits);
    EXPECT_EQ(bytes::GetU16(&block[image::in::kDelay]), 0);
    EXPECT_EQ(block[image::in::kPolarity], kEdits & 1);
    EXPECT_EQ(block[image::in::kThreshold], kEdits & 0xFF);
    EXPECT_EQ(block[image::in::kName], 'E');
    EXPECT_GT(frames.load(), 0);
}

} // namespace
