// Window state, geometry and painting through the window's surface.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

#include "TestApp.h"
#include "platform/gdi/MemDC.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/Wnd.h"

namespace
{

// Paints its client area in one colour; counts paints and erases.
class PaintedWnd : public CWnd
{
public:
    // OnPaint fills with this colour. Tests change it before invalidating, so new pixels can be
    // told apart from what an earlier paint left.
    COLORREF color = RGB(200, 0, 0);
    // Counts OnPaint calls. Tests compare it before and after a step rather than to a fixed
    // number, except just after creation.
    int paints = 0;
    int erases = 0;
    // Messages that the handlers below saw, in order of arrival. Tests clear it before a step and
    // compare the whole sequence, so an extra or reordered notification fails.
    std::vector<UINT> log;

protected:
    void OnPaint() override
    {
        ++paints;
        CPaintDC dc(this);
        // m_rcPaint bounds the update region, so a partial invalidation repaints only that part.
        // The invalidation test relies on pixel (10, 10) keeping the old colour after invalidating
        // (0, 0, 10, 10).
        dc.FillSolidRect(dc.m_rcPaint, color);
    }
    BOOL OnEraseBkgnd(CDC* dc) override
    {
        ++erases;
        // Delegates to the base so erasing keeps its default behaviour; only the count is added.
        return CWnd::OnEraseBkgnd(dc);
    }
    void OnSize(UINT, int, int) override { log.push_back(WM_SIZE); }
    void OnShowWindow(BOOL, UINT) override { log.push_back(WM_SHOWWINDOW); }
    void OnEnable(BOOL) override { log.push_back(WM_ENABLE); }
    void OnDestroy() override { log.push_back(WM_DESTROY); }
    // Display and work-area changes are picked out from the raw message here, because no On
    // handler is overridden for them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DISPLAYCHANGE)
            log.push_back(WM_DISPLAYCHANGE);
        // Only the work-area variant of WM_SETTINGCHANGE is logged; other setting changes leave
        // the log untouched.
        if (message == WM_SETTINGCHANGE && wParam == SPI_SETWORKAREA)
            log.push_back(WM_SETTINGCHANGE);
        // Every message, the logged ones included, still reaches the base for normal processing.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Draws only the centre pixel, leaving the rest transparent.
class LabelWnd : public CWnd
{
protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        // (5, 5) is the only pixel set. The rest of the label keeps alpha 0, which lets tests see
        // the parent's paint through it.
        dc.SetPixel(5, 5, RGB(0, 0, 255));
    }
};

class WindowTest : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        // A hidden popup at screen (100, 50) with a 300x200 client area. Tests that need Qt's own
        // painting show it themselves.
        ASSERT_TRUE(frame.Create(WS_POPUP, CRect(100, 50, 400, 250), nullptr, 0, "Frame"));
        // Placed at (20, 30)-(80, 70) in frame client coordinates, so 60x40. WS_VISIBLE is set,
        // but it counts as visible only once the frame is shown.
        ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, CRect(20, 30, 80, 70), &frame, 1000));
    }
    // Reads the window's own surface, not the screen, so it works while the frame is hidden.
    static COLORREF Pixel(const CWnd& w, int x, int y) { return FromQColor(w.Surface().pixelColor(x, y)); }
    PaintedWnd frame, child;
};

TEST_F(WindowTest, IdentityStyleTextAndState)
{
    EXPECT_EQ(child.GetParent(), &frame);
    EXPECT_EQ(child.GetDlgCtrlID(), 1000);
    EXPECT_EQ(frame.GetDlgItem(1000), &child);
    EXPECT_EQ(child.GetStyle() & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    EXPECT_FALSE(child.IsWindowVisible()); // its parent is hidden
    // ShowWindow returns the previous visibility: FALSE here because the frame was hidden, TRUE at
    // the SW_HIDE call below.
    EXPECT_FALSE(frame.ShowWindow(SW_SHOW));
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_TRUE(frame.ShowWindow(SW_HIDE));

    child.SetWindowText("增益 Gain");
    EXPECT_EQ(child.GetWindowText(), "增益 Gain");
    EXPECT_EQ(frame.GetWindowText(), "Frame");

    child.log.clear();
    // Returns whether the window was disabled before: FALSE on the first call, TRUE when
    // re-enabling.
    EXPECT_FALSE(child.EnableWindow(FALSE));
    EXPECT_TRUE(child.GetStyle() & WS_DISABLED);
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.EnableWindow(TRUE));
    child.ModifyStyle(0, SS_NOTIFY);
    EXPECT_TRUE(child.GetStyle() & SS_NOTIFY);
    // Clearing WS_VISIBLE through the style is expected to hide the child and send WM_SHOWWINDOW,
    // while adding SS_NOTIFY above sends nothing.
    EXPECT_TRUE(child.ModifyStyle(WS_VISIBLE, 0));
    EXPECT_FALSE(child.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(child.log, (std::vector<UINT> { WM_ENABLE, WM_ENABLE, WM_SHOWWINDOW }));
}

TEST_F(WindowTest, RectanglesAndCoordinateConversion)
{
    CRect rc;
    child.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 60, 40));
    child.log.clear();
    // SWP_NOMOVE keeps the position (20, 30). The new 24x110 size must also resize the backing
    // surface and send exactly one WM_SIZE.
    child.SetWindowPos(nullptr, 0, 0, 24, 110, SWP_NOMOVE | SWP_NOZORDER);
    child.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 24, 110));
    EXPECT_EQ(child.Surface().size(), QSize(24, 110));
    EXPECT_EQ(child.log, std::vector<UINT> { WM_SIZE });

    CRect inFrame;
    child.GetWindowRect(&inFrame);
    frame.ScreenToClient(&inFrame);
    // 20 + 24 = 44 and 30 + 110 = 140: the screen rectangle, converted back into frame client
    // space, gives the original position with the new size.
    EXPECT_EQ(inFrame, CRect(20, 30, 44, 140));
    CPoint p(3, 4);
    child.ClientToScreen(&p);
    frame.ScreenToClient(&p);
    // (3, 4) in the child plus the child's offset (20, 30) gives (23, 34) in the frame.
    EXPECT_EQ(p, CPoint(23, 34));
    // The arguments are x, y, width and height in parent client coordinates, so (5, 6, 10, 10)
    // becomes (5, 6)-(15, 16).
    child.MoveWindow(5, 6, 10, 10);
    child.GetWindowRect(&inFrame);
    frame.ScreenToClient(&inFrame);
    EXPECT_EQ(inFrame, CRect(5, 6, 15, 16));
}

TEST_F(WindowTest, InvalidationPaintsTheUpdateRegionAndUpdateWindowPaintsAtOnce)
{
    child.UpdateWindow(); // the first paint after creation
    EXPECT_EQ(child.paints, 1);
    EXPECT_EQ(Pixel(child, 0, 0), RGB(200, 0, 0));
    child.UpdateWindow();
    EXPECT_EQ(child.paints, 1); // nothing invalid

    child.color = RGB(0, 200, 0);
    CRect part(0, 0, 10, 10);
    // FALSE asks for no erase. Only the 10x10 corner is invalid, so green covers pixels 0..9 and
    // (10, 10) stays red.
    child.InvalidateRect(&part, FALSE);
    child.UpdateWindow();
    EXPECT_EQ(child.paints, 2);
    EXPECT_EQ(Pixel(child, 9, 9), RGB(0, 200, 0));
    EXPECT_EQ(Pixel(child, 10, 10), RGB(200, 0, 0)); // outside the update region
    const int erases = child.erases;
    // TRUE requests a background erase, which the next UpdateWindow performs once.
    child.Invalidate(TRUE);
    child.UpdateWindow();
    EXPECT_EQ(child.erases, erases + 1);

    // Shown windows are painted by Qt's repaint as well.
    frame.ShowWindow(SW_SHOW);
    child.color = RGB(0, 0, 200);
    child.Invalidate(FALSE);
    // Once the frame is shown, invalidating alone must lead to a paint without UpdateWindow;
    // RunUntil keeps checking until the pixel turns blue or its limit runs out.
    ASSERT_TRUE(RunUntil([&] { return Pixel(child, 30, 20) == RGB(0, 0, 200); }, 1000));
}

TEST_F(WindowTest, APaintAsksForNoFurtherPaint)
{
    // A paint that asked for another would repaint the window for ever: the
    // event loop never idle, and a window that a loop repaints costs a whole
    // paint each time.
    frame.ShowWindow(SW_SHOW);
    child.Invalidate(FALSE);
    ASSERT_TRUE(RunUntil([&] { return child.paints > 0; }, 1000));
    // Five rounds let posted work from the first paint settle. The next five rounds must then add
    // no paint, showing that a paint leaves nothing invalid.
    for (int round = 0; round < 5; ++round)
        harness::DeliverPosted();
    const int paints = child.paints;
    for (int round = 0; round < 5; ++round)
        harness::DeliverPosted();
    EXPECT_EQ(child.paints, paints);
}

TEST_F(WindowTest, WindowDcReadsWhatTheScreenShowsUnderAChild)
{
    // Paints the frame first, so its red fill is on the frame's surface beneath the child and
    // label.
    frame.UpdateWindow();
    LabelWnd label;
    // The label is at (10, 10)-(30, 30) in the child, which is itself at (20, 30) in the frame.
    ASSERT_TRUE(label.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &child, 7));
    label.UpdateWindow();
    // The label's own surface is transparent except its pixel...
    EXPECT_EQ(label.Surface().pixelColor(0, 0).alpha(), 0);
    // ...and its window DC shows the parents' paint under it.
    CClientDC dc(&label);
    // The label's (0, 0) is transparent on its own surface, so the client DC composes the red
    // beneath it. (5, 5) shows the label's own blue.
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 255));
    {
        CMemDC mem(&dc, nullptr, TRUE); // copy first: starts with what the screen shows
        EXPECT_EQ(mem.GetPixel(0, 0), RGB(200, 0, 0));
        mem.SetPixel(1, 1, RGB(1, 2, 3));
    }
    // Leaving the block is expected to put the memory DC's drawing onto the label's surface, at
    // (1, 1).
    EXPECT_EQ(FromQColor(label.Surface().pixelColor(1, 1)), RGB(1, 2, 3));
}

TEST_F(WindowTest, InvalidatingAParentInvalidatesTheChildrenUnderIt)
{
    frame.UpdateWindow();
    child.UpdateWindow();
    const int paints = child.paints;
    CRect beside(200, 100, 250, 150);
    // (200, 100)-(250, 150) lies outside the child's (20, 30)-(80, 70), so the child gets no
    // update region.
    frame.InvalidateRect(&beside, TRUE);
    frame.UpdateWindow();
    child.UpdateWindow();
    EXPECT_EQ(child.paints, paints); // not under the rectangle

    // The overlap with the child's (20, 30)-(80, 70) is (20, 30)-(30, 40), which is (0, 0)-(10,
    // 10) in child coordinates.
    CRect over(0, 0, 30, 40); // covers the child's (0, 0)..(10, 10)
    frame.InvalidateRect(&over, TRUE);
    EXPECT_EQ(CRect(child.UpdateRegion().boundingRect()), CRect(0, 0, 10, 10));
    child.UpdateWindow();
    EXPECT_EQ(child.paints, paints + 1);

    // With WS_CLIPCHILDREN, the parent's invalidation no longer reaches the child. The child was
    // just validated by UpdateWindow, so its region stays empty.
    frame.ModifyStyle(0, WS_CLIPCHILDREN);
    frame.InvalidateRect(&over, TRUE);
    EXPECT_TRUE(child.UpdateRegion().isEmpty());
}

TEST_F(WindowTest, DrawingSurvivesAResizeAndASecondContextOnTheSameWindow)
{
    // As a skinned button does: draw, take the bitmap's size, draw again.
    CClientDC dc(&child);
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(1, 1, 1));
    child.SetWindowPos(nullptr, 0, 0, 90, 50, SWP_NOMOVE | SWP_NOZORDER);
    // This DC was made before the resize, and (80, 40) lies outside the old 60x40 size, so the DC
    // must follow the new surface.
    dc.FillSolidRect(CRect(80, 40, 90, 50), RGB(2, 2, 2));
    {
        // A second DC on the same window while the first still lives; both must draw on the same
        // surface.
        CClientDC other(&child);
        other.FillSolidRect(CRect(0, 40, 5, 45), RGB(3, 3, 3));
        dc.FillSolidRect(CRect(5, 40, 10, 45), RGB(4, 4, 4));
    }
    EXPECT_EQ(Pixel(child, 0, 0), RGB(1, 1, 1));
    EXPECT_EQ(Pixel(child, 85, 45), RGB(2, 2, 2));
    EXPECT_EQ(Pixel(child, 0, 40), RGB(3, 3, 3));
    EXPECT_EQ(Pixel(child, 5, 40), RGB(4, 4, 4));
}

TEST_F(WindowTest, RenderingTheTreeStacksChildrenOverTheirParents)
{
    LabelWnd label;
    ASSERT_TRUE(label.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &child, 7));
    frame.color = RGB(0, 90, 0);
    // Composes the frame and its visible descendants into one image in frame client coordinates.
    const QImage all = frame.RenderWithChildren();
    ASSERT_EQ(all.size(), QSize(300, 200));
    EXPECT_EQ(FromQColor(all.pixelColor(5, 5)), RGB(0, 90, 0)); // the frame
    EXPECT_EQ(FromQColor(all.pixelColor(25, 35)), RGB(200, 0, 0)); // the child
    // The label's (5, 5) is child (15, 15), which is frame (35, 45).
    EXPECT_EQ(FromQColor(all.pixelColor(35, 45)), RGB(0, 0, 255)); // the label's pixel
    EXPECT_EQ(FromQColor(all.pixelColor(36, 46)), RGB(200, 0, 0)); // the child through the label
    // Hidden children are left out, so (25, 35) shows the frame's green.
    child.ShowWindow(SW_HIDE);
    EXPECT_EQ(FromQColor(frame.RenderWithChildren().pixelColor(25, 35)), RGB(0, 90, 0));
}

TEST_F(WindowTest, RenderingTheTreeShowsTheControlsThatQtPaints)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(100, 100, 200, 130), &frame, 8));
    frame.color = RGB(0, 90, 0);
    // (150, 115) lies inside the edit, whose Qt painting must cover the frame's fill in the
    // composite.
    EXPECT_NE(FromQColor(frame.RenderWithChildren().pixelColor(150, 115)), RGB(0, 90, 0));
    edit.ShowWindow(SW_HIDE);
    EXPECT_EQ(FromQColor(frame.RenderWithChildren().pixelColor(150, 115)), RGB(0, 90, 0));
}

// Offered every input message of its descendants; consumes right presses.
class FilteringWnd : public PaintedWnd
{
public:
    std::vector<UINT> offered;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        offered.push_back(msg->message);
        // Returning TRUE consumes the message, so the right press never reaches inner's handler.
        return msg->message == WM_RBUTTONDOWN ? TRUE : FALSE;
    }
};

class PressedWnd : public PaintedWnd
{
public:
    std::vector<UINT> got;

protected:
    void OnLButtonDown(UINT, CPoint) override { got.push_back(WM_LBUTTONDOWN); }
    void OnRButtonDown(UINT, CPoint) override { got.push_back(WM_RBUTTONDOWN); }
};

TEST_F(WindowTest, MouseButtonsButNotMovesPassThePreTranslationOfTheWindowAndItsParents)
{
    FilteringWnd top;
    PressedWnd inner;
    ASSERT_TRUE(top.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0, "Top"));
    ASSERT_TRUE(inner.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &top, 5));
    harness::MoveTo(inner, QPoint(5, 5));
    harness::Click(inner, QPoint(5, 5));
    harness::Press(inner, QPoint(6, 6), Qt::RightButton);
    // Input aimed at inner is offered to its top-level ancestor. The move yields no entry.
    EXPECT_EQ(top.offered, (std::vector<UINT> { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN }));
    EXPECT_EQ(inner.got, std::vector<UINT> { WM_LBUTTONDOWN }); // the right press was consumed
}

TEST_F(WindowTest, ScreenChangesReachTopLevelWindowsOnly)
{
    frame.log.clear();
    child.log.clear();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Emitting the signal directly simulates a screen change without altering the real screen.
    emit screen->geometryChanged(QRect(0, 0, 1024, 768));
    EXPECT_EQ(frame.log, std::vector<UINT> { WM_DISPLAYCHANGE });
    EXPECT_TRUE(child.log.empty());
    // A change of the work area: the setting-change notice of the work area.
    frame.log.clear();
    emit screen->availableGeometryChanged(QRect(0, 0, 1024, 728));
    // A work-area change arrives as WM_SETTINGCHANGE with SPI_SETWORKAREA, the only variant
    // PaintedWnd logs.
    EXPECT_EQ(frame.log, std::vector<UINT> { WM_SETTINGCHANGE });
    EXPECT_TRUE(child.log.empty());
}

TEST_F(WindowTest, DestroyingTheParentDestroysTheChildrenFirst)
{
    // Kept before destruction so IsWindow can check it once the object has dropped its handle.
    const HWND childHandle = child.GetSafeHwnd();
    frame.DestroyWindow();
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(IsWindow(childHandle));
    EXPECT_EQ(child.log.back(), WM_DESTROY);
    EXPECT_EQ(frame.log.back(), WM_DESTROY);
    // The objects outlive their windows safely.
    child.Invalidate();
    child.SetWindowText("x");
    EXPECT_FALSE(child.PostMessage(WM_USER));
}

} // namespace

namespace
{

// An edit hosted in a Qt line edit: its characters reach the edit only
// through the default processing of WM_CHAR.
class DigitsEdit : public CWnd
{
public:
    // Every WM_CHAR code seen, including the ones that are not passed on.
    std::vector<UINT> chars;
    int closes = 0;
    bool refuseClose = false;
    // Relies on CreateHost below having made the widget a line edit host.
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(GetWidget()); }

protected:
    QWidget* CreateHost(QWidget* parent, bool topLevel) override
    {
        auto* w = new HostWidget<QLineEdit>(this, true, parent);
        // A top-level host becomes its own Qt window rather than being embedded in a parent.
        if (topLevel)
            w->setWindowFlag(Qt::Window, true);
        return w;
    }
    void OnChar(UINT ch, UINT repeat, UINT flags) override
    {
        chars.push_back(ch);
        // Only digits reach the base handler's default processing, which inserts them into the
        // line edit. Typing '1', 'a', '2' records all three but leaves "12".
        if (ch >= '0' && ch <= '9')
            CWnd::OnChar(ch, repeat, flags);
    }
    void OnClose() override
    {
        ++closes;
        // When refusing, the window survives. Otherwise the base handler destroys it, as the null
        // handle in the test shows.
        if (!refuseClose)
            CWnd::OnClose();
    }
};

// A hosted control that lets Qt paint it, then marks a corner.
class MarkedEdit : public DigitsEdit
{
protected:
    void OnPaint() override
    {
        // Runs before the DC so the red corner lands over the line edit's painting, not under it.
        Default(); // the line edit's own painting
        CPaintDC dc(this);
        dc.FillSolidRect(CRect(0, 0, 3, 3), RGB(255, 0, 0));
    }
};

TEST(HostedControl, OwnPaintingLiesOverTheWidgetsPainting)
{
    MarkedEdit edit;
    ASSERT_TRUE(edit.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 24), nullptr, 6));
    edit.Edit()->setText(QStringLiteral("888"));
    const QImage shot = edit.GetWidget()->grab().toImage();
    EXPECT_EQ(FromQColor(shot.pixelColor(1, 1)), RGB(255, 0, 0));
    int dark = 0;
    // Skips the marked 3x3 corner. Pixels with gray below 100 count as text, and more than 10 are
    // required.
    for (int x = 3; x < 40; ++x)
        for (int y = 3; y < 21; ++y)
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 10); // the edit's text
}

TEST(HostedControl, DefaultProcessingRunsTheWidgetsOwnHandling)
{
    DigitsEdit edit;
    ASSERT_TRUE(edit.Create(WS_POPUP, CRect(0, 0, 100, 24), nullptr, 5));
    for (const auto& [key, text] : { std::pair { Qt::Key_1, "1" }, { Qt::Key_A, "a" }, { Qt::Key_2, "2" } }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(edit.GetWidget(), &press);
    }
    EXPECT_EQ(edit.Edit()->text(), QStringLiteral("12"));
    EXPECT_EQ(edit.chars, (std::vector<UINT> { '1', 'a', '2' }));
    // Keys without text keep their own handling as the default of WM_KEYDOWN.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit.GetWidget(), &back);
    EXPECT_EQ(edit.Edit()->text(), QStringLiteral("1"));

    // Closing by the user goes through WM_CLOSE.
    edit.refuseClose = true;
    // Qt's close goes through WM_CLOSE to OnClose, so refusing keeps the handle alive.
    edit.GetWidget()->close();
    EXPECT_EQ(edit.closes, 1);
    EXPECT_NE(edit.GetSafeHwnd(), nullptr);
    edit.refuseClose = false;
    edit.GetWidget()->close();
    EXPECT_EQ(edit.GetSafeHwnd(), nullptr);
}

} // namespace
