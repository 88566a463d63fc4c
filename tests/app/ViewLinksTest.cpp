// Link groups on the surface against the in-process emulator: the copies an
// output receives when it joins a group, joint tuning, the pair buttons and
// linking all six, with the frames they queue and their order.

#include <QTimer>
#include <deque>
#include <functional>

#include "ViewLinkFixture.h"
#include "app/AppGlobals.h"
#include "dialogs/AllLinkDlg.h"
#include "dialogs/CHLinkDlg.h"
#include "platform/ui/Button.h"

namespace
{

struct Sent {
    int cls;
    int block;
    int channel;
    int item; // 0 for a whole block
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << std::hex << s.cls << std::dec << " block " << s.block << " channel " << s.channel << " item "
              << s.item;
}

constexpr int kGain = 31;
constexpr Sent Gain(int n)
{
    return { CMD_WRITE, BLOCK_OUTPUT, n, kGain };
}
constexpr Sent Block(int n)
{
    return { CMD_WRITE, BLOCK_OUTPUT, n, 0 };
}

class ViewLinksTest : public ViewLinkFixture
{
protected:
    struct Answer {
        bool ok;
        int choice;
    };

    void SetUp() override
    {
        ViewLinkFixture::SetUp();
        // Answers whichever link dialog is open with the next scripted answer
        // (an unscripted one is cancelled and counted).
        ClearRoles();
        m_watcher.setInterval(1);
        QObject::connect(&m_watcher, &QTimer::timeout, [this] { AnswerOpenDialog(); });
        m_watcher.start();
    }
    void TearDown() override
    {
        m_watcher.stop();
        g_JointPairs.fill({});
        ViewLinkFixture::TearDown();
    }

    void AnswerOpenDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            CWnd* wnd = CWnd::FromWidget(w);
            auto* pair = dynamic_cast<CCH_Link_Dlg*>(wnd);
            auto* all = dynamic_cast<CAll_Link_Dlg*>(wnd);
            if (pair == nullptr && all == nullptr)
                continue;
            ++opened;
            const Answer answer = answers.empty() ? Answer { false, 0 } : answers.front();
            if (answers.empty())
                ++unexpected;
            else
                answers.pop_front();
            if (pair != nullptr) {
                if (answer.choice == 1)
                    pair->SendMessage(WM_COMMAND, MAKEWPARAM(2421, BN_CLICKED), 0);
                pair->SendMessage(WM_COMMAND, MAKEWPARAM(answer.ok ? 2418 : 2419, BN_CLICKED), 0);
            } else {
                for (int i = 0; i < 6; ++i)
                    dynamic_cast<CButton*>(all->GetDlgItem(2251 + i))->SetCheck(i == answer.choice ? 1 : 0);
                all->SendMessage(WM_COMMAND, MAKEWPARAM(answer.ok ? IDOK : IDCANCEL, BN_CLICKED), 0);
            }
            return;
        }
    }

    CVelmarView& Synced()
    {
        CVelmarView& view = Start();
        EXPECT_TRUE(RunToSynced());
        ::RunUntil([] { return false; }, 50);
        ClearRoles();
        emulator.ClearReceived();
        return view;
    }
    // What the processor received: the writes of outputs (polls and reads left out).
    std::vector<Sent> Writes() const
    {
        std::vector<Sent> sent;
        for (const ParsedFrame& f : Received())
            if (f.Class() == CMD_WRITE && f.header.block == BLOCK_OUTPUT)
                sent.push_back({ f.Class(), f.header.block, f.header.channel,
                    f.payload.size() == image::kOutputRecordSize ? 0 : f.header.item });
        return sent;
    }
    // No output plays a role (the start and the read-back bring the processor's roles).
    static void ClearRoles()
    {
        for (std::size_t n = 0; n < 12; ++n)
            g_SystemBlock[image::sys::kRoles + n] = 0;
    }
    static void SetRole(int output, int role) { g_SystemBlock[image::sys::kRoles + output] = static_cast<BYTE>(role); }
    static CButton& Button(CVelmarView& view, int id) { return *dynamic_cast<CButton*>(view.GetDlgItem(id)); }
    static CKTV_OutData& Output(CVelmarView& view, int n) { return *view.m_pData->GetOutput(n); }
    // Distinct gains, so a copy shows whose settings an output took.
    static void DistinctGains(CVelmarView& view)
    {
        std::lock_guard lock(g_csLink); // the worker sees the gains without their stamps
        for (int n = 0; n < 10; ++n) {
            Output(view, n).SetGain(static_cast<short>(10 + 5 * n));
            Output(view, n).SetGainGroupStamp(0);
        }
    }
    static std::vector<int> Groups() { return { g_nLinkGroup.begin(), g_nLinkGroup.end() }; }

    std::deque<Answer> answers;
    int opened = 0;
    int unexpected = 0;

private:
    QTimer m_watcher;
};

TEST_F(ViewLinksTest, AJoiningOutputTakesTheHighestNumberedMembersSettings)
{
    CVelmarView& view = Synced();
    DistinctGains(view);
    std::lock_guard lock(g_csLink);
    const int queued = view.m_command.GetQueueSize();
    g_nLinkGroup[7] = 1;
    view.AssignLinkGroup(1, 4);
    EXPECT_EQ(g_nLinkGroup[4], 1);
    EXPECT_EQ(Output(view, 4).GetDeviceGain(), Output(view, 7).GetDeviceGain());
    EXPECT_EQ(view.m_command.GetQueueSize(), queued + 2) << "a whole block for each member copied";
    // Already in the group: nothing copied, nothing queued.
    Output(view, 4).SetGain(5);
    view.AssignLinkGroup(1, 4);
    EXPECT_EQ(Output(view, 4).GetDeviceGain(), 5);
    EXPECT_EQ(view.m_command.GetQueueSize(), queued + 2);
    // A group whose number no member holds: the number alone.
    g_nLinkGroup[9] = 8;
    view.AssignLinkGroup(9, 3);
    EXPECT_EQ(g_nLinkGroup[3], 9);
    EXPECT_EQ(view.m_command.GetQueueSize(), queued + 2);
    view.AssignLinkGroup(10, 3); // not a group number
    EXPECT_EQ(g_nLinkGroup[3], 9);
    view.m_pData->InitLinkGroups();
}

TEST_F(ViewLinksTest, RolePairsCoverTheTenOutputsOnly)
{
    CVelmarView& view = Start();
    ClearRoles();
    SetRole(0, 1);
    SetRole(5, 1); // a later left high wins
    SetRole(3, 7);
    SetRole(9, 22);
    g_SystemBlock[image::sys::kRoles + 10] = 23; // role bytes past the ten outputs pair nothing
    EXPECT_EQ(view.BuildRolePairs(), 1);
    EXPECT_EQ(g_JointPairs[0].active, 1);
    EXPECT_EQ(g_JointPairs[0].a, 5);
    EXPECT_EQ(g_JointPairs[0].b, 3);
    EXPECT_EQ(g_JointPairs[9].active, 0);
    EXPECT_EQ(g_JointPairs[9].a, 9);
    g_SystemBlock[image::sys::kRoles + 10] = 0;
}

TEST_F(ViewLinksTest, JointTuningLinksThePairsInTheChosenDirection)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> roles; // output, role
        Answer answer;
        const char* message; // empty: none
        bool checked;
        std::vector<int> groups;
        int takerOf0; // the source of the pair of outputs 0 and 1; -1: no copy
    } rows[] = {
        { "only left roles", { { 0, 1 }, { 1, 2 } }, { true, 0 }, "无通道可以联调", false,
            { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, -1 },
        { "cancelled", { { 0, 1 }, { 1, 7 } }, { false, 0 }, "", false, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, -1 },
        { "left to right", { { 0, 1 }, { 1, 7 }, { 2, 22 }, { 3, 23 } }, { true, 0 }, "", true,
            { 0, 0, 2, 2, 4, 5, 6, 7, 8, 9 }, 0 },
        { "right to left", { { 0, 1 }, { 1, 7 }, { 2, 22 }, { 3, 23 } }, { true, 1 }, "", true,
            { 1, 1, 3, 3, 4, 5, 6, 7, 8, 9 }, 1 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        CVelmarView& view = Synced();
        DistinctGains(view);
        for (const auto& [output, role] : row.roles)
            SetRole(output, role);
        const std::size_t boxes = m_services.Boxes().size();
        answers.push_back(row.answer);
        view.SendMessage(WM_COMMAND, MAKEWPARAM(2247, BN_CLICKED), 0);
        EXPECT_EQ(opened, 1);
        opened = 0;
        if (*row.message != '\0') {
            ASSERT_EQ(m_services.Boxes().size(), boxes + 1);
            EXPECT_EQ(m_services.Boxes().back().text, row.message);
        } else {
            EXPECT_EQ(m_services.Boxes().size(), boxes);
        }
        EXPECT_EQ(Button(view, 2247).GetCheck(), row.checked ? 1 : 0);
        EXPECT_EQ(Groups(), row.groups);
        if (row.takerOf0 >= 0) {
            // Both hold the source's gain: output 0's (10) or output 1's (15).
            EXPECT_EQ(Output(view, 0).GetDeviceGain(), row.takerOf0 == 0 ? 10 : 15);
            EXPECT_EQ(Output(view, 1).GetDeviceGain(), row.takerOf0 == 0 ? 10 : 15);
        }
    }
    EXPECT_EQ(unexpected, 0);
}

TEST_F(ViewLinksTest, SwitchingJointTuningOffUngroupsEveryOutput)
{
    CVelmarView& view = Synced();
    SetRole(0, 1);
    SetRole(1, 7);
    answers.push_back({ true, 0 });
    view.OnJointTuning();
    ASSERT_EQ(Button(view, 2247).GetCheck(), 1);
    answers.push_back({ true, 0 });
    view.OnLink56();
    ASSERT_EQ(g_nLinkGroup[5], 4);
    view.OnJointTuning();
    EXPECT_EQ(Button(view, 2247).GetCheck(), 0);
    EXPECT_EQ(Groups(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    for (const JointPair& pair : g_JointPairs)
        EXPECT_EQ(pair.active, 0);
    // While "linkall" is checked, joint tuning and the pair buttons do nothing.
    view.m_btnLinkAll.SetCheck(TRUE);
    view.OnJointTuning();
    view.OnLink34();
    view.OnLink56();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Button(view, 2247).GetCheck(), 0);
    view.m_btnLinkAll.SetCheck(FALSE);
    EXPECT_EQ(unexpected, 0);
}

TEST_F(ViewLinksTest, Link34BracketsItsCopyWithSilencingAndLink56DoesNot)
{
    CVelmarView& view = Synced();
    DistinctGains(view);
    answers.push_back({ true, 0 });
    view.OnLink34();
    EXPECT_EQ(Button(view, 2248).GetCheck(), 1);
    EXPECT_EQ(g_nLinkGroup[3], 2);
    EXPECT_EQ(Output(view, 3).GetDeviceGain(), Output(view, 2).GetDeviceGain());
    ASSERT_TRUE(Run([&] { return Writes().size() >= 4 && QueueSize() == 0; }));
    EXPECT_EQ(Writes(), (std::vector<Sent> { Gain(2), Block(3), Gain(2), Gain(3) }));

    emulator.ClearReceived();
    answers.push_back({ true, 1 });
    view.OnLink56();
    EXPECT_EQ(g_nLinkGroup[4], 5);
    EXPECT_EQ(Output(view, 4).GetDeviceGain(), 35);
    ASSERT_TRUE(Run([&] { return !Writes().empty() && QueueSize() == 0; }));
    EXPECT_EQ(Writes(), (std::vector<Sent> { Block(4) }));

    // Off: the pair's own groups again.
    view.OnLink34();
    EXPECT_EQ(Button(view, 2248).GetCheck(), 0);
    EXPECT_EQ(g_nLinkGroup[3], 3);
    EXPECT_EQ(unexpected, 0);
}

TEST_F(ViewLinksTest, LinkAllQueuesTheSixBlocksInOneHoldOfTheLock)
{
    CVelmarView& view = Synced();
    DistinctGains(view);
    g_bBatchBusy = 0;
    answers.push_back({ true, 2 });
    {
        // The worker waits on the lock with a change pending while the operation runs.
        std::unique_lock lock(g_csLink);
        Output(view, 8).SetGainGroupStamp(1);
        driver.Start();
        ASSERT_TRUE(::RunUntil([] { return g_csLink.Waiters() > 0; }, 5000));
        view.OnLinkAll();
        EXPECT_EQ(g_bBatchBusy.load(), 1);
        EXPECT_TRUE(g_pProgressDlg != nullptr && g_pProgressDlg->IsWindowVisible());
    }
    for (int id : { 2250, 2247, 2248, 2249 })
        EXPECT_EQ(Button(view, id).GetCheck(), 1) << id;
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(g_nLinkGroup[n], 2) << n;
        EXPECT_EQ(Output(view, n).GetDeviceGain(), 20) << n;
    }
    std::vector<Sent> expected;
    for (int n = 0; n < 6; ++n)
        expected.push_back(Gain(n));
    for (int n = 0; n < 6; ++n)
        expected.push_back(Block(n));
    for (int n = 0; n < 6; ++n)
        expected.push_back(Gain(n));
    expected.push_back(Gain(8)); // the worker's own change, after the whole operation
    ASSERT_TRUE(Run([&] { return Writes().size() >= expected.size() && QueueSize() == 0; }));
    EXPECT_EQ(Writes(), expected);
    // The last block ends the resend: its acceptance hides the progress window.
    ASSERT_TRUE(Run([] { return g_bBatchBusy.load() == 0; }));
    EXPECT_EQ(unexpected, 0);

    view.OnLinkAll();
    EXPECT_EQ(Groups(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(Button(view, 2250).GetCheck(), 0);
}

// What the surface shows of the outputs: every strip, the crossover edits and
// the equaliser panel's band fields.
std::vector<std::string> Shown(CVelmarView& view)
{
    std::vector<std::string> shown;
    for (int n = 0; n < 10; ++n)
        shown.push_back("strip " + std::to_string(n) + ": " + view.m_editLevel[n].GetWindowText() + " "
            + std::to_string(view.m_spinLevel[n].GetPos()) + " " + std::to_string(view.m_sliderLevel[n].GetValue()));
    shown.push_back("crossover: " + view.m_editHpfFreq.GetWindowText() + " " + view.m_editLpfFreq.GetWindowText());
    for (int b = 0; b < 31; ++b)
        for (const int first : { 5200, 4500, 5000 })
            if (CWnd* field = view.OutputPanel().GetDlgItem(first + b))
                shown.push_back(
                    "band " + std::to_string(b) + " field " + std::to_string(first) + ": " + field->GetWindowText());
    return shown;
}

TEST_F(ViewLinksTest, AfterEveryLinkChangeTheStripsAndThePanelShowTheModel)
{
    // The joint-tuning button is the surface's one visible link control: each
    // row clicks it, the link dialog answered, and the groups change.
    const std::vector<int> own { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    const struct {
        const char* name;
        int selected;
        std::vector<std::pair<int, int>> roles; // output, role
        int clicks;
        std::deque<Answer> answers;
        std::vector<int> groups; // after the last click
    } rows[] = {
        { "left to right: the selected 1 takes 0's", 1, { { 0, 1 }, { 1, 7 } }, 1, { { true, 0 } },
            { 0, 0, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { "right to left: the selected 0 takes 1's", 0, { { 0, 1 }, { 1, 7 } }, 1, { { true, 1 } },
            { 1, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { "two pairs: the selected 3 takes 2's", 3, { { 0, 1 }, { 1, 7 }, { 2, 22 }, { 3, 23 } }, 1, { { true, 0 } },
            { 0, 0, 2, 2, 4, 5, 6, 7, 8, 9 } },
        { "off again: every output its own group", 1, { { 0, 1 }, { 1, 7 } }, 2, { { true, 0 } }, own },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        CVelmarView& view = Synced();
        view.SelectOutput(row.selected);
        // Every output its own levels and band 4, shown.
        DistinctGains(view);
        {
            std::lock_guard lock(g_csLink);
            for (int n = 0; n < 10; ++n) {
                Output(view, n).GetEqBand(4)->SetGainIndex(210 + 10 * n);
                Output(view, n).GetEqBand(4)->SettleDeviceFreq();
            }
        }
        view.UpdateAllControls();
        for (const auto& [output, role] : row.roles)
            SetRole(output, role);
        answers = row.answers;
        CButton& button = Button(view, 2247);
        ASSERT_TRUE(button.IsWindowVisible() && button.IsWindowEnabled());
        CRect area;
        button.GetClientRect(&area);
        const QPoint centre(area.CenterPoint().x, area.CenterPoint().y);
        std::vector<int> before;
        for (int click = 0; click < row.clicks; ++click) {
            before = Groups();
            SendMouse(&button, QEvent::MouseButtonPress, centre);
            SendMouse(&button, QEvent::MouseButtonRelease, centre);
        }
        EXPECT_TRUE(answers.empty());
        ASSERT_NE(Groups(), before) << "the click changed the links";
        ASSERT_EQ(Groups(), row.groups);
        const auto afterLink = Shown(view);
        view.UpdateAllControls(); // what the model holds, shown
        EXPECT_EQ(afterLink, Shown(view));
    }
    EXPECT_EQ(unexpected, 0);
}

TEST_F(ViewLinksTest, WithoutAProcessorTheLinksChangeTheModelAndQueueNothing)
{
    CVelmarView& view = Synced();
    view.SendMessage(WM_COMMAND, MAKEWPARAM(1413, BN_CLICKED), 0); // Connect again: the link closes
    ASSERT_EQ(view.m_bConnected, 0);
    const int queued = view.m_command.GetQueueSize(); // what the closed link left
    DistinctGains(view);
    answers.push_back({ true, 5 });
    view.OnLinkAll();
    answers.push_back({ false, 0 });
    view.OnLinkAll(); // off: no dialog
    answers.clear();
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(g_nLinkGroup[n], n);
    EXPECT_EQ(Output(view, 0).GetDeviceGain(), 35);
    view.OnLinkFrontPair();
    EXPECT_EQ(g_nLinkGroup[1], 0);
    EXPECT_EQ(view.m_command.GetQueueSize(), queued);
    EXPECT_EQ(opened, 1);
}

} // namespace
