// The progress window: which windows a batch disables and enables again, that
// the user cannot close it, its look, and its bar as the link reaches it.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/DisplayDlg.h"
#include "dialogs/ProgressBarLink.h"
#include "image/SharedGlobals.h"
#include "platform/gdi/Diagnostics.h"
#include "res/UiResources.h"
#include "tests/support/WindowHarness.h"

namespace
{

// Fixture that creates a visible view and its progress window, registers the window in
// g_pProgressDlg and starts it hidden. Errors reported through the error handler are collected,
// and TearDown requires none.
class ProgressWindow : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        res::RegisterUiResources();
        previousHandler = SetErrorHandler([this](const std::string& e) { errors.push_back(e); });
        Open();
    }
    void TearDown() override
    {
        Close();
        SetErrorHandler(previousHandler);
        EXPECT_EQ(errors, std::vector<std::string> {});
    }
    // The view with its progress window, created hidden.
    void Open()
    {
        view = std::make_unique<CWnd>();
        // A 640 by 343 view at (100, 80), so its centre sits at (420, 251.5), where the progress
        // window is expected to centre.
        ASSERT_TRUE(view->Create(WS_POPUP | WS_VISIBLE, CRect(100, 80, 740, 423), nullptr, 0));
        dlg = std::make_unique<CDisplayDlg>(view.get());
        g_pProgressDlg = dlg.get();
        ASSERT_TRUE(dlg->Create(CDisplayDlg::IDD, view.get()));
        // Starts hidden so each test begins with nothing disabled by a show.
        dlg->HideBusy();
    }
    void Close()
    {
        // The progress window goes first, then the scene window and the view it may have disabled;
        // the global owner is cleared so no later case sees a destroyed window.
        dlg.reset();
        owner.reset();
        view.reset();
        g_pModalOwner = nullptr;
    }
    void OpenOwner()
    {
        // A second window registered as g_pModalOwner, which flag 1 disables in place of the view.
        owner = std::make_unique<CWnd>();
        ASSERT_TRUE(owner->Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        g_pModalOwner = owner.get();
    }
    bool Shown() const { return dlg->IsWindowVisible() != FALSE; }

    std::unique_ptr<CWnd> view;
    std::unique_ptr<CWnd> owner;
    std::unique_ptr<CDisplayDlg> dlg;
    std::vector<std::string> errors;
    ErrorHandler previousHandler;
};

TEST_F(ProgressWindow, ShowAndHideSequences)
{
    enum Op { Show0, Show1, Hide, CloseOwner, DisableView };
    struct Case {
        const char* name;
        bool withOwner;
        std::vector<Op> ops;
        bool viewEnabled;
        bool ownerEnabled;
        bool shown;
    };
    // Flag 1 disables g_pModalOwner when one is set and flag 0 disables the view. A hide enables
    // again only what a show disabled, and only windows still open.
    const Case cases[] = {
        { "flag 1 without a scene dialog disables nothing", false, { Show1 }, true, true, true },
        { "and its hide enables nothing", false, { Show1, Hide }, true, true, false },
        { "flag 1 disables the scene dialog", true, { Show1 }, true, false, true },
        { "flag 0 disables the view", true, { Show0 }, false, true, true },
        { "a second flag 0 changes nothing further", true, { Show0, Show0 }, false, true, true },
        { "until the hide", true, { Show0, Show0, Hide }, true, true, false },
        { "0, then 1, then one hide leaves both enabled", true, { Show0, Show1, Hide }, true, true, false },
        { "a scene dialog closed before the hide is not touched", true, { Show1, Show0, CloseOwner, Hide }, true, true,
            false },
        { "a view disabled before the show stays disabled", true, { DisableView, Show0, Hide }, false, true, false },
        { "a hide without a show enables nothing", true, { DisableView, Hide }, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh view and progress window so enable states do not carry over
        // between cases.
        Close();
        Open();
        if (c.withOwner)
            OpenOwner();
        for (const Op op : c.ops) {
            switch (op) {
            case Show0:
                dlg->ShowBusy(0);
                break;
            case Show1:
                dlg->ShowBusy(1);
                break;
            case Hide:
                dlg->HideBusy();
                break;
            case CloseOwner:
                owner.reset();
                g_pModalOwner = nullptr;
                break;
            case DisableView:
                view->EnableWindow(FALSE);
                break;
            }
        }
        EXPECT_EQ(view->IsWindowEnabled() != FALSE, c.viewEnabled);
        // Skipped when the case closed the owner.
        if (owner) {
            EXPECT_EQ(owner->IsWindowEnabled() != FALSE, c.ownerEnabled);
        }
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(ProgressWindow, CloseRequestsLeaveItShown)
{
    dlg->ShowBusy(1);
    // WM_CLOSE, the system close command, Escape and Return must each leave the window open.
    dlg->SendMessage(WM_CLOSE);
    dlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Return })
        harness::KeyClick(*dlg, key);
    // Runs anything the requests posted before checking.
    harness::DeliverPosted();
    EXPECT_TRUE(CWnd::IsWindow(dlg->GetSafeHwnd()));
    EXPECT_TRUE(Shown());
}

TEST_F(ProgressWindow, LookBarAndPlace)
{
    // The bar at its template corner (23, 12 units of Arial 10: 1.75 x 2 pixels), the background's size.
    CRect bar;
    dlg->Bar().GetWindowRect(&bar);
    dlg->ScreenToClient(&bar);
    EXPECT_EQ(bar, CRect(40, 24, 343, 54));
    EXPECT_EQ(dlg->Bar().GetExStyle() & WS_EX_STATICEDGE, 0u);
    // The bar runs from 0 to 100 and starts at 0.
    int lower = -1, upper = -1;
    dlg->Bar().GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(dlg->Bar().GetPos(), 0);
    EXPECT_FALSE(dlg->GetDlgItem(1433)->IsWindowVisible());

    // Centred over the view when created, and not moved afterwards.
    CRect window, owner;
    dlg->GetWindowRect(&window);
    view->GetWindowRect(&owner);
    EXPECT_NEAR(window.CenterPoint().x, owner.CenterPoint().x, 1);
    EXPECT_NEAR(window.CenterPoint().y, owner.CenterPoint().y, 1);
    // Moving the view and showing again leaves the window where it was created.
    view->MoveWindow(CRect(0, 0, 640, 343));
    dlg->ShowBusy(1);
    CRect again;
    dlg->GetWindowRect(&again);
    EXPECT_EQ(again, window);

    dlg->UpdateWindow();
    const QImage shown = dlg->RenderWithChildren();
    // Both corners lie outside the bar and show the plain background colour.
    EXPECT_EQ(harness::PixelOf(shown, 5, 5), CDisplayDlg::kBackground);
    EXPECT_EQ(harness::PixelOf(shown, window.Width() - 5, window.Height() - 5), CDisplayDlg::kBackground);
    const QImage back = LoadBitmapResource(411);
    // At position 0 the bar is empty, so a point inside it shows the empty-bar picture 411 at the
    // same offset.
    EXPECT_EQ(harness::PixelOf(shown, 40 + 150, 24 + 15), FromQColor(back.pixelColor(150, 15)));
}

TEST_F(ProgressWindow, TitleByLanguage)
{
    // The language flag is saved and restored so later tests see it unchanged.
    const int previous = g_bChineseUI.load();
    for (const int chinese : { 1, 0 }) {
        g_bChineseUI = chinese;
        CDisplayDlg other(view.get());
        ASSERT_TRUE(other.Create(CDisplayDlg::IDD, view.get()));
        EXPECT_EQ(other.GetWindowText(), chinese ? "数据传输中" : "Data transmissionning");
    }
    g_bChineseUI = previous;
}

TEST_F(ProgressWindow, PositionsFromAnotherThreadArePaintedOnTheUserInterfaceThread)
{
    std::shared_ptr<ILinkProgressBar> link = g_pProgressBar.load();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link, dlg->LinkBar());
    dlg->ShowBusy(1);
    std::thread worker([link] {
        // Range 0 to 10, position 4, then an offset of 1, for position 5.
        link->SetRange(0, 10);
        link->SetPos(4);
        link->OffsetPos(1);
    });
    worker.join();
    // Nothing changed until the user-interface thread takes the posted messages.
    EXPECT_EQ(dlg->Bar().GetPos(), 0);
    // Runs the three posted calls in order, ending at position 5.
    harness::DeliverPosted();
    EXPECT_EQ(dlg->Bar().GetPos(), 5);
    dlg->UpdateWindow();
    const QImage shown = dlg->RenderWithChildren();
    const QImage barImage = LoadBitmapResource(410), backImage = LoadBitmapResource(411);
    // Position 5 of 10 fills half of the 303-pixel bar, about 151 pixels, so x 140 shows the
    // filled picture 410 and x 160 the empty one 411.
    EXPECT_EQ(harness::PixelOf(shown, 40 + 140, 24 + 15), FromQColor(barImage.pixelColor(140, 15)));
    EXPECT_EQ(harness::PixelOf(shown, 40 + 160, 24 + 15), FromQColor(backImage.pixelColor(160, 15)));

    // On the user-interface thread the bar follows at once.
    link->SetPos(7);
    EXPECT_EQ(dlg->Bar().GetPos(), 7);
}

TEST_F(ProgressWindow, ALinkCopyHeldPastTheWindowTouchesNothing)
{
    std::shared_ptr<ILinkProgressBar> copy = g_pProgressBar.load();
    ASSERT_NE(copy, nullptr);
    // Destroying the window clears both globals, while the copy keeps the link object alive.
    dlg.reset();
    EXPECT_EQ(g_pProgressBar.load(), nullptr);
    EXPECT_EQ(g_pProgressDlg, nullptr);
    // Calls from another thread and then from this one, plus delivering what they posted, must not
    // reach the destroyed window; TearDown checks that no error was reported.
    std::thread worker([copy] {
        copy->SetRange(0, 3);
        copy->SetPos(2);
        copy->OffsetPos(1);
    });
    worker.join();
    copy->SetPos(1);
    harness::DeliverPosted();
}

TEST_F(ProgressWindow, AnotherWindowsEntryIsLeftAlone)
{
    auto other = std::make_shared<CProgressBarLink>(nullptr);
    // A link that does not belong to this window is put in the global.
    g_pProgressBar.store(other);
    // Destroying this window leaves the global alone, because it no longer holds this window's
    // link.
    dlg.reset();
    EXPECT_EQ(g_pProgressBar.load(), other);
    // Cleared so the entry does not outlive the test.
    g_pProgressBar.store(nullptr);
}

} // namespace
