// The main frame's geometry and title, the close roads, the drag by the
// surface, the data folder and file names, the frame's keys, the start view
// and the splash.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "AppFixture.h"
#include "app/CaptionView.h"
#include "app/Splash.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "res/ResourceIds.h"

namespace
{

using FrameTest = AppFixture;

TEST_F(FrameTest, TheFrameIsFixedCentredOnTheWorkAreaCutByItsRegionAndBackAtTheOriginAfterADisplayChange)
{
    RecordingApp app(m_trace);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    CRect rect;
    frame->GetWindowRect(&rect);
    // Centred on a 1920 x 1040 work area: (1920 - 1284) / 2 = 318 and (1040 - 690) / 2 = 175.
    EXPECT_EQ(rect, CRect(318, 175, 318 + 1284, 175 + 690)); // centred on 1920 x 1040
    // The frame has no caption, border or sizing frame, so the window text is checked separately.
    EXPECT_FALSE(frame->GetStyle() & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
    EXPECT_EQ(frame->GetWindowText(), "SABRELI-PRO");

    // The mask cuts 2 pixels from every side: (1,1) is out and (2,2) is in, (1281,687) is in and
    // (1282,688) is out, leaving 1280 x 686 of the 1284 x 690 window.
    const QRegion region = frame->GetWidget()->mask();
    EXPECT_FALSE(region.contains(QPoint(1, 1)));
    EXPECT_TRUE(region.contains(QPoint(2, 2)));
    EXPECT_TRUE(region.contains(QPoint(1281, 687)));
    EXPECT_FALSE(region.contains(QPoint(1282, 688)));

    // The surface fills the area inside the cut.
    CVelmarView* view = app.View();
    ASSERT_NE(view, nullptr);
    view->GetWindowRect(&rect);
    frame->ScreenToClient(&rect);
    // In client coordinates the view covers exactly the masked area, from 2,2 to 1282,688.
    EXPECT_EQ(rect, CRect(2, 2, 1282, 688));

    // A display change to 1280 x 1024 at 32 bits per pixel; afterwards the frame keeps its size,
    // sits at the origin and stays visible.
    frame->SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    frame->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 1284, 690));
    EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(FrameTest, EachCloseRoadDoesTheCloseWorkOnceAndEndsTheRun)
{
    // Each row names a way of closing and the trace entries that close must add, in order.
    const struct {
        const char* name;
        bool closeButton;
        Trace work;
    } rows[] = {
        // The button stops the link and releases the claim; the frame's close stops it again.
        { "close button", true, { "stop link", "clear claim", "stop link" } },
        // The frame stops the link; the view's destruction stops it and releases the claim.
        { "frame's close", false, { "stop link", "stop link", "clear claim" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Trace trace;
        RecordingApp app(trace);
        // mark stays 0 until the close; it then holds the trace size at that moment, so later
        // entries count as close work.
        std::size_t mark = 0;
        Trace work;
        QTimer close; // once the link's start has arrived, close by the row's road
        QObject::connect(&close, &QTimer::timeout, [&] {
            // The timer fires every 5 ms; the close waits for the three start-up entries and
            // happens only once, because mark is no longer 0 afterwards.
            if (mark != 0 || trace.size() < 3)
                return;
            mark = trace.size();
            if (row.closeButton)
                app.View()->SendMessage(WM_COMMAND, res::IDC_BUTTON_CLOSE);
            else
                app.GetMainFrame()->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
            // The entries are copied right after the synchronous send, so the work holds only what
            // the close did during it.
            work.assign(trace.begin() + static_cast<std::ptrdiff_t>(mark), trace.end());
            // Both globals are already cleared when the send returns.
            EXPECT_EQ(g_pMainView, nullptr);
            EXPECT_EQ(g_pLinkWnd, nullptr);
        });
        close.start(5);
        // If the run never ends, the guard ends it after 120 s; the isActive check below then
        // fails.
        QTimer guard; // a safety net against a run that never ends, not a time limit
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { app.EndRun(); });
        guard.start(120000);
        // Run returns 0 once the main window is gone.
        EXPECT_EQ(app.Run(), 0); // ends with its main window
        EXPECT_TRUE(guard.isActive());
        EXPECT_EQ(app.GetMainFrame()->GetSafeHwnd(), nullptr);
        EXPECT_EQ(work, row.work);
        // Checked after Run has returned, so nothing may be added after the close's own work.
        EXPECT_EQ(trace.size(), mark + row.work.size()); // nothing more when the objects go
    }
}

TEST_F(FrameTest, APressOnTheBareSurfaceDragsTheWindowAPressOnAControlDoesNot)
{
    RecordingApp app(m_trace);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    CVelmarView* view = app.View();
    CButton button;
    // A child control of the view at 100,100 to 180,130; presses on it reach the button and not
    // the view.
    ASSERT_TRUE(button.Create(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 100, 180, 130), view, 4321, "x"));

    CRect before, after;
    frame->GetWindowRect(&before);
    // The points are in the button's coordinates; the whole press, move and release must leave the
    // frame where it was.
    SendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10));
    SendMouse(&button, QEvent::MouseMove, QPoint(60, 40));
    SendMouse(&button, QEvent::MouseButtonRelease, QPoint(60, 40));
    frame->GetWindowRect(&after);
    EXPECT_EQ(after, before);

    // The logo's area holds no control.
    SendMouse(view, QEvent::MouseButtonPress, QPoint(100, 70));
    // A press on the bare surface captures the mouse to the view.
    EXPECT_EQ(CWnd::GetCapture(), view);
    SendMouse(view, QEvent::MouseMove, QPoint(150, 90));
    frame->GetWindowRect(&after);
    // The window's corner goes to the cursor less the press point.
    const CPoint viewOrigin(before.left + 2, before.top + 2);
    EXPECT_EQ(after.TopLeft(), CPoint(viewOrigin.x + 150 - 100, viewOrigin.y + 90 - 70));
    EXPECT_EQ(after.Size(), before.Size());
    // The release ends the capture, and the frame's place at that moment becomes the new
    // reference.
    SendMouse(view, QEvent::MouseButtonRelease, QPoint(50, 20));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    CRect released;
    frame->GetWindowRect(&released);
    // A move with no button held leaves the frame where it is.
    SendMouse(view, QEvent::MouseMove, QPoint(300, 300));
    frame->GetWindowRect(&after);
    EXPECT_EQ(after, released); // no drag without a press
}

TEST_F(FrameTest, TheDataFolderExistsAndTheSixFileNamesStartInIt)
{
    RecordingApp app(m_trace);
    ASSERT_TRUE(app.InitInstance());
    CVelmarView* view = app.View();
    // The base folder and the firmware folder are the same folder under the user's data home.
    const std::string base = DataHome() + "/sabreli";
    EXPECT_EQ(view->m_szBaseFolder, base);
    EXPECT_EQ(view->m_szFirmwareFolder, base);
    // InitInstance creates the DataFile folder inside the base folder.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(base + "/DataFile")).isDir());
    const std::string folder = base + "/DataFile/";
    // The names are wildcard patterns in DataFile; presets use .dsps, all settings .dspa and modes
    // .klac, and each load name equals its save name.
    EXPECT_EQ(view->m_szSavePresetName, folder + "*.dsps");
    EXPECT_EQ(view->m_szLoadPresetName, folder + "*.dsps");
    EXPECT_EQ(view->m_szSaveAllName, folder + "*.dspa");
    EXPECT_EQ(view->m_szLoadAllName, folder + "*.dspa");
    EXPECT_EQ(view->m_szLoadModeName, folder + "*.klac");
    EXPECT_EQ(view->m_szSaveModeName, folder + "*.klac");
}

TEST_F(FrameTest, NewOpenSaveAndPrintKeysDoNothingTheEditKeysReachTheFocusedEdit)
{
    RecordingApp app(m_trace);
    ASSERT_TRUE(app.InitInstance());
    CVelmarView* view = app.View();
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20, 200, 44), view, 4322));
    // The Ctrl keys go to the focused edit.
    edit.SetFocus();

    // Ctrl with N, O, S and P, the new, open, save and print keys.
    for (int key : { Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_P })
        CtrlKey(&edit, key);
    // The predicate never holds, so RunUntil uses its whole allowance of 20 and any command the
    // keys posted gets handled.
    RunUntil([] { return false; }, 20);
    // Still one document and the same view: no key made a new document or replaced the view.
    EXPECT_EQ(app.m_pDocTemplate->GetDocumentCount(), 1u);
    EXPECT_EQ(app.View(), view);
    // The fixture's services recorded no file dialog, print dialog or message box.
    EXPECT_TRUE(m_services.FileDialogs().empty());
    EXPECT_TRUE(m_services.PrintDialogs().empty());
    EXPECT_TRUE(m_services.Boxes().empty());

    edit.SetWindowText("ab");
    // Selects all of "ab".
    edit.SetSel(0, -1);
    // Copy, then cut: the edit is empty and the clipboard holds "ab"; two pastes give "abab"; one
    // undo takes back only the last paste, leaving "ab".
    CtrlKey(&edit, Qt::Key_C);
    CtrlKey(&edit, Qt::Key_X);
    EXPECT_EQ(edit.GetWindowText(), "");
    CtrlKey(&edit, Qt::Key_V);
    CtrlKey(&edit, Qt::Key_V);
    EXPECT_EQ(edit.GetWindowText(), "abab");
    CtrlKey(&edit, Qt::Key_Z);
    EXPECT_EQ(edit.GetWindowText(), "ab");
}

TEST_F(FrameTest, TheStartViewsButtonsOpenTheMainViewInTheirModeLeavingOneView)
{
    RecordingApp app(m_trace);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    const struct {
        UINT button;
        int viewMode;
    } rows[] = { { res::IDC_START_MODE1, 1 }, { res::IDC_START_MODE2, 2 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        // Each row starts from the start view reopened in the frame, still with one document.
        frame->OnReopenStartView();
        ASSERT_EQ(app.m_pDocTemplate->GetDocumentCount(), 1u);
        auto* start = dynamic_cast<CCaptionView*>(frame->MDIGetActive()->GetActiveView());
        ASSERT_NE(start, nullptr);
        // While the start view shows, no main view is registered.
        EXPECT_EQ(g_pMainView, nullptr);

        // Set to 1 so that the check at the end shows that opening the main view returned it to 0.
        g_bChineseUI = 1;
        CWnd* button = start->GetDlgItem(static_cast<int>(row.button));
        ASSERT_NE(button, nullptr);
        CRect rect;
        button->GetClientRect(&rect);
        // The centre in the button's own coordinates, which is how SendMouse takes the points.
        const QPoint centre(rect.CenterPoint().x, rect.CenterPoint().y);
        SendMouse(button, QEvent::MouseButtonPress, centre);
        SendMouse(button, QEvent::MouseButtonRelease, centre);
        RunUntil([] { return false; }, 20); // the closed start view is deleted
        EXPECT_EQ(app.m_pDocTemplate->GetDocumentCount(), 1u);
        // The start view's child window is gone; only the main view's one is left.
        EXPECT_EQ(frame->GetChildren().size(), 1u);
        ASSERT_NE(app.View(), nullptr);
        EXPECT_EQ(g_pMainView, app.View());
        EXPECT_EQ(g_nViewMode, row.viewMode);
        EXPECT_EQ(g_bChineseUI.load(), 0);
        EXPECT_EQ(frame->GetWindowText(), "SABRELI-PRO");
    }
}

TEST_F(FrameTest, AKeyOrAPressHidesTheSplashWhichNeedsAnImageFile)
{
    // A 60 x 40 bitmap is written into the fixture's folder to be the splash image.
    const std::string file = m_dir.filePath(QStringLiteral("splash.bmp")).toStdString();
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));

    // While disabled, the splash refuses even a valid image.
    CSplashWnd::EnableSplashScreen(FALSE);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(1000, file, nullptr));
    CSplashWnd::EnableSplashScreen(TRUE);
    // Enabled, it still refuses a file that does not exist and an empty path.
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(1000, m_dir.filePath(QStringLiteral("none.bmp")).toStdString(), nullptr));
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(1000, {}, nullptr));

    // A key press and a left-button press must each dismiss the splash.
    for (UINT press : { static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_LBUTTONDOWN) }) {
        ASSERT_TRUE(CSplashWnd::ShowSplashScreen(1000, file, nullptr));
        CSplashWnd* splash = CSplashWnd::Current();
        ASSERT_NE(splash, nullptr);
        EXPECT_FALSE(CSplashWnd::ShowSplashScreen(1000, file, nullptr)); // one at a time
        CRect rect;
        splash->GetWindowRect(&rect);
        // The splash window takes the size of the image, 60 x 40.
        EXPECT_EQ(rect.Size(), CSize(60, 40));
        MSG other { splash->GetSafeHwnd(), WM_MOUSEMOVE, 0, 0 };
        // A mouse move is not consumed and leaves the splash up.
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&other));
        MSG msg { splash->GetSafeHwnd(), press, 0, 0 };
        // The press is consumed, and the splash is gone at once.
        EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(&msg));
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
        // With no splash up, the same press is no longer consumed.
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&msg));
        // Lets the splash's deferred deletion run before the next row.
        RunUntil([] { return false; }, 20);
    }
    // Left disabled for the tests that follow.
    CSplashWnd::EnableSplashScreen(FALSE);
}

} // namespace
