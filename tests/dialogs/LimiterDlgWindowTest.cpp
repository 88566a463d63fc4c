// The level grid's window: size, where its cells sit, which show, its
// background, the drag by its top band and the close button.

#include <gtest/gtest.h>

#include "platform/ui/WindowDC.h"
#include "res/MessageIds.h"
#include "tests/controls/WindowTestSupport.h"
#include "tests/dialogs/LevelGridFixture.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace gridtest
{
namespace
{

using LevelGridWindow = LevelGridFixture;

// Maps a control's screen rectangle into the dialog's client coordinates, for comparison with the
// template's pixels.
CRect ClientRectOf(CWnd& dlg, CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
}

TEST_F(LevelGridWindow, IsTheBackgroundsSizeAndPlacesCellsAtTheTemplatesPixels)
{
    Open();
    // The window takes the background bitmap's size, and its client area covers all of it.
    EXPECT_EQ(dlg->GetWidth(), 1069);
    EXPECT_EQ(dlg->GetHeight(), 388);
    CRect client;
    dlg->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 1069, 388));

    struct Cell {
        int g, p;
        CRect slider, box;
    };
    // Units scale by 1069 / 1014 across and 388 / 374 down; a slider takes its channel's 77 x 14.
    const Cell cells[] = {
        { 0, 0, { 92, 61, 169, 75 }, { 136, 49, 156, 58 } },
        { 9, 0, { 817, 61, 894, 75 }, { 867, 49, 887, 58 } },
        { 0, 7, { 92, 242, 169, 256 }, { 136, 230, 156, 240 } },
        { 9, 7, { 817, 242, 894, 256 }, { 867, 230, 887, 240 } },
        { 6, 1, { 572, 85, 649, 99 }, { 624, 75, 644, 84 } },
    };
    // Slider rectangles are 169 - 92 = 77 wide and 75 - 61 = 14 high; boxes are 20 wide and 9 or
    // 10 high as the scaled rows round.
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << c.g << ", " << c.p);
        EXPECT_EQ(ClientRectOf(*dlg, Slider(c.g, c.p)), c.slider);
        EXPECT_EQ(ClientRectOf(*dlg, Box(c.g, c.p)), c.box);
    }
}

TEST_F(LevelGridWindow, ShowsEightyCellsAndHidesOneBoxOfAShownSlider)
{
    Open();
    int sliders = 0, boxes = 0, spins = 0;
    for (int g = 0; g < grid::kColumns; ++g)
        for (int p = 0; p < grid::kPositions; ++p) {
            // Only outputs 0..9 at positions 0..7 are shown: 80 sliders.
            const bool shown = g < 10 && p < 8;
            sliders += Slider(g, p).IsWindowVisible() ? 1 : 0;
            boxes += Box(g, p).IsWindowVisible() ? 1 : 0;
            spins += dlg->GetDlgItem(static_cast<int>(grid::SpinId(g, p)))->IsWindowVisible() ? 1 : 0;
            EXPECT_EQ(Slider(g, p).IsWindowVisible() != FALSE, shown) << g << ", " << p;
            // The hidden box is skipped here, because it stays enabled though not shown.
            if (grid::BoxId(g, p) != grid::kHiddenBox) {
                EXPECT_EQ(Box(g, p).IsWindowEnabled() != FALSE, shown) << g << ", " << p;
            }
        }
    EXPECT_EQ(sliders, 80);
    // 79 boxes: the 80 less box (6,1), whose slider is still shown.
    EXPECT_EQ(boxes, 79);
    EXPECT_EQ(spins, 0);
    CWnd& hidden = Box(6, 1);
    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_TRUE(hidden.IsWindowEnabled());
    EXPECT_TRUE(Slider(6, 1).IsWindowVisible());
    // The attack list is hidden, and the close button is the one further control checked as shown.
    EXPECT_FALSE(dlg->GetDlgItem(static_cast<int>(grid::kAttackList))->IsWindowVisible());
    EXPECT_TRUE(dlg->GetDlgItem(static_cast<int>(grid::kCloseButton))->IsWindowVisible());
}

TEST_F(LevelGridWindow, PaintsTheBackgroundBitmap)
{
    Open();
    dlg->RedrawWindow();
    CBitmap background;
    ASSERT_TRUE(background.LoadBitmap(grid::kBackground));
    const QImage& surface = dlg->Surface();
    // Four points, from near the top-left to near the far corner of the 1069 x 388 surface, must
    // match the bitmap's pixels.
    for (const QPoint at : { QPoint(5, 5), QPoint(300, 15), QPoint(20, 150), QPoint(1060, 380) })
        EXPECT_EQ(surface.pixel(at), background.Image().pixel(at)) << at.x() << ", " << at.y();
}

TEST_F(LevelGridWindow, PressInTheTopBandDragsTheWindow)
{
    Open();
    CRect before;
    dlg->GetWindowRect(&before);
    // A press at y = 10 lies in the top band; moving 60 right and 30 down moves the window by the
    // same amount.
    harness::Press(*dlg, QPoint(100, 10));
    harness::MoveTo(*dlg, QPoint(160, 40), Qt::LeftButton);
    harness::Release(*dlg, QPoint(160, 40));
    CRect after;
    dlg->GetWindowRect(&after);
    EXPECT_EQ(after, CRect(before.left + 60, before.top + 30, before.right + 60, before.bottom + 30));
    // Releasing the button also releases the capture.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // Released: moves no longer drag, and a press below the band does not start one.
    harness::MoveTo(*dlg, QPoint(200, 60), Qt::LeftButton);
    // A press at y = 200 lies below the band and starts no drag.
    harness::Press(*dlg, QPoint(60, 200));
    harness::MoveTo(*dlg, QPoint(90, 260), Qt::LeftButton);
    harness::Release(*dlg, QPoint(90, 260));
    CRect last;
    dlg->GetWindowRect(&last);
    EXPECT_EQ(last, after);
}

TEST_F(LevelGridWindow, CloseButtonPostsTheClosedNoticeToTheView)
{
    Open();
    // Empties the posted list so that only the click's message is compared.
    view.TakePosted();
    Click(Control<CBitButton>(grid::kCloseButton), QPoint(10, 10));
    // The click posts exactly one message with zero parameters; the next line ties its number to
    // WM_LIMITERDLG_CLOSED.
    EXPECT_EQ(view.TakePosted(), (std::vector<RecordingMainView::Posted> { { 0x52F, 0, 0 } }));
    EXPECT_EQ(WM_LIMITERDLG_CLOSED, 0x52Fu);
    EXPECT_TRUE(dlg->IsWindowVisible()); // the view destroys it
}

} // namespace
} // namespace gridtest
