// The equaliser resets and the general-settings selectors against the
// in-process emulator: which frames reach the processor, in which order,
// and which of them ends the resend.

#include <QElapsedTimer>
#include <algorithm>
#include <thread>

#include "ViewLinkFixture.h"
#include "app/AppGlobals.h"
#include "controls/XPButton.h"
#include "model/Filter.h"
#include "res/MessageIds.h"

namespace
{

// Item number that every frame shorter than a whole output record must carry; the reset test
// checks this for the gain-group frames.
constexpr int kGainItem = 31;
// Count of leading payload bytes in a whole-block frame (248) that must match the same bytes of
// the live device image for that output.
constexpr std::size_t kBandBytes = 31 * 8;

// One frame: channel, and whether it is the gain group (item 31) or the whole block.
struct Seen {
    int channel;
    bool wholeBlock;
    // The defaulted equality lets EXPECT_EQ compare the whole expected and received sequences at
    // once.
    bool operator==(const Seen&) const = default;
};

// Gives gtest a readable form such as "block 2" or "gain 3" when a sequence comparison fails.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << (s.wholeBlock ? "block " : "gain ") << s.channel;
}

class ViewCrossoverLinkTest : public ViewLinkFixture
{
protected:
    // Starts the view, waits for the first read-back to finish, then clears the emulator's record.
    // Frames seen later therefore all come from the action under test. EXPECT rather than ASSERT
    // keeps the returned reference valid even when syncing fails.
    CVelmarView& Synced()
    {
        CVelmarView& view = Start();
        EXPECT_TRUE(RunToSynced());
        emulator.ClearReceived();
        return view;
    }
    // Restores the joint pairs and the link groups after the base teardown, with each of the ten
    // outputs alone in its own group again, so one test's groups never reach the next.
    void TearDown() override
    {
        ViewLinkFixture::TearDown();
        g_JointPairs = {};
        for (int i = 0; i < 10; ++i)
            g_nLinkGroup[static_cast<std::size_t>(i)] = i;
    }
    // What the processor received, status polls left out.
    std::vector<ParsedFrame> Frames() const
    {
        std::vector<ParsedFrame> frames;
        // Drops the periodic status reads so that only the frames caused by the test remain.
        for (const ParsedFrame& f : Received())
            if (!(f.Class() == CMD_READ && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_STATUS))
                frames.push_back(f);
        return frames;
    }
    // Requires every frame to be a write to the output block. A frame counts as a whole block only
    // when its payload is exactly one output record long; anything shorter counts as a gain frame.
    static std::vector<Seen> Outputs(const std::vector<ParsedFrame>& frames)
    {
        std::vector<Seen> seen;
        for (const ParsedFrame& f : frames) {
            EXPECT_EQ(f.Class(), CMD_WRITE);
            EXPECT_EQ(f.header.block, BLOCK_OUTPUT);
            seen.push_back({ f.header.channel, f.payload.size() == image::kOutputRecordSize });
        }
        return seen;
    }
    static void Check(CVelmarView& view, UINT id, BOOL on)
    {
        // The cast yields null for a missing or non-button control. The ASSERT then returns from
        // this helper only, not from the test.
        auto* button = dynamic_cast<CXPButton*>(view.GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(button, nullptr);
        button->SetCheck(on);
    }
};

TEST_F(ViewCrossoverLinkTest, AResetSendsEachResetOutputsWholeBlockInsideItsSilencedGroupTheLastOfTheModeEnding)
{
    const struct {
        const char* name;
        UINT button;
        UINT mode; // the link-mode button checked, 0 none
        int selected;
        int linked; // joined to the selected output's group, -1 none
        bool joint;
        std::vector<Seen> frames;
        // Whether the handler raises g_bBatchBusy, meaning the row's last block frame is what ends
        // the resend.
        bool ends;
    } rows[] = {
        { "2228: the group of 2 and 3 under link34", 2228, 2248, 2, 3, false,
            { { 2, false }, { 3, false }, { 2, true }, { 3, true }, { 2, false }, { 3, false } }, true },
        { "2331 with joint tuning: 0 and its partner 1", 2331, 2247, 0, 1, true,
            { { 0, false }, { 1, false }, { 0, true }, { 1, true }, { 0, false }, { 1, false } }, true },
        { "2331 on output 4 linked to 6: only 4", 2331, 0, 4, 6, false,
            { { 4, false }, { 6, false }, { 4, true }, { 4, false }, { 6, false } }, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh link and view, so the previous row's groups and pending frames
        // cannot leak in.
        Restart();
        CVelmarView& view = Synced();
        if (row.mode != 0)
            Check(view, row.mode, TRUE);
        // The first field turns pair 0 on only in the joint-tuning row. The other two fields, 0
        // and 1, are the outputs that row selects and links.
        g_JointPairs[0] = { row.joint ? 1 : 0, 0, 1 };
        // Puts the linked output into the selected output's group. In the third row, for example,
        // g_nLinkGroup[6] becomes 4.
        g_nLinkGroup[static_cast<std::size_t>(row.linked)] = row.selected;
        view.SelectOutput(row.selected);
        // Both outputs get a gain edit on band 17 that is already settled. The only frames left to
        // expect are the ones the reset itself produces.
        for (const int n : { row.selected, row.linked }) {
            CFilter& band = *view.m_pData->GetOutput(n)->GetEqBand(17);
            band.SetGainIndex(300);
            band.SettleDeviceFreq(); // nothing left to send of the edit itself
        }
        // Queues the OK answer for the confirmation box the reset command asks before it acts.
        m_services.AnswerMessageBox(IDOK);
        view.SendMessage(WM_COMMAND, row.button);
        // The busy flag is checked right after the synchronous handler returns, before any frame
        // has been waited for.
        EXPECT_EQ(g_bBatchBusy.load(), row.ends ? 1 : 0);
        // Waits only until enough frames have arrived. Any extra frames then make the sequence
        // comparison fail.
        ASSERT_TRUE(Run([&] { return Frames().size() >= row.frames.size(); }));
        const auto frames = Frames();
        EXPECT_EQ(Outputs(frames), row.frames);
        for (const ParsedFrame& f : frames) {
            const auto n = static_cast<std::size_t>(f.header.channel);
            // Whole-block frames carry the reset bands and leave band 17 bypassed in the model.
            // Gain frames must address the gain item.
            if (f.payload.size() == image::kOutputRecordSize) {
                // The reset bands, from the live image.
                EXPECT_TRUE(
                    std::equal(f.payload.begin(), f.payload.begin() + kBandBytes, g_DeviceImage.Output(n).begin()));
                EXPECT_TRUE(view.m_pData->GetOutput(f.header.channel)->GetEqBand(17)->IsBypassed());
            } else {
                EXPECT_EQ(f.header.item, kGainItem);
            }
        }
        // The group is silenced before the first block.
        for (std::size_t k = 0; k < frames.size() && frames[k].payload.size() != image::kOutputRecordSize; ++k)
            EXPECT_EQ(frames[k].payload.at(0), 0) << k;
        // Only the rows that raised the busy flag expect it to return to 0 once their marked block
        // has been sent.
        if (row.ends) {
            EXPECT_TRUE(Run([] { return g_bBatchBusy.load() == 0; })) << "the marked block ended the resend";
        }
        // In the third row only output 4 gets a block, so output 6's band 17 must stay active.
        if (!row.joint && row.linked == 6) {
            EXPECT_FALSE(view.m_pData->GetOutput(6)->GetEqBand(17)->IsBypassed()) << "a linked output keeps its EQ";
        }
    }
}

TEST_F(ViewCrossoverLinkTest, AClickIntoAFrequencyEditChangesAndSendsNothing)
{
    CVelmarView& view = Synced();
    // Output 5 as a rear-right tweeter: a high-pass at 2200 Hz.
    const struct {
        const char* name;
        CNumEdit CVelmarView::*edit;
        int hpf, lpf;
    } rows[] = {
        { "high-pass edit", &CVelmarView::m_editHpfFreq, 2200, 20000 },
        { "low-pass edit", &CVelmarView::m_editLpfFreq, 2200, 16000 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Output 5's filters are set under the link lock, so the worker cannot pick up a
        // half-written crossover as a pending change.
        CKTV_OutData& output = *view.m_pData->GetOutput(5);
        {
            std::lock_guard lock(g_csLink);
            output.GetHighPass()->SetFreq(row.hpf, FALSE);
            output.GetLowPass()->SetFreq(row.lpf, FALSE);
        }
        view.SelectOutput(5);
        // Cleared after the selection, so only what the click causes is counted.
        emulator.ClearReceived();
        CNumEdit& edit = view.*row.edit;
        SendMouse(&edit, QEvent::MouseButtonPress, QPoint(4, 4));
        SendMouse(&edit, QEvent::MouseButtonRelease, QPoint(4, 4));
        // Two status polls later the worker has looked for pending changes twice.
        ASSERT_TRUE(Run([&] { return Received().size() - Frames().size() >= 2; }));
        EXPECT_TRUE(Frames().empty());
        EXPECT_EQ(output.GetHighPass()->GetFreq(), row.hpf);
        EXPECT_EQ(output.GetLowPass()->GetFreq(), row.lpf);
        // Both rows use a 2200 Hz high-pass, so the high-pass edit must still read "2200Hz" after
        // either click.
        EXPECT_EQ(view.m_editHpfFreq.GetWindowText(), std::to_string(row.hpf) + "Hz");
    }
}

TEST_F(ViewCrossoverLinkTest, EachGeneralSettingIsStoredAndSentAsItem144TheDelayUnitIsNot)
{
    CVelmarView& view = Synced();
    // Builds the noise-gate list with five grades, so that index 4 ("Grade4") exists for its row.
    view.m_cbNoiseGate.CreateList(&view, 3967);
    for (const char* grade : { "OFF", "Grade1", "Grade2", "Grade3", "Grade4" })
        view.m_cbNoiseGate.AddString(grade);
    const struct {
        const char* name;
        CComBoxBtn CVelmarView::*list;
        UINT listId;
        int index;
        // Index into both the system block and the general frame's payload that must end up
        // holding the chosen index.
        int byte; // -1: the delay unit, no byte
    } rows[] = {
        { "input source", &CVelmarView::m_cbSource, 3965, 3, 0 },
        { "noise gate", &CVelmarView::m_cbNoiseGate, 3967, 4, 4 },
        { "delay unit", &CVelmarView::m_cbDelayUnit, 2060, 1, -1 },
        { "power-on delay", nullptr, 5351, 23, 7 },
        // Last: the outputs its role presets change follow its frames for a while.
        { "crossover mode", &CVelmarView::m_cbCrossoverMode, 3966, 1, 6 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emulator.ClearReceived();
        {
            // Held, the lock keeps the worker off the queue: the handler's frame is counted there.
            std::lock_guard lock(g_csLink);
            const int queued = view.m_command.GetQueueSize();
            // Rows with no list pointer use the power-on delay edit, followed by its command
            // notice.
            if (row.list != nullptr) {
                (view.*row.list).SetCurSel(row.index);
                view.SendMessage(WM_COMBOBTN_SELCHANGE, row.listId, row.index);
            } else {
                view.m_editPowerOn.SetValue(row.index);
                view.SendMessage(WM_COMMAND, row.listId);
            }
            // The crossover mode also sends its role table (item 145).
            const int frames = row.byte < 0 ? 0 : row.listId == 3966 ? 2 : 1;
            EXPECT_EQ(view.m_command.GetQueueSize(), queued + frames);
        }
        if (row.byte < 0) {
            EXPECT_EQ(g_nDelayUnit, row.index);
            continue;
        }
        // The handler has already written the chosen index into the shared system block before any
        // frame is sent.
        EXPECT_EQ(g_SystemBlock[static_cast<std::size_t>(row.byte)], row.index);
        // The crossover mode's role table follows its general frame.
        const std::size_t least = row.listId == 3966 ? 2 : 1;
        // The failure message dumps the queue, connection and shown-message state to help explain
        // a timeout.
        ASSERT_TRUE(Run([&] { return Frames().size() >= least; }))
            << "queue " << QueueSize() << " connected " << view.m_bConnected << " shown " << shown.size()
            << (shown.empty() ? "" : shown.back()) << " received " << Received().size();
        const auto frames = Frames();
        // Only rows other than the crossover mode can require exactly one frame. The crossover
        // mode's role presets also send output frames.
        if (row.listId != 3966) { // the crossover mode's role presets change outputs too
            ASSERT_EQ(frames.size(), 1u);
        }
        EXPECT_EQ(frames[0].Class(), CMD_WRITE);
        EXPECT_EQ(frames[0].header.block, BLOCK_SYSTEM);
        EXPECT_EQ(frames[0].header.channel, SYS_GENERAL);
        ASSERT_GE(frames[0].payload.size(), 8u);
        EXPECT_EQ(frames[0].payload.at(static_cast<std::size_t>(row.byte)), row.index);
    }
    // Puts the delay unit back to 0, since the delay-unit row left it at 1.
    view.SetDelayUnit(0);
}

TEST_F(ViewCrossoverLinkTest, TheInputSourceIsSentWhileTheSourceChangingFlagHoldsTheStatusReportsOff)
{
    CVelmarView& view = Synced();
    // The sender waits for the lock this thread holds; meanwhile the flag must be set.
    std::atomic<bool> held { false }, release { false }, sawChanging { false };
    // Takes the link lock and holds it for up to 3 s, checking the source-changing flag meanwhile.
    // Seeing the flag ends the hold at once. Without it the timeout ends the hold, so the test
    // fails instead of deadlocking.
    std::thread holder([&] {
        std::lock_guard lock(g_csLink);
        held = true;
        QElapsedTimer timer;
        timer.start();
        while (!release && timer.elapsed() < 3000)
            if (view.IsSourceChanging()) {
                sawChanging = true;
                release = true;
            }
    });
    // Waits until the lock is held, so the handler's send is certain to block while the flag is
    // observed.
    ASSERT_TRUE(::RunUntil([&] { return held.load(); }));
    view.m_cbSource.SetCurSel(2);
    view.SendMessage(WM_COMBOBTN_SELCHANGE, 3965, 2);
    // By now the handler has returned, which it can only do after the holder released the lock.
    holder.join();
    EXPECT_TRUE(sawChanging.load());
    // Once the send has gone through, the flag must be cleared again.
    EXPECT_FALSE(view.IsSourceChanging());
    EXPECT_EQ(g_SystemBlock[image::sys::kInputSource], 2);
}

} // namespace
