// The surface's crossover panel, the graph's drags that the view carries to
// the link group and the pair partner, the hidden band editor, the resets
// without a link and the selectors' bytes.

#include <functional>

#include "SurfaceFixture.h"
#include "app/AppGlobals.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "protocol/LinkGlobals.h"
#include "res/MessageIds.h"

namespace
{

// The graph's change notice carries this value plus the output number as its lParam.
constexpr int kOutputKey = 768;

// Saves the link groups and the system block before the base SetUp and restores them after the
// base TearDown; it also clears the joint pairs, the sync flag and the language.
class SurfaceCrossoverTest : public SurfaceFixture
{
protected:
    void SetUp() override
    {
        // Captured before the base SetUp runs, so the restore puts back what was there before this
        // fixture.
        m_groups = g_nLinkGroup;
        m_system = g_SystemBlock;
        SurfaceFixture::SetUp();
        // Each test starts unsynced; the group edit test sets the flag itself before it checks the
        // pending marks.
        g_bLinkSynced = 0;
    }
    void TearDown() override
    {
        SurfaceFixture::TearDown();
        g_nLinkGroup = m_groups;
        g_SystemBlock = m_system;
        g_JointPairs = {};
        g_bLinkSynced = 0;
        g_bChineseUI = 0;
    }
    CKTV_OutData& Output(int n) { return *view->m_pData->GetOutput(n); }
    // Outputs 2, 4 and 9 form one group; the others stay alone.
    static void LinkTwoFourNine()
    {
        // Every output is first its own group, by its own index; then outputs 4 and 9 take group
        // 2.
        for (int i = 0; i < 10; ++i)
            g_nLinkGroup[static_cast<std::size_t>(i)] = i;
        g_nLinkGroup[4] = 2;
        g_nLinkGroup[9] = 2;
    }
    // Sets the list and then sends the selection notice the list would send, carrying the list's
    // id and the index.
    void Choose(CComBoxBtn& list, UINT listId, int index)
    {
        list.SetCurSel(index);
        view->SendMessage(WM_COMBOBTN_SELCHANGE, listId, index);
    }
    // Types text into a crossover edit and moves the focus away, which commits it.
    void TypeInto(CNumEdit& edit, const char* text)
    {
        // The crossover edits commit when the focus leaves, so the focus moves to the view
        // afterwards.
        Focus(edit);
        Retype(edit, QString::fromUtf8(text));
        Focus(*view);
    }
    // A press on p, a move to q and the release, on the response graph; then
    // the events run until the view has handled what the graph posted.
    bool Drag(CPoint p, CPoint q)
    {
        // The two moves to p come first: the first leaves whatever handle was hovered, the second
        // hovers the one at p, and only then does the press grab it.
        CWnd& graph = view->m_graph;
        // The first move leaves the handle hovered before, the second finds this one.
        SendMouse(&graph, QEvent::MouseMove, QPoint(p.x, p.y));
        SendMouse(&graph, QEvent::MouseMove, QPoint(p.x, p.y));
        SendMouse(&graph, QEvent::MouseButtonPress, QPoint(p.x, p.y));
        SendMouse(&graph, QEvent::MouseMove, QPoint(q.x, q.y));
        SendMouse(&graph, QEvent::MouseButtonRelease, QPoint(q.x, q.y));
        // Posted after the graph's notice, so handled after it.
        view->commands.clear();
        view->PostMessage(WM_COMMAND, kMarkerCommand);
        // False when the marker is not handled within RunUntil's allowance.
        return RunUntil([&] { return !view->commands.empty() && view->commands.back().first == kMarkerCommand; });
    }
    // A command id posted only as a marker for the wait.
    static constexpr int kMarkerCommand = 0xFFF0;

private:
    // The saved copies of the global group table and system block.
    std::array<int, kLinkGroupCount> m_groups {};
    std::array<BYTE, image::kSystemBlockSize> m_system {};
};

TEST_F(SurfaceCrossoverTest, TheSurfacesCrossoverEditsReachTheWholeGroupAndNoOtherOutput)
{
    // Output 4 is selected inside the group 2, 4, 9; output 3 stays alone and serves as the
    // control.
    LinkTwoFourNine();
    view->SelectOutput(4);
    // With the link synced, each edit must leave the group's outputs marked pending.
    g_bLinkSynced = 1;
    using Value = std::function<int(CKTV_OutData&)>;
    const Value hpfFreq = [](CKTV_OutData& o) { return o.GetHighPass()->GetFreq(); };
    const Value lpfFreq = [](CKTV_OutData& o) { return o.GetLowPass()->GetFreq(); };
    const struct {
        const char* name;
        std::function<void()> edit;
        Value value;
        // A negative expected value means the result of the drag, read from output 4 afterwards,
        // because the frequency a drag reaches depends on the graph.
        int expected;
    } rows[] = {
        { "high-pass family", [&] { Choose(view->m_cbHpfType, 5514, 0); },
            [](CKTV_OutData& o) { return o.GetHighPass()->GetFamily(); }, 0 },
        { "high-pass slope", [&] { Choose(view->m_cbHpfSlope, 5515, 5); },
            [](CKTV_OutData& o) { return o.GetHighPass()->GetSlope(); }, 5 },
        { "high-pass frequency", [&] { TypeInto(view->m_editHpfFreq, "120"); }, hpfFreq, 120 },
        { "low-pass family", [&] { Choose(view->m_cbLpfType, 5516, 1); },
            [](CKTV_OutData& o) { return o.GetLowPass()->GetFamily(); }, 1 },
        { "low-pass slope off", [&] { Choose(view->m_cbLpfSlope, 5517, 8); },
            [](CKTV_OutData& o) { return o.GetLowPass()->GetSlope(); }, 8 },
        { "low-pass frequency", [&] { TypeInto(view->m_editLpfFreq, "8000"); }, lpfFreq, 8000 },
        { "high-pass handle dragged",
            [&] {
                const CRect r = Output(4).GetHighPass()->GetHandleRect();
                ASSERT_TRUE(Drag(r.CenterPoint(), r.CenterPoint() + CPoint(60, 0)));
            },
            hpfFreq, -1 },
        { "low-pass handle dragged",
            [&] {
                const CRect r = Output(4).GetLowPass()->GetHandleRect();
                ASSERT_TRUE(Drag(r.CenterPoint(), r.CenterPoint() - CPoint(60, 0)));
            },
            lpfFreq, -1 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < 10; ++i) {
            // Run for every output at each row's start, so each row's checks begin from settled
            // filters.
            Output(i).GetHighPass()->SettleDeviceFreq();
            Output(i).GetLowPass()->SettleDeviceFreq();
        }
        const int outside = row.value(Output(3));
        const int before = row.value(Output(4));
        row.edit();
        const int expected = row.expected >= 0 ? row.expected : row.value(Output(4));
        // If the edit had not changed output 4, the group checks would pass without showing
        // anything.
        EXPECT_NE(expected, before) << "the edit changed the selected output";
        for (const int i : { 2, 4, 9 }) {
            EXPECT_EQ(row.value(Output(i)), expected) << i;
            EXPECT_TRUE(Output(i).GetHighPass()->IsPending() || Output(i).GetLowPass()->IsPending()) << i;
        }
        EXPECT_EQ(row.value(Output(3)), outside);
        // The output outside the group keeps both its value and its unmarked state.
        EXPECT_FALSE(Output(3).GetHighPass()->IsPending() || Output(3).GetLowPass()->IsPending());
    }
    // A dragged handle's frequency shows in its edit.
    EXPECT_EQ(view->m_spinHpfFreq.GetPos(), Output(4).GetHighPass()->GetFreq());
    // After the drags, both spins show output 4's current frequencies.
    EXPECT_EQ(view->m_spinLpfFreq.GetPos(), Output(4).GetLowPass()->GetFreq());
}

TEST_F(SurfaceCrossoverTest, ADraggedBandGoesToThePairPartnerOnlyWhileItsPairButtonIsChecked)
{
    constexpr int band = 15; // 1000 Hz
    const struct {
        const char* name;
        int selected;
        bool front, rear;
        // The front pair joins outputs 0 and 1 and the rear pair joins 2 and 3; any other output
        // has no partner, whichever buttons are checked.
        int partner; // -1: none
    } rows[] = {
        { "front pair from 0", 0, true, false, 1 },
        { "front pair from 1", 1, true, false, 0 },
        { "rear pair from 3", 3, false, true, 2 },
        { "output 2 with only the front pair", 2, true, false, -1 },
        { "output 4 with both pairs", 4, true, true, -1 },
        { "output 0 without a pair", 0, false, false, -1 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < 10; ++i)
            Output(i).GetEqBand(band)->ResetBand(1000);
        view->m_btnFrontPair.SetCheck(row.front ? TRUE : FALSE);
        view->m_btnRearPair.SetCheck(row.rear ? TRUE : FALSE);
        view->SelectOutput(row.selected);
        CFilter& dragged = *Output(row.selected).GetEqBand(band);
        // A Q index set only on the dragged band, so a partner showing 40 proves the Q was copied.
        dragged.SetQIndex(40);
        const CRect r = dragged.GetHandleRect();
        // The drag moves right and up; the two asserts confirm it changed both the frequency and
        // the gain.
        ASSERT_TRUE(Drag(r.CenterPoint(), r.CenterPoint() + CPoint(25, -30)));
        ASSERT_NE(dragged.GetFreq(), 1000);
        ASSERT_NE(dragged.GetGainIndex(), 200);
        for (int i = 0; i < 10; ++i) {
            if (i == row.selected)
                continue;
            const CFilter& other = *Output(i).GetEqBand(band);
            if (i == row.partner) {
                EXPECT_EQ(other.GetFreq(), dragged.GetFreq());
                EXPECT_EQ(other.GetQIndex(), dragged.GetQIndex());
                EXPECT_EQ(other.GetGainIndex(), dragged.GetGainIndex());
            } else {
                // Outputs that are not the partner keep 1000 Hz and gain index 200.
                EXPECT_EQ(other.GetFreq(), 1000) << i;
                EXPECT_EQ(other.GetGainIndex(), 200) << i;
            }
        }
    }
    // The pair buttons are cleared for the tests that follow.
    view->m_btnFrontPair.SetCheck(FALSE);
    view->m_btnRearPair.SetCheck(FALSE);
}

TEST_F(SurfaceCrossoverTest, ABandwidthDragOfABypassedBandLeavesTheStoredGainOfItsPartners)
{
    constexpr int band = 4; // 50 Hz
    const struct {
        const char* name;
        bool grouped, frontPair;
    } rows[] = {
        { "linked: the panel's copy", true, false },
        { "front pair: the view's copy", false, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < 10; ++i)
            g_nLinkGroup[static_cast<std::size_t>(i)] = i;
        // In the grouped row output 1 joins output 0's group; in the other row only the front pair
        // ties them.
        if (row.grouped)
            g_nLinkGroup[1] = 0;
        view->m_btnFrontPair.SetCheck(row.frontPair ? TRUE : FALSE);
        for (const int n : { 0, 1 }) {
            CFilter& b = *Output(n).GetEqBand(band);
            b.ResetBand(50);
            b.SetQIndex(40);
            b.SetGainIndex(260); // +6 dB
            // Both bands are bypassed while they hold a gain of 260.
            b.SetBypass(TRUE);
            ASSERT_TRUE(b.IsBypassed());
        }
        view->SelectOutput(0);
        CFilter& dragged = *Output(0).GetEqBand(band);
        // Over the band's handle, then over its right bandwidth edge, and the edge dragged outwards.
        const CPoint handle = dragged.GetHandleRect().CenterPoint();
        const CPoint edge = dragged.GetRightEdgeRect().CenterPoint();
        CWnd& graph = view->m_graph;
        // Hovers the handle first, then the right bandwidth edge, so the press takes the edge and
        // not the handle.
        SendMouse(&graph, QEvent::MouseMove, QPoint(handle.x, handle.y));
        SendMouse(&graph, QEvent::MouseMove, QPoint(edge.x, edge.y));
        SendMouse(&graph, QEvent::MouseButtonPress, QPoint(edge.x, edge.y));
        SendMouse(&graph, QEvent::MouseMove, QPoint(edge.x + 20, edge.y));
        SendMouse(&graph, QEvent::MouseButtonRelease, QPoint(edge.x + 20, edge.y));
        // The same marker wait as in Drag.
        view->commands.clear();
        view->PostMessage(WM_COMMAND, kMarkerCommand);
        ASSERT_TRUE(RunUntil([&] { return !view->commands.empty() && view->commands.back().first == kMarkerCommand; }));
        ASSERT_NE(dragged.GetQIndex(), 40) << "the edge was dragged";
        CFilter& partner = *Output(1).GetEqBand(band);
        EXPECT_EQ(partner.GetQIndex(), dragged.GetQIndex()) << "the bandwidth reached the partner";
        // The bypass is lifted on both bands; each must bring back the stored 260, because the
        // drag copied only the bandwidth.
        for (CFilter* b : { &dragged, &partner })
            b->SetBypass(FALSE);
        EXPECT_EQ(dragged.GetGainIndex(), 260);
        EXPECT_EQ(partner.GetGainIndex(), 260);
    }
    view->m_btnFrontPair.SetCheck(FALSE);
}

TEST_F(SurfaceCrossoverTest, ANoticeOfAnotherOutputOrItemIsIgnored)
{
    // A notice counts only for item 31 of the selected output 4: the one for output 2 and the one
    // for item 33 copy nothing to group member 2.
    LinkTwoFourNine();
    view->SelectOutput(4);
    Output(4).GetHighPass()->SetFreq(300, TRUE);
    view->SendMessage(WM_GRAPH_ITEM_CHANGED, 31, kOutputKey + 2);
    view->SendMessage(WM_GRAPH_ITEM_CHANGED, 33, kOutputKey + 4);
    EXPECT_NE(Output(2).GetHighPass()->GetFreq(), 300);
    view->SendMessage(WM_GRAPH_ITEM_CHANGED, 31, kOutputKey + 4);
    EXPECT_EQ(Output(2).GetHighPass()->GetFreq(), 300);
    // The accepted notice also updates the high-pass edit, with the unit added.
    EXPECT_EQ(view->m_editHpfFreq.GetWindowText(), "300Hz");
}

TEST_F(SurfaceCrossoverTest, AFrequencyCrossingTheOtherFilterBecomesItsValueAndShowsInTheEdit)
{
    const struct {
        const char* name;
        int output;
        int hpf, lpf; // before
        CNumEdit CVelmarView::*edit;
        const char* typed;
        int expectedHpf, expectedLpf;
        // A typed frequency past the other filter is cut to that filter's value: with the
        // high-pass at 100 and the low-pass at 1000, typing 5000 gives 1000; with the low-pass at
        // 60, typing 150 gives 60.
        const char* shown;
    } rows[] = {
        { "high-pass above the low-pass", 2, 100, 1000, &CVelmarView::m_editHpfFreq, "5000", 1000, 1000, "1000Hz" },
        { "low-pass below the high-pass", 2, 300, 8000, &CVelmarView::m_editLpfFreq, "50", 300, 300, "300Hz" },
        { "high-pass within", 2, 100, 8000, &CVelmarView::m_editHpfFreq, "150", 150, 8000, "150Hz" },
        { "output 5 takes 150 Hz like any other", 5, 40, 20000, &CVelmarView::m_editHpfFreq, "150", 150, 20000,
            "150Hz" },
        { "output 5 takes 2200 Hz", 5, 40, 20000, &CVelmarView::m_editHpfFreq, "2200", 2200, 20000, "2200Hz" },
        { "output 5: still under the low-pass", 5, 40, 60, &CVelmarView::m_editHpfFreq, "150", 60, 60, "60Hz" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Output(row.output).GetHighPass()->SetFreq(row.hpf, FALSE);
        Output(row.output).GetLowPass()->SetFreq(row.lpf, FALSE);
        view->SelectOutput(row.output);
        // The member pointer chooses which of the two frequency edits gets the text.
        TypeInto(view->*row.edit, row.typed);
        EXPECT_EQ(Output(row.output).GetHighPass()->GetFreq(), row.expectedHpf);
        EXPECT_EQ(Output(row.output).GetLowPass()->GetFreq(), row.expectedLpf);
        EXPECT_EQ((view->*row.edit).GetWindowText(), row.shown);
    }
}

TEST_F(SurfaceCrossoverTest, TheSlopeListsHoldNineSlopesTheLastOffAndAFamilyChangeReselectsTheStoredSlope)
{
    // Slope 3 is stored, so the list shows "24dB/Oct"; index 0 is "6dB/Oct" and index 8, the last
    // of nine, is "OFF".
    Output(6).GetHighPass()->SetSlope(3, FALSE);
    view->SelectOutput(6);
    ASSERT_EQ(view->m_cbHpfSlope.GetCount(), 9);
    ASSERT_EQ(view->m_cbLpfSlope.GetCount(), 9);
    EXPECT_EQ(view->m_cbHpfSlope.GetWindowText(), "24dB/Oct");
    view->m_cbHpfSlope.SetCurSel(0);
    EXPECT_EQ(view->m_cbHpfSlope.GetWindowText(), "6dB/Oct");
    view->m_cbHpfSlope.SetCurSel(8);
    EXPECT_EQ(view->m_cbHpfSlope.GetWindowText(), "OFF");
    // The family handler refreshes the panel: the list shows the slope the output holds.
    Choose(view->m_cbHpfType, 5514, 1);
    EXPECT_EQ(Output(6).GetHighPass()->GetFamily(), 1);
    EXPECT_EQ(view->m_cbHpfSlope.GetCurSel(), 3);
    g_bChineseUI = 1;
    // After the refresh in Chinese, the last entry shows its Chinese text.
    view->RefreshCrossoverPanel();
    view->m_cbLpfSlope.SetCurSel(8);
    EXPECT_EQ(view->m_cbLpfSlope.GetWindowText(), "关闭");
}

TEST_F(SurfaceCrossoverTest, TheHiddenBandEditorSetsTheBandAndItsBypassWhichAZeroGainKeeps)
{
    view->m_btnFrontPair.SetCheck(TRUE);
    view->SelectOutput(0);
    CFilter& band = *Output(0).GetEqBand(2);
    CFilter& partner = *Output(1).GetEqBand(2);
    // Frequency, bandwidth and gain from their spins.
    view->m_spinBand[2].SetPos(500);
    view->SendMessage(WM_COMMAND, 2352 + 2);
    view->m_spinBand[12].SetPos(30);
    view->SendMessage(WM_COMMAND, 2342 + 2);
    view->m_spinBand[22].SetPos(260);
    view->SendMessage(WM_COMMAND, 1004 + 2);
    EXPECT_EQ(band.GetFreq(), 500);
    EXPECT_EQ(band.GetQIndex(), 30);
    EXPECT_EQ(band.GetGainIndex(), 260);
    // The graph highlights the band just edited.
    EXPECT_EQ(view->m_graph.GetHighlight(), 2);
    // The partner keeps its own values even though the front pair is checked.
    EXPECT_FALSE(partner.GetFreq() == 500) << "the editor's values stay on the selected output";
    partner.SetGainIndex(240);

    const struct {
        const char* name;
        bool bypassed;
        const char* gainText;
        int spin;
    } clicks[] = { { "bypassed", true, "0.0", 200 }, { "cleared", false, "6.0", 260 } };
    // Each click toggles the bypass: bypassed, the gain edit reads "0.0" and the spin 200;
    // cleared, they return to "6.0" and 260.
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        view->SendMessage(WM_COMMAND, 2321 + 2);
        EXPECT_EQ(band.IsBypassed() != FALSE, click.bypassed);
        EXPECT_EQ(view->m_btnBandBypass[2].GetCheck() != FALSE, click.bypassed);
        EXPECT_EQ(view->GetDlgItem(1006)->GetWindowText(), click.gainText);
        EXPECT_EQ(view->m_spinBand[22].GetPos(), click.spin);
        EXPECT_EQ(partner.IsBypassed() != FALSE, click.bypassed) << "the pair partner follows";
    }
    // At 0 dB a band stays bypassed; band 3 has no gain edit.
    view->m_spinBand[23].SetPos(200);
    view->SendMessage(WM_COMMAND, 2372 + 3);
    ASSERT_TRUE(Output(0).GetEqBand(3)->IsBypassed());
    // The bypass button is checked and clicked, yet the band at 0 dB stays bypassed and the button
    // stays checked.
    view->m_btnBandBypass[3].SetCheck(TRUE);
    view->SendMessage(WM_COMMAND, 2321 + 3);
    EXPECT_TRUE(Output(0).GetEqBand(3)->IsBypassed());
    EXPECT_TRUE(view->m_btnBandBypass[3].GetCheck());
    // No spin value was refused with a message box.
    EXPECT_TRUE(m_services.Boxes().empty()) << "no spin refused a value";
    view->m_btnFrontPair.SetCheck(FALSE);
}

// A band away from flat: 2 kHz, 0.8 octave, +6 dB.
void Bend(CFilter& band)
{
    band.SetFreq(2000, FALSE);
    band.SetQIndex(75);
    band.SetGainIndex(260);
}

bool IsFlatAt(const CFilter& band, int hz)
{
    // The flat state a reset must leave: the given frequency, Q index 15, bypassed and gain index
    // 200.
    return band.GetFreq() == hz && band.GetQIndex() == 15 && band.IsBypassed() && band.GetGainIndex() == 200;
}

TEST_F(SurfaceCrossoverTest, WithoutALinkTheResetsResetTheModelQueueNothingAndKeepTheStamps)
{
    LinkTwoFourNine();
    // The joint-tuning row expects this entry to pair output 2 with output 3.
    g_JointPairs[0] = { 1, 2, 3 };
    const struct {
        const char* name;
        // 2331 resets the selected output, and its joint partner when joint tuning is on; 2228
        // resets the whole group; cancelling resets nothing.
        int button;
        bool joint;
        int answer;
        std::vector<int> reset;
    } rows[] = {
        { "2331 alone: the selected output only", 2331, false, IDOK, { 2 } },
        { "2331 with joint tuning: and its partner", 2331, true, IDOK, { 2, 3 } },
        { "2331 cancelled", 2331, true, IDCANCEL, {} },
        { "2228: the whole group", 2228, false, IDOK, { 2, 4, 9 } },
        { "2228 cancelled", 2228, false, IDCANCEL, {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view->SelectOutput(2);
        view->m_btnJointTuning.SetCheck(row.joint ? TRUE : FALSE);
        for (int i = 0; i < 10; ++i)
            for (int b = 0; b < 31; ++b)
                Bend(*Output(i).GetEqBand(b));
        g_bLinkSynced = 1; // a stamp the reset must leave
        // The sync flag is on only for this one change, which stamps output 4's band 1 as pending.
        Output(4).GetEqBand(1)->SetGainIndex(100);
        g_bLinkSynced = 0;
        const std::size_t boxes = m_services.Boxes().size();
        // The answer is queued before the command opens its confirmation box.
        m_services.AnswerMessageBox(row.answer);
        view->SendMessage(WM_COMMAND, static_cast<WPARAM>(row.button));
        ASSERT_EQ(m_services.Boxes().size(), boxes + 1);
        EXPECT_EQ(m_services.Boxes().back().text, "Whether the reset all EQ?");
        for (int i = 0; i < 10; ++i) {
            const bool reset = std::find(row.reset.begin(), row.reset.end(), i) != row.reset.end();
            // Bands 17 and 30 sample each output: flat at 1000 Hz and 20000 Hz only where the row
            // expects a reset.
            EXPECT_EQ(IsFlatAt(*Output(i).GetEqBand(17), 1000), reset) << i;
            EXPECT_EQ(IsFlatAt(*Output(i).GetEqBand(30), 20000), reset) << i;
        }
        EXPECT_TRUE(Output(4).GetEqBand(1)->IsPending()) << "a reset leaves the stamps";
        // With no link, nothing is queued and the batch flag stays 0.
        EXPECT_EQ(view->m_command.GetQueueSize(), 0);
        EXPECT_EQ(g_bBatchBusy.load(), 0);
    }
    view->m_btnJointTuning.SetCheck(FALSE);
}

TEST_F(SurfaceCrossoverTest, TheSelectorsStoreTheirByteAndThePowerOnDelayItsOwn)
{
    // The noise-gate list is built here with id 3967 and five entries, so index 3 exists.
    view->m_cbNoiseGate.CreateList(view, 3967);
    for (const char* grade : { "OFF", "Grade1", "Grade2", "Grade3", "Grade4" })
        view->m_cbNoiseGate.AddString(grade);
    const struct {
        const char* name;
        CComBoxBtn CVelmarView::*list;
        UINT listId;
        int index;
        std::size_t byte; // the system byte, or none for the delay unit
        bool unit;
    } rows[] = {
        { "input source", &CVelmarView::m_cbSource, 3965, 4, image::sys::kInputSource, false },
        { "noise gate", &CVelmarView::m_cbNoiseGate, 3967, 3, image::sys::kGrade, false },
        { "crossover mode", &CVelmarView::m_cbCrossoverMode, 3966, 2, image::sys::kModeAndMix, false },
        { "delay unit", &CVelmarView::m_cbDelayUnit, 2060, 1, 0, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy of the block taken before the choice; the expected block differs from it only in
        // the row's byte, so a change to any other byte fails the check.
        const auto system = g_SystemBlock;
        Choose(view->*row.list, row.listId, row.index);
        auto expected = system;
        if (!row.unit)
            expected[row.byte] = static_cast<BYTE>(row.index);
        if (row.listId == 3966) // the mode also rewrites the role table (the roles' own tests)
            EXPECT_EQ(g_SystemBlock[row.byte], row.index);
        else
            EXPECT_EQ(g_SystemBlock, expected);
        // No source change is left in progress after any selector.
        EXPECT_FALSE(view->IsSourceChanging());
        if (row.unit) {
            EXPECT_EQ(g_nDelayUnit, row.index);
            // The delay unit goes to its own global and checks the matching unit button instead of
            // writing a system byte.
            EXPECT_TRUE(view->m_btnUnit[row.index].GetCheck());
        }
    }
    // The delay unit is put back to 0 before the power-on delay is typed.
    view->SetDelayUnit(0);
    TypeInto(view->m_editPowerOn, "17");
    // The typed 17 is stored directly in its system byte, and nothing is queued for the link.
    EXPECT_EQ(g_SystemBlock[image::sys::kPowerOnDelay], 17);
    EXPECT_EQ(view->m_command.GetQueueSize(), 0);
}

} // namespace
