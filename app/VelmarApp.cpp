#include "app/VelmarApp.h"

#include <thread>

#include "app/AboutDlg.h"
#include "app/AppGlobals.h"
#include "app/ChildFrm.h"
#include "app/CommandLineInfo.h"
#include "app/MainFrm.h"
#include "app/Splash.h"
#include "app/SystemLocale.h"
#include "app/VelmarModule.h"
#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "model/DeviceImage.h"
#include "model/SharedGlobals.h"
#include "model/VelmarDoc.h"
#include "platform/core/Clock.h"
#include "platform/gdi/Resources.h"
#include "res/ResourceIds.h"
#include "res/UiResources.h"

CVelmarApp::CVelmarApp()
    : CWinApp("ORVANTA-Pro")
{
}

const MessageMap* CVelmarApp::GetMessageMap() const
{
    static const MessageMap map(CWinApp::GetMessageMap(), { MapCommand(ID_APP_ABOUT, &CVelmarApp::OnAppAbout) });
    return &map;
}

CVelmarApp::~CVelmarApp()
{
    // The child frames and views go before the main frame that holds them.
    for (size_t i = 0; GetDocTemplate(i) != nullptr; ++i)
        GetDocTemplate(i)->CloseAllDocuments();
    m_mainFrame.reset();
}

void CVelmarApp::SetCommandLine(const std::vector<std::string>& argv)
{
    m_strCmdLine.clear();
    for (const std::string& word : argv)
        m_strCmdLine += (m_strCmdLine.empty() ? "" : " ") + word;
    m_args.assign(argv.size() > 1 ? argv.begin() + 1 : argv.end(), argv.end());
}

std::unique_ptr<CVelmarView> CVelmarApp::CreateMainView()
{
    return std::make_unique<CVelmarView>();
}

BOOL CVelmarApp::InitInstance()
{
    res::RegisterUiResources();

    // 1. The command line; only its splash flag is kept (a file named is ignored).
    const CCommandLineInfo cmdInfo = ParseCommandLine(m_args);
    CSplashWnd::EnableSplashScreen(cmdInfo.m_bShowSplash);
    // 2. Control containment and 3. sockets: nothing to prepare here.
    // 4. The module and the registration switches.
    if (!InitATL())
        return FALSE;
    // 5. Three-dimensional controls: the controls draw their own look.
    // 6. Windows lay out at 96 dots per inch on the screen already; printers keep their own resolution.
    // 7. Settings and recent files.
    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(4);
    // 8. The language from the system's locale.
    g_nSystemLCID = LocaleIdFromName(SystemLocaleName());
    g_bChineseUI = g_nSystemLCID == kLcidChinesePrc ? 1 : 0;
    // 9. The elapsed-time clock's rate.
    g_liPerfFreq = clk::kTicksPerSecond;
    // 10. The device image and the preset stores.
    InitDefaultData();
    // 11. The shared fonts and the background brush.
    CreateSharedDrawingObjects();
    // 12. The panel kind and the current output.
    g_nPanelKind = 3;
    g_nCurChannel = 0;
    // 13. The document template.
    m_pDocTemplate = AddDocTemplate(std::make_unique<CDocTemplate>(
        res::IDR_VELMARTYPE, [] { return std::make_unique<CVelmarDoc>(); },
        [] { return std::make_unique<CChildFrame>(); }, [this] { return CreateMainView(); }));
    // 14. The main frame.
    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->LoadFrame(res::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    m_pMainWnd = m_mainFrame.get();
    // 15. The small icon.
    m_mainFrame->SetIcon(LoadPngResource(res::IDI_SMALL), FALSE);
    // 16. Drawing needs no start-up of its own.
    // 17. The surface: a new document with its child frame and main view.
    if (m_pDocTemplate->OpenDocumentFile({}) == nullptr)
        return FALSE;
    // 18. No menu.
    m_mainFrame->SetMenu(nullptr);
    // 19. Shown, with the child frame maximised.
    m_mainFrame->ShowWindow(SW_SHOW);
    m_mainFrame->UpdateWindow();
    if (CMDIChildWnd* child = m_mainFrame->MDIGetActive())
        child->MDIMaximize();
    return TRUE;
}

BOOL CVelmarApp::InitATL()
{
    m_bATLInited = TRUE;
    _Module.dwThreadID = std::this_thread::get_id();
    if (CVelmarModule::FindRegistrationSwitch(m_strCmdLine) != RegistrationSwitch::None) {
        // Nothing to register or unregister: the run ends without a window.
        m_bATLInited = FALSE;
        return FALSE;
    }
    return TRUE;
}

int CVelmarApp::ExitInstance()
{
    m_bATLInited = FALSE;
    return CWinApp::ExitInstance();
}

void CVelmarApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}
