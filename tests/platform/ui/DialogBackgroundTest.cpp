// A dialog's background: its own colour request (WM_CTLCOLORDLG) decides it.

#include <gtest/gtest.h>

#include "TestApp.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowDC.h"

namespace
{

// Template with no items, registered inside the test.
constexpr UINT kPlainTemplate = 9301;

class ColouredDialog : public CDialog
{
public:
    ColouredDialog()
        : CDialog(kPlainTemplate)
    {
    }
    // Brush that the dialog returns for its own background request; nullptr covers the case with
    // no brush.
    CBrush* answer = nullptr;
    // Counts the dialog's own background requests, which shows the request was made.
    int asked = 0;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override
    {
        // Only the dialog's own CTLCOLOR_DLG request is answered here; requests for any other
        // window or type go to CDialog.
        if (ctlColor == CTLCOLOR_DLG && wnd == this) {
            ++asked;
            return answer;
        }
        return CDialog::OnCtlColor(dc, wnd, ctlColor);
    }
};

class DialogBackground : public WindowTest
{
};

TEST_F(DialogBackground, TheDialogsOwnColourAnswerFillsItsBackground)
{
    DialogTemplate t;
    t.id = kPlainTemplate;
    t.cx = 60;
    t.cy = 40;
    t.style = WS_POPUP | WS_CAPTION;
    RegisterDialogTemplate(t);
    CBrush teal(RGB(0, 128, 128));
    // Runs once with teal and once with no brush, each time in a new dialog.
    for (CBrush* answer : { &teal, static_cast<CBrush*>(nullptr) }) {
        ColouredDialog dialog;
        dialog.answer = answer;
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(SW_SHOW);
        // Invalidates, erases and updates at once, so the background is painted before the surface
        // is read.
        dialog.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_GT(dialog.asked, 0);
        // The template has no controls, so the pixel at (5, 5) can only show the background.
        const QColor pixel = dialog.Surface().pixelColor(5, 5);
        if (answer != nullptr)
            EXPECT_EQ(FromQColor(pixel), RGB(0, 128, 128));
        else
            EXPECT_NE(FromQColor(pixel), RGB(0, 128, 128));
    }
}

} // namespace
