// Against the in-process emulator: the factory reset with its read-back, and
// the mix switch's general settings.

#include <QApplication>
#include <QTimer>
#include <algorithm>

#include "ViewLinkFixture.h"
#include "dialogs/UpgradeDlg.h"
#include "model/KTV_OutData.h"
#include "protocol/DeviceFrame.h"
#include "res/ResourceIds.h"
#include "res/UpgradeTemplate.h"

namespace
{

using ViewFactoryResetTest = ViewLinkFixture;

// True when a frame has the given command class and is addressed to the given block and channel.
bool Is(const ParsedFrame& f, int command, int block, int channel)
{
    return f.Class() == command && f.header.block == block && f.header.channel == channel;
}

// The received frames without the status polls.
std::vector<ParsedFrame> WithoutStatus(const std::vector<ParsedFrame>& frames)
{
    std::vector<ParsedFrame> out;
    for (const ParsedFrame& f : frames)
        if (!Is(f, CMD_READ, BLOCK_SYSTEM, SYS_STATUS))
            out.push_back(f);
    return out;
}

TEST_F(ViewFactoryResetTest, TheResetIsReadBackUnderOneHoldAndNoOlderEditFollowsIt)
{
    auto block = emulator.SystemBlock();
    // Moves the master level away from 60, so the read-back after the reset is visible on the
    // surface.
    block[2] = 30; // the master level, away from its factory value
    emulator.SetSystemBlock(block);
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    ASSERT_EQ(g_SystemBlock[2], 30);
    emulator.ClearReceived();
    {
        std::lock_guard lock(g_csLink);
        const int before = view.m_command.GetQueueSize();
        // Changes a gain without queueing it, to show that the reset drops this pending edit.
        view.m_pData->GetOutput(0)->SetGain(10); // an edit not yet queued
        view.QueueFactoryReset();
        // The reset queues 21 frames: the reset write followed by 20 reads.
        EXPECT_EQ(view.m_command.GetQueueSize(), before + 21);
    }
    // Done once output 9 has been read back, the link is synced again and the batch has ended.
    ASSERT_TRUE(Run([&] {
        const auto frames = Received();
        return std::any_of(
                   frames.begin(), frames.end(), [](const ParsedFrame& f) { return Is(f, CMD_READ, BLOCK_OUTPUT, 9); })
            && g_bLinkSynced.load() == 1 && g_bBatchBusy.load() == 0;
    }));
    EXPECT_EQ(emulator.FactoryResetCount(), 1);
    const auto frames = WithoutStatus(Received());
    ASSERT_GE(frames.size(), 21u);
    EXPECT_TRUE(Is(frames[0], CMD_WRITE, BLOCK_SYSTEM, SYS_FACTORY_RESET));
    // Every frame after the reset is a read. The music block comes 10th and output 9 comes last,
    // 20th.
    for (std::size_t k = 1; k <= 20; ++k)
        EXPECT_EQ(frames[k].Class(), CMD_READ) << k;
    EXPECT_TRUE(Is(frames[10], CMD_READ, BLOCK_MUSIC, CHANNEL_MUSIC));
    EXPECT_TRUE(Is(frames[20], CMD_READ, BLOCK_OUTPUT, 9));
    // The edit made before the reset never went out.
    EXPECT_EQ(
        std::count_if(frames.begin(), frames.end(), [](const ParsedFrame& f) { return f.Class() == CMD_WRITE; }), 1);
    // The surface shows the factory values.
    EXPECT_EQ(g_SystemBlock[2], 60);
    EXPECT_EQ(view.m_sliderMaster.GetValue(), 60);
}

TEST_F(ViewFactoryResetTest, WithoutASynchronisedProcessorNothingIsQueued)
{
    const struct {
        const char* name;
        bool linked; // a link up, its read-back not finished
        int chinese;
        const char* text;
    } rows[] = {
        { "not connected", false, 0, "The device is not connected" },
        { "not connected, Chinese", false, 1, "设备未连接" },
        { "linked, not read yet", true, 0, "The device is not connected" },
        { "linked, not read yet, Chinese", true, 1, "设备未连接" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        // Decides whether the emulated processor answers, and so whether a link comes up during
        // the row.
        Processor().present = row.linked;
        CVelmarView& view = Start();
        g_bChineseUI = row.chinese;
        // The clock stands: a link that came up has its identity unanswered.
        ::RunUntil([&] { return view.m_bConnected != 0; }, row.linked ? kSafetyNetMs : 20);
        ASSERT_EQ(view.m_bConnected, row.linked ? 1 : 0);
        ASSERT_EQ(g_bLinkSynced.load(), 0);
        // The queue is compared only when there is no link, because a linked worker may be holding
        // the lock and draining it.
        const int queued = row.linked ? 0 : QueueSize(); // a link's worker may hold the lock
        EXPECT_FALSE(view.QueueFactoryReset());
        // The firmware window's reset button, confirmed.
        const std::size_t boxes = m_services.Boxes().size();
        // Runs inside the firmware window's modal loop. It answers the confirmation with Yes,
        // presses the reset button, and closes the window if it is still open, so that the command
        // returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CUpgradeDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
            ASSERT_NE(dialog, nullptr);
            m_services.AnswerMessageBox(IDYES);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(res::upgrade::kFactoryResetButton, BN_CLICKED), 0);
            if (dialog->IsWindowVisible())
                dialog->EndDialog(IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, ID_FIRMWARE_UPDATE, 0);
        // Two message boxes: the confirmation question, then the not-connected message in the
        // row's language.
        ASSERT_EQ(m_services.Boxes().size(), boxes + 2) << "the question, then the answer";
        EXPECT_EQ(m_services.Boxes().back().text, row.text);
        if (row.linked) {
            // With a link, the row waits for the read-back and then checks that the emulator saw
            // no reset.
            ASSERT_TRUE(RunToSynced());
            EXPECT_EQ(emulator.FactoryResetCount(), 0);
        } else {
            EXPECT_EQ(QueueSize(), queued);
        }
    }
}

TEST_F(ViewFactoryResetTest, TheMixToggleSendsTheGeneralSettingsOnce)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    emulator.ClearReceived();
    // Clears the mix byte, so the toggle must send a 1.
    g_SystemBlock[6] = 0;
    view.SendMessage(WM_COMMAND, 3417);
    // Done once the emulator's mix byte reads 1 and the queue is empty, so every frame of the
    // toggle has been sent.
    ASSERT_TRUE(Run([&] { return emulator.SystemBlock()[6] == 1 && QueueSize() == 0; }));
    const auto frames = WithoutStatus(Received());
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                  [](const ParsedFrame& f) { return Is(f, CMD_WRITE, BLOCK_SYSTEM, SYS_GENERAL); }),
        1);
    EXPECT_EQ(frames.size(), 1u);
    // Clears the mix byte again for later tests.
    g_SystemBlock[6] = 0;
}

} // namespace
