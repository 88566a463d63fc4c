// The output equaliser panel on the surface: made inside frame 1368, shown
// with the selected output, the Tab jumps in and out of it and the surface's
// buttons that reach it.

#include "SurfaceFixture.h"
#include "model/KTV_Data.h"
#include "res/MessageIds.h"
#include "res/OutputPanelTemplate.h"

namespace
{

using ViewPanelTest = SurfaceFixture;
namespace panel = res::panel;

// Checks that the output panel is a child of control 1368, is visible and fills that control's
// client area, and that it follows both the selected output and later model edits.
TEST_F(ViewPanelTest, ThePanelFillsTheFrameAndShowsTheSelectedOutput)
{
    COutputDlg& dlg = view->OutputPanel();
    ASSERT_NE(dlg.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dlg.GetParent(), view->GetDlgItem(1368));
    EXPECT_TRUE(dlg.IsWindowVisible());
    CRect frame, own;
    view->GetDlgItem(1368)->GetClientRect(&frame);
    dlg.GetWindowRect(&own);
    EXPECT_EQ(own.Width(), frame.Width());
    EXPECT_EQ(own.Height(), frame.Height());

    // The frequency is set before output 4 is selected, so the edit reads 31 only if selecting the
    // output refills the panel; the later 40 can appear only through UpdateAllControls.
    view->m_pData->GetOutput(4)->GetEqBand(0)->SetFreq(31, FALSE);
    view->SelectOutput(4);
    EXPECT_EQ(dlg.Output(), view->m_pData->GetOutput(4));
    EXPECT_EQ(dlg.GetDlgItem(panel::kFirstFreqEdit)->GetWindowText(), "31");
    view->m_pData->GetOutput(4)->GetEqBand(0)->SetFreq(40, FALSE);
    view->UpdateAllControls();
    EXPECT_EQ(dlg.GetDlgItem(panel::kFirstFreqEdit)->GetWindowText(), "40");
}

// Tab from control 1368 must put focus on the panel's first frequency edit, and Tab from the
// panel's control 5030 must move it out to the view's control 8630; RunUntil gives the event loop
// time to move the focus.
TEST_F(ViewPanelTest, TabEntersThePanelFromItsFrameAndLeavesFromTheLastGainEdit)
{
    CWnd& frame = *view->GetDlgItem(1368);
    Focus(frame);
    Tap(frame, Qt::Key_Tab);
    CWnd* first = view->OutputPanel().GetDlgItem(panel::kFirstFreqEdit);
    EXPECT_TRUE(RunUntil([&] { return CWnd::GetFocus() == first; }));
    CWnd& last = *view->OutputPanel().GetDlgItem(5030);
    Focus(last);
    Tap(last, Qt::Key_Tab);
    EXPECT_TRUE(RunUntil([&] { return CWnd::GetFocus() == view->GetDlgItem(8630); }));
}

// Button 2388 must set both its own check and the panel's all-bypassed state; clicking 2299 must
// clear that check again; and with the message box answered, 2306 must switch the panel into
// graphic mode and stay checked.
TEST_F(ViewPanelTest, TheSurfacesButtonsRunThePanelsToggles)
{
    view->m_pData->GetOutput(0)->GetEqBand(1)->SetGainIndex(230);
    view->SelectOutput(0);
    auto* allBypass = dynamic_cast<CBitButton*>(view->GetDlgItem(2388));
    ASSERT_FALSE(allBypass->GetCheck());
    view->SendMessage(WM_COMMAND, MAKEWPARAM(2388, BN_CLICKED), 0);
    EXPECT_TRUE(allBypass->GetCheck());
    EXPECT_TRUE(view->OutputPanel().GetAllBypassed());
    view->SendMessage(WM_COMMAND, MAKEWPARAM(2299, BN_CLICKED), 0);
    EXPECT_TRUE(RunUntil([&] { return !allBypass->GetCheck(); }));

    // The IDOK answer is queued before the click, so a message box raised by command 2306 is
    // answered without blocking the test.
    m_services.AnswerMessageBox(IDOK);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(2306, BN_CLICKED), 0);
    EXPECT_TRUE(RunUntil([&] { return view->OutputPanel().GetGraphicMode() != FALSE; }));
    EXPECT_TRUE(dynamic_cast<CXPButton*>(view->GetDlgItem(2306))->GetCheck());
}

} // namespace
