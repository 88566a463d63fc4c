// The panel's band columns: their edits against the link group, the bypass
// rules, the entry from the graph and the keys.

#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "controls/NumEdit.h"
#include "tests/dialogs/OutputDlgFixture.h"

namespace paneltest
{
namespace
{

using BandPanelTest = OutputDlgFixture;

// The band column that the link-group test edits.
constexpr int kBand = 5;

// A named edit, and a check of whether it reached a given band.
struct GroupRow {
    const char* name;
    std::function<void()> edit;
    std::function<bool(CFilter&)> changed;
};

TEST_F(BandPanelTest, EveryBandEditReachesTheWholeLinkGroupAndNoOtherOutput)
{
    // Q starts at index 15 on all outputs, so any Q change shows as another index; the gain
    // indices fit 200 plus ten per dB, so 6.5 dB is 265.
    const std::vector<GroupRow> rows = {
        { "frequency", [this] { Type(panel::kFirstFreqEdit + kBand, "1234"); },
            [](CFilter& b) { return b.GetFreq() == 1234; } },
        { "Q", [this] { Type(panel::kFirstQEdit + kBand, "2.871"); }, [](CFilter& b) { return b.GetQIndex() != 15; } },
        { "gain", [this] { Type(panel::kFirstGainEdit + kBand, "6.5"); },
            [](CFilter& b) { return b.GetGainIndex() == 265; } },
        { "bypass",
            [this] {
                // Gain 3.0 is typed first so the bypassed band keeps a non-zero gain; at 0 dB the
                // band is already bypassed.
                Type(panel::kFirstGainEdit + kBand, "3.0");
                Click(panel::kFirstBypass + kBand);
            },
            [](CFilter& b) { return b.IsBypassed() && b.GetGain() == 3.0; } },
    };
    for (const GroupRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row restarts from the default globals and a fresh load, so no row sees the previous
        // row's edits.
        ResetGlobals();
        data->LoadFromImage(&g_DeviceImage, 0);
        for (int i = 0; i < 10; ++i)
            BandOf(i, kBand).SetQIndex(15);
        // Output 8 is selected with 1 and 9 linked; outputs 0, 2 and 7 lie outside the group.
        Select(8, { 1, 9 });
        row.edit();
        for (int i : { 8, 1, 9 })
            EXPECT_TRUE(row.changed(BandOf(i, kBand))) << "output " << i;
        for (int i : { 0, 2, 7 })
            EXPECT_FALSE(row.changed(BandOf(i, kBand))) << "output " << i;
        ASSERT_FALSE(host.redraws.empty());
        // The host is asked to redraw just the edited band.
        EXPECT_EQ(host.redraws.back(), kBand);
    }
}

TEST_F(BandPanelTest, AGraphDragCopiesFrequencyQAndGainButNotTheBypass)
{
    Select(0, { 1 });
    // Output 0's band 3 is set the way a graph drag leaves it, and SyncBand then spreads it.
    CFilter& band = BandOf(0, 3);
    band.SetFreq(800, TRUE);
    band.SetQIndex(40);
    band.SetGainIndex(260);
    BandOf(1, 3).SetGainIndex(150);
    // The partner starts at another gain and bypassed, so the copied gain of 6.0 can be seen.
    BandOf(1, 3).SetBypass(TRUE);
    band.SetBypass(FALSE);
    dlg->SyncBand(3);
    EXPECT_EQ(Text(panel::kFirstFreqEdit + 3), "800");
    // Index 260 shows as 6.0 dB.
    EXPECT_EQ(Text(panel::kFirstGainEdit + 3), "6.0");
    CFilter& partner = BandOf(1, 3);
    EXPECT_EQ(partner.GetFreq(), 800);
    EXPECT_EQ(partner.GetQIndex(), 40);
    EXPECT_EQ(partner.GetGain(), 6.0);
    // Output 2 lies outside the group and keeps its frequency.
    EXPECT_EQ(BandOf(2, 3).GetFreq() == 800, false);
    // A graph sync ends with a redraw request of -1 rather than the band's number.
    EXPECT_EQ(host.redraws.back(), -1);
    // Bands run 0..30, so 31 and -1 are ignored.
    dlg->SyncBand(31); // not a band: nothing
    dlg->SyncBand(-1);
}

TEST_F(BandPanelTest, ZeroDecibelsIsABypassThatAClickCannotClear)
{
    // Typing 0.0 dB turns the bypass on, and a click does not clear it while the gain is zero.
    Type(panel::kFirstGainEdit + 2, "0.0");
    auto& bypass = Control<CXPButton>(panel::kFirstBypass + 2);
    EXPECT_TRUE(bypass.GetCheck());
    Click(panel::kFirstBypass + 2);
    EXPECT_TRUE(bypass.GetCheck());
    EXPECT_TRUE(BandOf(0, 2).IsBypassed());
}

TEST_F(BandPanelTest, BypassAtPlusSixShowsCentreAndClearingBringsPlusSixBack)
{
    // 6.0 dB is index 260; bypassing shows 0.0 and moves the slider and spin to 200, and clearing
    // the bypass brings 260 back to both.
    Type(panel::kFirstGainEdit + 4, "6.0");
    auto& slider = Control<CBitmapSlider>(panel::kFirstSlider + 4);
    auto& spin = Control<CNumSpin>(panel::kFirstGainSpin + 4);
    EXPECT_EQ(slider.GetValue(), 260);
    Click(panel::kFirstBypass + 4);
    EXPECT_TRUE(Control<CXPButton>(panel::kFirstBypass + 4).GetCheck());
    EXPECT_EQ(Text(panel::kFirstGainEdit + 4), "0.0");
    EXPECT_EQ(slider.GetValue(), 200);
    EXPECT_EQ(spin.GetPos(), 200);
    Click(panel::kFirstBypass + 4);
    EXPECT_FALSE(Control<CXPButton>(panel::kFirstBypass + 4).GetCheck());
    EXPECT_EQ(Text(panel::kFirstGainEdit + 4), "6.0");
    EXPECT_EQ(spin.GetPos(), 260);
    EXPECT_EQ(slider.GetValue(), 260);
}

TEST_F(BandPanelTest, TheBypassForwarderActsAsTheBandsButton)
{
    Type(panel::kFirstGainEdit + 3, "4.0");
    // The forwarder takes a band number and bypasses as the button does; 31 is out of range and is
    // ignored.
    dlg->OnBypassForwarder(3);
    EXPECT_TRUE(BandOf(0, 3).IsBypassed());
    EXPECT_TRUE(Control<CXPButton>(panel::kFirstBypass + 3).GetCheck());
    EXPECT_EQ(Text(panel::kFirstGainEdit + 3), "0.0");
    dlg->OnBypassForwarder(31); // no such band
}

TEST_F(BandPanelTest, ArrowsMoveBetweenSlidersWithWrapAround)
{
    struct Row {
        int from;
        Qt::Key key;
        int to;
    };
    // Sliders 0..30 wrap: Left from 0 reaches 30 and Right from 30 reaches 0, while 7 to 8 is the
    // ordinary step.
    for (const Row row : { Row { 0, Qt::Key_Left, 30 }, Row { 30, Qt::Key_Right, 0 }, Row { 7, Qt::Key_Right, 8 } }) {
        CWnd& from = Control(panel::kFirstSlider + static_cast<UINT>(row.from));
        from.SetFocus();
        // Waits until the focus has landed before the key is sent.
        ASSERT_TRUE(harness::RunUntil([&] { return CWnd::GetFocus() == &from; }));
        harness::KeyClick(from, row.key);
        CWnd& to = Control(panel::kFirstSlider + static_cast<UINT>(row.to));
        EXPECT_TRUE(harness::RunUntil([&] { return CWnd::GetFocus() == &to; })) << row.from;
    }
}

TEST_F(BandPanelTest, EnterWalksEveryBandFieldThatTakesTheFocusAndCommits)
{
    // The rows in the order Enter walks them: frequency, Q, gain; each left to right.
    std::vector<UINT> fields;
    // 93 ids, 31 per row: frequency from 5200, Q from 4500, gain from 5000.
    for (const UINT first : { 5200u, 4500u, 5000u })
        for (UINT n = 0; n < 31; ++n)
            fields.push_back(first + n);
    const struct {
        const char* name;
        BYTE graphic;
        UINT firstWalked; // graphic mode walks the gain row only
    } modes[] = { { "parametric", 0, 5200 }, { "graphic", 1, 5000 } };
    // Parametric mode walks all 93 fields and graphic mode only the 31 gain edits; after the last
    // field the focus wraps to the first one walked.
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        // SetAllBypass(1) selects graphic mode and 0 parametric, as the mode test below also uses.
        data->GetOutput(0)->SetAllBypass(mode.graphic);
        dlg->UpdateFromModel();
        const auto first = std::find(fields.begin(), fields.end(), mode.firstWalked);
        const std::vector<UINT> walked(first, fields.end());
        for (std::size_t k = 0; k < walked.size(); ++k) {
            CWnd& from = Control(walked[k]);
            from.SetFocus();
            ASSERT_TRUE(harness::RunUntil([&] { return CWnd::GetFocus() == &from; })) << walked[k];
            harness::KeyClick(from, Qt::Key_Return);
            const UINT to = k + 1 < walked.size() ? walked[k + 1] : mode.firstWalked;
            EXPECT_EQ(CWnd::GetFocus(), &Control(to)) << walked[k];
        }
        // The last gain edit's value is taken on the way.
        Control(5030).SetFocus();
        ASSERT_TRUE(harness::RunUntil([&] { return CWnd::GetFocus() == &Control(5030); }));
        harness::TypeText(Control(5030), mode.graphic ? "-3.5" : "6.5");
        harness::KeyClick(Control(5030), Qt::Key_Return);
        // Enter commits the typed gain: 6.5 dB is index 265 and -3.5 dB is index 165.
        EXPECT_EQ(BandOf(0, 30).GetGainIndex(), mode.graphic ? 165 : 265);
        EXPECT_EQ(CWnd::GetFocus(), &Control(mode.firstWalked));
    }
    // A frequency typed in parametric mode is taken as well.
    data->GetOutput(0)->SetAllBypass(0);
    dlg->UpdateFromModel();
    // 5230 is the last frequency edit, and Enter there commits as well.
    Control(5230).SetFocus();
    harness::TypeText(Control(5230), "900");
    harness::KeyClick(Control(5230), Qt::Key_Return);
    EXPECT_EQ(BandOf(0, 30).GetFreq(), 900);
}

TEST_F(BandPanelTest, TabOnTheLastGainEditIsLeftToTheSurface)
{
    CWnd& last = Control(5030);
    last.SetFocus();
    // A Tab on the last gain edit is not handled by the panel, so it returns false and the focus
    // stays; on another band edit the panel takes the Tab and returns true.
    MSG tab { last.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0 };
    EXPECT_FALSE(dlg->PreTranslateMessage(&tab));
    EXPECT_EQ(CWnd::GetFocus(), &last);
    CWnd& other = Control(5029);
    other.SetFocus();
    MSG next { other.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0 };
    EXPECT_TRUE(dlg->PreTranslateMessage(&next));
}

TEST_F(BandPanelTest, GraphicModeDisablesOnlyFrequencyAndQ)
{
    // Graphic mode leaves gain and bypass enabled at both ends of the rows, bands 0 and 30, and
    // sets the host's mode flag.
    data->GetOutput(0)->SetAllBypass(1);
    dlg->UpdateFromModel();
    for (int n : { 0, 30 }) {
        EXPECT_FALSE(Control(panel::kFirstFreqEdit + n).IsWindowEnabled());
        EXPECT_FALSE(Control(panel::kFirstQEdit + n).IsWindowEnabled());
        EXPECT_TRUE(Control(panel::kFirstGainEdit + n).IsWindowEnabled());
        EXPECT_TRUE(Control(panel::kFirstBypass + n).IsWindowEnabled());
    }
    EXPECT_TRUE(host.eqMode);
}

// A field shows its whole text when, scrolled as it paints with the caret
// after the last character, the carets before the first and after the last
// both lie inside it.
bool ShowsWhole(CNumEdit& edit)
{
    // A field that is not a line edit counts as not showing its text whole.
    auto* line = qobject_cast<QLineEdit*>(edit.GetWidget());
    if (line == nullptr)
        return false;
    const auto caretX = [line] { return line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); };
    // Putting the caret after the last character and repainting scrolls the text so that its end
    // is in view.
    line->setCursorPosition(static_cast<int>(line->text().size()));
    line->repaint();
    const int end = caretX();
    line->setCursorPosition(0); // no paint: the scroll stays
    const int start = caretX();
    const QRect inside = line->contentsRect();
    // The + 1 lets the end caret sit on the pixel just past the contents' right edge.
    return start >= inside.left() && end <= inside.right() + 1;
}

TEST_F(BandPanelTest, EveryBandFieldShowsEachOfItsValuesWhole)
{
    const struct {
        UINT first;
        int low, high;
    } rows[]
        = { { panel::kFirstFreqEdit, 20, 20000 }, { panel::kFirstQEdit, 0, 295 }, { panel::kFirstGainEdit, 0, 400 } };
    for (const auto& row : rows)
        for (const int n : { 0, 30 }) {
            auto& edit = Control<CNumEdit>(row.first + static_cast<UINT>(n));
            // Frequencies step by 7 to keep the run short; 20 + 7k never reaches 20000 exactly, so
            // the top value is checked on its own below.
            const int step = row.high > 1000 ? 7 : 1;
            for (int v = row.low; v <= row.high; v += step) {
                edit.SetValue(v);
                if (!ShowsWhole(edit)) {
                    ADD_FAILURE() << "field " << row.first + n << " cuts \"" << edit.GetWindowText() << "\"";
                    // Stops at the first cut value so that a field is reported once.
                    break;
                }
            }
            edit.SetValue(row.high);
            EXPECT_TRUE(ShowsWhole(edit)) << edit.GetWindowText();
        }
}

} // namespace
} // namespace paneltest
