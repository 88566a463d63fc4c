// The panel's All ByPass toggle, the PEQ/GEQ switch, the reset, the stamp of
// every gain group and the language.

#include "tests/dialogs/OutputDlgFixture.h"

namespace paneltest
{
namespace
{

using ModesPanelTest = OutputDlgFixture;

// Band 1 is moved off 0 dB so that all-bypass starts off (checked at 339) and can be switched on.
TEST_F(ModesPanelTest, AllBypassResendsTheGroupUnderOneHoldOfTheLock)
{
    BandOf(2, 1).SetGainIndex(230);
    Select(2, { 7 });
    ASSERT_FALSE(host.allBypass);
    dlg->CallAllBypass();
    // Silence everything, silence the group, resend outputs 2 and 7, then unsilence in reverse
    // order. No " unlocked" suffix means every call ran while this thread held g_csLink.
    const std::vector<std::string> expected = { "all 1", "group 2 1", "resend 2", "resend 7", "group 2 0", "all 0" };
    EXPECT_EQ(host.calls, expected);
    EXPECT_TRUE(host.allBypass);
    EXPECT_TRUE(dlg->GetAllBypassed());
    // Sampled bands of the group's outputs are forced off, while output 3, outside the group, is
    // not.
    for (int n : { 0, 15, 30 }) {
        EXPECT_TRUE(BandOf(2, n).IsForcedOff());
        EXPECT_TRUE(BandOf(7, n).IsForcedOff()) << "the group follows";
        EXPECT_FALSE(BandOf(3, n).IsForcedOff());
    }
}

TEST_F(ModesPanelTest, AllBypassOnThenOffGivesEveryBandItsEarlierState)
{
    BandOf(0, 4).SetGainIndex(260);
    BandOf(0, 9).SetGainIndex(150);
    // Band 9 is already bypassed by its own switch; the test expects it to stay bypassed after
    // all-bypass is switched off.
    BandOf(0, 9).SetBypass(TRUE);
    Select(0);
    dlg->CallAllBypass();
    // While all-bypass is on, band 4's edit shows 0.0, but its stored index of 260 is kept for the
    // restore.
    EXPECT_EQ(Text(panel::kFirstGainEdit + 4), "0.0");
    dlg->CallAllBypass();
    EXPECT_FALSE(host.allBypass);
    EXPECT_FALSE(BandOf(0, 4).IsBypassed());
    EXPECT_EQ(BandOf(0, 4).GetGainIndex(), 260);
    EXPECT_EQ(Text(panel::kFirstGainEdit + 4), "6.0");
    EXPECT_EQ(Control<CBitmapSlider>(panel::kFirstSlider + 4).GetValue(), 260);
    EXPECT_TRUE(BandOf(0, 9).IsBypassed());
    EXPECT_FALSE(Control<CXPButton>(panel::kAllBypassButton).GetCheck());
}

TEST_F(ModesPanelTest, AllBypassCannotBeSwitchedOffWhileEveryBandIsAtZeroDecibels)
{
    // When every band is at 0 dB, loading the output already shows all-bypass on.
    Select(0); // the start-up bands are all at 0 dB
    ASSERT_TRUE(host.allBypass);
    // Cleared so that only calls made by the toggle below are counted.
    host.calls.clear();
    dlg->CallAllBypass();
    EXPECT_TRUE(host.allBypass);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(data->GetOutput(0)->CheckAllBypassed());
}

TEST_F(ModesPanelTest, ThePanelsOwnAllBypassControlsAndTheSurfacesProxyRunTheToggle)
{
    BandOf(0, 1).SetGainIndex(230);
    Select(0);
    Click(panel::kAllBypassButton);
    EXPECT_TRUE(host.allBypass);
    // The posted repeat message is handled from the event loop, so RunUntil polls until it has
    // switched all-bypass off.
    dlg->PostMessage(WM_SKINBUTTON_REPEAT, 0, 0);
    EXPECT_TRUE(harness::RunUntil([&] { return !host.allBypass; }));
    Click(panel::kAllBypassCheck);
    EXPECT_TRUE(host.allBypass);
}

TEST_F(ModesPanelTest, CancellingTheModeSwitchChangesNothing)
{
    Select(0, { 1 });
    // The answer is queued before the click, so the confirmation box returns Cancel.
    Services().AnswerMessageBox(IDCANCEL);
    Click(panel::kModeButton);
    EXPECT_FALSE(dlg->GetGraphicMode());
    EXPECT_FALSE(Control<CXPButton>(panel::kModeButton).GetCheck());
    EXPECT_FALSE(host.eqMode);
    EXPECT_EQ(data->GetOutput(0)->GetAllBypass(), 0);
    EXPECT_EQ(view.eqModeResets, 0);
    // Band frequency edits stay enabled in parametric mode.
    EXPECT_TRUE(Control(panel::kFirstFreqEdit).IsWindowEnabled());
}

TEST_F(ModesPanelTest, AgreeingToGraphicModeSetsTheGroupAndResetsItsEqualiser)
{
    Select(0, { 1 });
    Services().AnswerMessageBox(IDOK);
    // Posts the message that runs the mode switch; the reset of the main view shows it has
    // finished.
    dlg->PostMessage(WM_XPBUTTON_REPEAT, 0, 0);
    ASSERT_TRUE(harness::RunUntil([&] { return view.eqModeResets == 1; }));
    EXPECT_TRUE(dlg->GetGraphicMode());
    EXPECT_TRUE(Control<CXPButton>(panel::kModeButton).GetCheck());
    EXPECT_TRUE(host.eqMode);
    EXPECT_EQ(data->GetOutput(0)->GetAllBypass(), 1);
    EXPECT_EQ(data->GetOutput(1)->GetAllBypass(), 1);
    // Output 2 is outside the group and keeps its mode.
    EXPECT_EQ(data->GetOutput(2)->GetAllBypass(), 0);
    EXPECT_TRUE(BandOf(1, 6).IsGraphicEq());
    // In graphic mode a band's Q edit is disabled.
    EXPECT_FALSE(Control(panel::kFirstQEdit + 6).IsWindowEnabled());
}

TEST_F(ModesPanelTest, TheResetRunsOnlyAfterOk)
{
    Services().AnswerMessageBox(IDCANCEL);
    Click(panel::kResetButton);
    EXPECT_EQ(view.eqResets, 0);
    Services().AnswerMessageBox(IDOK);
    Click(panel::kResetButton);
    EXPECT_EQ(view.eqResets, 1);
}

TEST_F(ModesPanelTest, StampAllGainGroupsMarksEveryOutputOnlyWhileSynchronised)
{
    data->ClearAllModified();
    dlg->StampAllGainGroups();
    // Unsynchronised, no output of the ten gets a gain-group stamp.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(data->GetOutput(i)->GetGainGroupStamp(), 0);
    g_bLinkSynced = 1;
    dlg->StampAllGainGroups();
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(data->GetOutput(i)->GetGainGroupStamp(), 0) << i;
}

TEST_F(ModesPanelTest, TheLanguageSwapsBackgroundSkinsAndListsAndKeepsTheSelections)
{
    // Selections made before the swap must survive the lists being refilled in the new language.
    Choose(panel::kHpfFamily, 2);
    Choose(panel::kLpfFamily, 1);
    const QImage english = dlg->GetWidget()->grab().toImage();
    g_bChineseUI = 1;
    dlg->ApplyLanguage();
    const QImage chinese = dlg->GetWidget()->grab().toImage();
    auto& hp = Control<CComboBox>(panel::kHpfFamily);
    auto& lp = Control<CComboBox>(panel::kLpfFamily);
    EXPECT_EQ(hp.GetCurSel(), 2);
    EXPECT_EQ(lp.GetCurSel(), 1);
    std::string text;
    hp.GetLBText(0, text);
    EXPECT_EQ(text, "宁克");
    // The row captions differ; the band area is the background's own picture.
    const QImage zh = QImage(":/skins/bmp/287.png").convertToFormat(QImage::Format_RGB32);
    const QImage en = QImage(":/skins/bmp/286.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(zh.isNull());
    bool captionsDiffer = false;
    // Scans the caption column of the two backgrounds until the first differing pixel.
    for (int y = 30; y < 90 && !captionsDiffer; ++y)
        for (int x = 0; x < 38 && !captionsDiffer; ++x)
            captionsDiffer = zh.pixel(x, y) != en.pixel(x, y);
    EXPECT_TRUE(captionsDiffer);
    for (const QPoint at : { QPoint(5, 40), QPoint(20, 60), QPoint(10, 180) }) {
        // Compares only the RGB bytes, so a difference in alpha between a grab and a loaded image
        // does not count.
        EXPECT_EQ(chinese.pixel(at) & 0xFFFFFF, zh.pixel(at) & 0xFFFFFF);
        EXPECT_EQ(english.pixel(at) & 0xFFFFFF, en.pixel(at) & 0xFFFFFF);
    }
    // The mode button's face follows the language.
    const CRect mode = [&] {
        CRect r;
        Control(panel::kModeButton).GetWindowRect(&r);
        dlg->ScreenToClient(&r);
        return r;
    }();
    EXPECT_NE(english.copy(mode.left, mode.top, mode.Width(), mode.Height()),
        chinese.copy(mode.left, mode.top, mode.Width(), mode.Height()));
}

} // namespace
} // namespace paneltest
