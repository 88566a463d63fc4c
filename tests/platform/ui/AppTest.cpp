// The application bases: start-up into a fixed frameless main frame with a
// maximised child frame and a form view, command routing, accelerators,
// profile settings with recent files, and the run that ends with the main
// window.

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestApp.h"
#include "platform/ui/App.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ScriptedUiServices.h"
#include "platform/ui/View.h"

namespace
{

// These ids tie SetUp's registrations to the application: the frame resource and its menu, the
// document template's resource (title "Surface") and the form's dialog template.
constexpr UINT kFrameResource = 9128, kDocResource = 9129, kFormTemplate = 9227;
// kCmdView, kCmdFrame and kCmdApp each have a handler at one level of the routing chain; kFileNew
// is both the Ctrl+N accelerator and the application's handler, while kCopy is an accelerator with
// no handler.
constexpr UINT kCmdView = 32774, kCmdFrame = 8000, kCmdApp = 57664, kFileNew = 57600, kCopy = 57634;
constexpr int kEdit = 1837;
// The settings store nests values under "Software\\" + this key + "\\" + the application name, as
// the profile test reads back.
const std::string kKey = "Local AppWizard-Generated Applications";

// Records the key-downs that reach it.
class KeyLog : public CWnd
{
public:
    // Key codes in arrival order; key releases are not recorded.
    std::vector<UINT> keys;

protected:
    void OnKeyDown(UINT key, UINT, UINT) override { keys.push_back(key); }
};

class MainFrame : public CMDIFrameWnd
{
public:
    int frameCommands = 0;
    const MessageMap* GetMessageMap() const override
    {
        // Built once per process; chaining to the base map lets ids this frame does not map fall
        // through to CMDIFrameWnd's handling.
        static const MessageMap map(
            CMDIFrameWnd::GetMessageMap(), { MapCommand(kCmdFrame, &MainFrame::OnFrameCommand) });
        return &map;
    }
    void OnFrameCommand() { ++frameCommands; }
    // Places the frame at the origin with a fixed 1284 x 690 size, which the start-up test checks
    // exactly; removing WS_THICKFRAME leaves no resize border.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.x = 0;
        cs.y = 0;
        cs.cx = 1284;
        cs.cy = 690;
        cs.style &= ~(WS_THICKFRAME | FWS_PREFIXTITLE);
        return TRUE;
    }
    int OnCreate() override
    {
        // A -1 from the base creation is passed on so the frame's creation fails.
        if (CMDIFrameWnd::OnCreate() == -1)
            return -1;
        // The caption and border are removed only after the base creation; the start-up test
        // expects no WS_CAPTION and a frameless Qt window.
        ModifyStyle(WS_CAPTION | WS_BORDER | WS_THICKFRAME, 0);
        return 0;
    }
};

class ChildFrame : public CMDIChildWnd
{
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // The 1204 x 70 size does not last: InitInstance maximises the child, and the test then
        // sees it fill the frame's client area.
        cs.style &= ~(WS_SYSMENU | FWS_PREFIXTITLE | WS_BORDER | WS_THICKFRAME);
        cs.x = 0;
        cs.y = 0;
        cs.cx = 1204;
        cs.cy = 70;
        return TRUE;
    }
};

class FormView : public CFormView
{
public:
    // The template registered in SetUp holds one "KeyLog" control with id kEdit.
    FormView()
        : CFormView(kFormTemplate)
    {
    }
    KeyLog m_edit;
    // The initial update writes this value into the control through DDX_Text, so the control
    // starts with "-12.0".
    std::string m_strLevel = "-12.0";
    int viewCommands = 0;

protected:
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CFormView::GetMessageMap(), { MapCommand(kCmdView, &FormView::OnViewCommand) });
        return &map;
    }
    void OnViewCommand() { ++viewCommands; }
    void DoDataExchange(CDataExchange* dx) override
    {
        // DDX_Control runs first to bind the template's kEdit control to m_edit, so
        // GetDlgItem(kEdit) answers m_edit and DDX_Text fills that same control.
        DDX_Control(dx, kEdit, m_edit);
        DDX_Text(dx, kEdit, m_strLevel);
    }
};

class TestApp : public CWinApp
{
public:
    explicit TestApp(const std::string& settings)
        : CWinApp("ORVANTA-Pro")
    {
        // Setting the path in the constructor sends every profile read and write to the test's
        // temporary file.
        SetSettingsPath(settings);
    }
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CWinApp::GetMessageMap(),
            {
                MapCommand(kCmdApp, &TestApp::OnAppCommand),
                MapCommand(kFileNew, &TestApp::OnNew),
            });
        return &map;
    }
    void OnAppCommand() { ++appCommands; }
    void OnNew() { ++fileNew; }
    int appCommands = 0;
    int fileNew = 0;
    int exits = 0;
    // Non-owning alias of m_frame; it stays set after the window is destroyed, so the run test can
    // still ask it for its handle.
    MainFrame* frame = nullptr;

    // Registry key and profile settings come first, the document template is added before
    // OpenDocumentFile needs it, and the main frame is loaded and made m_pMainWnd before the
    // document opens; the test expects the child frame to be parented to it.
    BOOL InitInstance() override
    {
        SetRegistryKey(kKey);
        LoadStdProfileSettings(4);
        AddDocTemplate(std::make_unique<CDocTemplate>(
            kDocResource, [] { return std::make_unique<CDocument>(); }, [] { return std::make_unique<ChildFrame>(); },
            [] { return std::make_unique<FormView>(); }));
        m_frame = std::make_unique<MainFrame>();
        if (!m_frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return FALSE;
        frame = m_frame.get();
        m_pMainWnd = frame;
        // An empty path makes a new untitled document, which gives the child its "Surface -
        // Untitled" title.
        if (OpenDocumentFile({}) == nullptr)
            return FALSE;
        // LoadFrame attached the registered menu; removing it leaves the accelerator table, so
        // Ctrl+N still works.
        frame->SetMenu(nullptr);
        frame->ShowWindow(SW_SHOW);
        // The active frame is the child just opened; maximised, it follows later resizes of the
        // main frame.
        static_cast<CMDIChildWnd*>(frame->GetActiveFrame())->MDIMaximize();
        return TRUE;
    }
    int ExitInstance() override
    {
        ++exits;
        // The offset shows which exit code is returned: the tests expect 3 from ExitInstance and
        // Run, that is, a base result of 0 plus 3.
        return CWinApp::ExitInstance() + 3;
    }

private:
    std::unique_ptr<MainFrame> m_frame;
};

class AppTest : public WindowTest
{
protected:
    // Every test starts from these registrations: frame and document resources, the frame's menu,
    // the form template and the KeyLog control class that the template names.
    void SetUp() override
    {
        FrameResource resource;
        resource.id = kFrameResource;
        resource.title = "ORVANTA-Pro";
        resource.accelerators = { { FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(kFileNew) },
            { FVIRTKEY | FCONTROL, 'C', static_cast<WORD>(kCopy) } };
        RegisterFrameResource(resource);
        RegisterFrameResource({ kDocResource, "Surface", {} });
        MenuTemplate menu;
        menu.id = kFrameResource;
        menu.items = { MenuPopup("&File", { MenuCommand("&New\tCtrl+N", kFileNew) }) };
        RegisterMenu(menu);
        DialogTemplate form;
        form.id = kFormTemplate;
        form.cx = 471;
        form.cy = 237;
        form.style = WS_CHILD;
        form.fontFace = "Arial";
        form.fontPoints = 10; // 7 x 16 base units: 1.75 x 2 pixels per unit
        // At 1.75 x 2 pixels per unit, the control at (170, 133) sized 50 x 17 maps to left 297.5
        // (checked as 298), top 266, right 220 x 1.75 = 385 and bottom 150 x 2 = 300.
        form.items = { { static_cast<UINT>(kEdit), "KeyLog", 170, 133, 50, 17, "", WS_VISIBLE | WS_TABSTOP } };
        RegisterDialogTemplate(form);
        RegisterControlClass("KeyLog", [] { return std::make_unique<KeyLog>(); });
    }
    // Each test has a fresh temporary directory, so no profile state carries over between tests;
    // the profile test reopens the same file within one test.
    std::string Settings() const { return (dir.path() + QStringLiteral("/settings.ini")).toStdString(); }
    QTemporaryDir dir;
    ScriptedUiServices services;
    // Declared after services, so it is constructed after it and destroyed before it; message
    // boxes raised during a test are collected in services.
    ScopedUiServices installed { services };
};

void Key(CWnd* target, int key, Qt::KeyboardModifiers mods, bool down)
{
    // The event goes straight to the control's widget, so accelerator handling is exercised from
    // the focused control.
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target->GetWidget(), &e);
}

TEST_F(AppTest, StartUpMakesAFramelessFixedFrameWithAMaximisedChildAndAFormView)
{
    TestApp app(Settings());
    ASSERT_TRUE(app.InitInstance());
    MainFrame* main = app.frame;
    EXPECT_EQ(AfxGetMainWnd(), main);
    EXPECT_FALSE(main->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(main->GetWidget()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(main->GetWidget()->isVisible());
    EXPECT_EQ(main->GetMenu(), nullptr);
    CRect rect;
    main->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 1284, 690));

    auto* child = dynamic_cast<ChildFrame*>(main->MDIGetActive());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), main);
    EXPECT_TRUE(child->GetStyle() & WS_CHILD);
    child->GetWindowRect(&rect);
    main->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 1284, 690));
    // Resize the frame.
    main->MoveWindow(0, 0, 1000, 600); // a maximised child follows its frame
    child->GetWindowRect(&rect);
    main->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 1000, 600));

    auto* view = dynamic_cast<FormView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The view takes the first pane id inside its child frame.
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(view->GetParentFrame(), child);
    view->GetWindowRect(&rect);
    child->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 1000, 600));
    ASSERT_NE(view->GetDocument(), nullptr);
    EXPECT_EQ(view->GetDocument()->Views().size(), 1u);

    // The form view's control: bound member, loaded by the initial update, at its pixels.
    EXPECT_EQ(view->GetDlgItem(kEdit), &view->m_edit);
    EXPECT_EQ(view->m_edit.GetWindowText(), "-12.0");
    view->m_edit.GetWindowRect(&rect);
    view->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(298, 266, 385, 300));
    EXPECT_EQ(child->GetWindowText(), "Surface - Untitled");
}

TEST_F(AppTest, CommandsRouteViewFrameApplicationAndAcceleratorsAreConsumed)
{
    TestApp app(Settings());
    ASSERT_TRUE(app.InitInstance());
    MainFrame* main = app.frame;
    auto* view = dynamic_cast<FormView*>(main->GetActiveFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);

    // Each command is sent to the main frame and must reach the one handler that maps it, whether
    // in the active view, the frame or the application.
    main->SendMessage(WM_COMMAND, kCmdView);
    main->SendMessage(WM_COMMAND, kCmdFrame);
    main->SendMessage(WM_COMMAND, kCmdApp);
    main->SendMessage(WM_COMMAND, 4242); // nobody: nothing happens
    // The high word 0x300 is a notification code, so this call leaves viewCommands at 1.
    main->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdView, 0x300)); // a notification is no command
    EXPECT_EQ(view->viewCommands, 1);
    EXPECT_EQ(main->frameCommands, 1);
    EXPECT_EQ(app.appCommands, 1);

    // Ctrl+N and Ctrl+C in the view's control: commands, and the control never sees the key.
    Key(&view->m_edit, Qt::Key_Control, Qt::ControlModifier, true);
    Key(&view->m_edit, Qt::Key_N, Qt::ControlModifier, true);
    Key(&view->m_edit, Qt::Key_N, Qt::ControlModifier, false);
    Key(&view->m_edit, Qt::Key_C, Qt::ControlModifier, true);
    Key(&view->m_edit, Qt::Key_C, Qt::ControlModifier, false);
    Key(&view->m_edit, Qt::Key_Control, Qt::NoModifier, false);
    Key(&view->m_edit, Qt::Key_N, Qt::NoModifier, true); // without Ctrl: an ordinary key
    EXPECT_EQ(app.fileNew, 1);
    EXPECT_EQ(view->m_edit.keys, (std::vector<UINT> { VK_CONTROL, 'N' }));
}

TEST_F(AppTest, ProfileValuesAndRecentFilesLiveUnderTheApplicationsKey)
{
    {
        TestApp app(Settings());
        app.SetRegistryKey(kKey);
        app.LoadStdProfileSettings(4);
        EXPECT_TRUE(app.WriteProfileInt("Settings", "PreviewPages", 2));
        EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "大厅"));
        EXPECT_EQ(app.GetProfileInt("Settings", "PreviewPages", 9), 2);
        EXPECT_EQ(app.GetProfileString("Settings", "Name"), "大厅");
        EXPECT_EQ(app.GetProfileInt("Settings", "Name", 9), 9); // not an integer
        EXPECT_EQ(app.GetProfileString("Settings", "Missing", "x"), "x");
        // Five files into a four-entry list: the newest comes first and the oldest, /p/1.dsps, is
        // dropped, so File1 is /p/5.dsps.
        for (const char* path : { "/p/1.dsps", "/p/2.dsps", "/p/3.dsps", "/p/4.dsps", "/p/5.dsps" })
            app.AddToRecentFileList(path);
        // The store read after this scope shows that the recent list was saved by then.
        EXPECT_EQ(app.ExitInstance(), 3);
    }
    SettingsStore store(Settings());
    const std::string key = "Software\\" + kKey + "\\ORVANTA-Pro";
    EXPECT_EQ(store.GetInt(key + "\\Settings", "PreviewPages"), 2);
    EXPECT_EQ(store.ValueNames(key + "\\Recent File List"),
        (std::vector<std::string> { "File1", "File2", "File3", "File4" }));
    EXPECT_EQ(store.GetString(key + "\\Recent File List", "File1"), "/p/5.dsps");

    // A second application on the same file loads the list back, newest first.
    TestApp again(Settings());
    again.SetRegistryKey(kKey);
    again.LoadStdProfileSettings(4);
    ASSERT_NE(again.GetRecentFileList(), nullptr);
    EXPECT_EQ(again.GetRecentFileList()->Entries(),
        (std::vector<std::string> { "/p/5.dsps", "/p/4.dsps", "/p/3.dsps", "/p/2.dsps" }));
}

TEST_F(AppTest, RunEndsWhenTheMainWindowClosesAndAFailedStartUpExitsAtOnce)
{
    {
        TestApp app(Settings());
        bool viewAliveAtClose = false;
        // Fires once the event loop of Run is running, after InitInstance has built the frame,
        // records that the view still exists, then closes the main window.
        QTimer::singleShot(0, [&] {
            viewAliveAtClose = app.frame != nullptr && app.frame->GetActiveFrame()->GetActiveView() != nullptr;
            app.frame->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        });
        // If closing did not end Run, this timer ends it after three seconds so the test cannot
        // hang.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { app.EndRun(); });
        guard.start(3000);
        EXPECT_EQ(app.Run(), 3);
        EXPECT_TRUE(viewAliveAtClose);
        EXPECT_EQ(app.exits, 1);
        // The window is destroyed and every document closed by the time Run returns.
        EXPECT_EQ(app.frame->GetSafeHwnd(), nullptr);
        EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0u);
    }
    class FailingApp : public TestApp
    {
    public:
        using TestApp::TestApp;
        BOOL InitInstance() override { return FALSE; }
    };
    FailingApp failing(Settings());
    // When InitInstance fails, Run still calls ExitInstance once and returns its result.
    EXPECT_EQ(failing.Run(), 3);
    EXPECT_EQ(failing.exits, 1);
}

TEST_F(AppTest, OpeningAnUnreadableFileSaysSoAndLeavesNothing)
{
    TestApp app(Settings());
    ASSERT_TRUE(app.InitInstance());
    const size_t before = app.GetDocTemplate()->GetDocumentCount();
    const size_t children = app.frame->GetChildren().size();
    // A missing file must leave the document count, the frame's children and the recent list
    // unchanged.
    EXPECT_EQ(app.OpenDocumentFile((dir.path() + QStringLiteral("/missing.dsps")).toStdString()), nullptr);
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), before);
    EXPECT_EQ(app.frame->GetChildren().size(), children);
    ASSERT_EQ(services.Boxes().size(), 1u);
    // rfind with position 0 checks that the message text starts with this prefix.
    EXPECT_EQ(services.Boxes()[0].text.rfind("Failed to open document.", 0), 0u);
    EXPECT_TRUE(app.GetRecentFileList()->Entries().empty());
}

} // namespace
