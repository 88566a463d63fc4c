/*
 * Runs the main frame. Creation fixes its size, removes its frame and centres it. Every resize
 * clips the window to a region inset by kEdge. Each of the three start-view commands closes the
 * active document before the document template opens the main view or the start view in a
 * maximised child frame. OpenMainView sets the shared view mode and interface-language flag before
 * the template makes the view.
 */
#include "app/MainFrm.h"

#include "app/AppGlobals.h"
#include "app/CaptionView.h"
#include "app/VelmarApp.h"
#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "model/SharedGlobals.h"
#include "platform/gdi/Resources.h"
#include "platform/ui/SystemInfo.h"
#include "res/ResourceIds.h"

CMainFrame::CMainFrame() = default;

const MessageMap* CMainFrame::GetMessageMap() const
{
    static const MessageMap map(CMDIFrameWnd::GetMessageMap(),
        {
            MapMessage(WM_DISPLAYCHANGE, &CMainFrame::OnDisplayChange),
            MapCommand(ID_START_MODE1, &CMainFrame::OnOpenMainViewMode1),
            MapCommand(ID_START_MODE2, &CMainFrame::OnOpenMainViewMode2),
            MapCommand(ID_LANGUAGE_TOGGLE, &CMainFrame::OnReopenStartView),
        });
    return &map;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.x = 0;
    cs.y = 0;
    cs.cx = kWidth;
    cs.cy = kHeight;
    cs.style &= ~(FWS_PREFIXTITLE | WS_THICKFRAME);
    cs.exStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

CRect CMainFrame::MDIClientRect() const
{
    CRect client = CMDIFrameWnd::MDIClientRect();
    // Insets the child frames' area by kEdge on each side; for example, a client rect of (0, 0,
    // 1284, 690) becomes (2, 2, 1282, 688).
    client.DeflateRect(kEdge, kEdge);
    return client;
}

int CMainFrame::OnCreate()
{
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;
    ModifyStyle(WS_CAPTION | WS_BORDER | WS_THICKFRAME, 0);
    SetIcon(LoadPngResource(res::IDI_MAINFRAME), TRUE);
    // Centred on the work area; a window larger than it keeps its left and top edges inside.
    const CRect area = GetWorkArea();
    CRect window;
    GetWindowRect(&window);
    // The max keeps the left and top edges on the work area. For a 1284-wide window on a 1024-wide
    // area at left 0, (1024 − 1284) / 2 = −130, so x becomes 0.
    const int x = std::max(area.left, area.left + (area.Width() - window.Width()) / 2);
    const int y = std::max(area.top, area.top + (area.Height() - window.Height()) / 2);
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return 0;
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CMDIFrameWnd::OnSize(type, cx, cy);
    // The title is restored only in view modes 1 and 2; in any other mode a resize leaves the
    // caption text as it is.
    if ((type == SIZE_MAXIMIZED || type == SIZE_RESTORED) && (g_nViewMode == 1 || g_nViewMode == 2))
        SetWindowText(g_strAppTitle);
    CRect window;
    GetWindowRect(&window);
    // The region uses window coordinates, so the rect is first moved to the origin. A 1284 x 690
    // window then gives (2, 2, 1282, 688), which cuts 2 pixels from every side.
    window.OffsetRect(-window.left, -window.top);
    window.DeflateRect(kEdge, kEdge);
    CRgn region;
    region.CreateRectRgnIndirect(window);
    SetWindowRgn(&region, TRUE);
}

void CMainFrame::OnClose()
{
    // The link is stopped while the main view still exists, before the base handler goes on to
    // close the frame.
    if (g_pMainView != nullptr)
        g_pMainView->StopLink(0);
    CMDIFrameWnd::OnClose();
}

LRESULT CMainFrame::OnDisplayChange(WPARAM, LPARAM)
{
    // Every display change returns the window to the origin at its fixed size, wherever the
    // centring at creation put it.
    MoveWindow(0, 0, kWidth, kHeight);
    ShowWindow(SW_SHOW);
    return 1;
}

void CMainFrame::OpenMainView(int viewMode)
{
    // The synchronous send finishes closing the current document before the view mode changes and
    // a new one opens.
    SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    g_nViewMode = viewMode;
    // Each open from here clears the interface-language flag, whatever the system locale set at
    // start-up.
    g_bChineseUI = 0;
    auto* app = dynamic_cast<CVelmarApp*>(AfxGetApp());
    if (app == nullptr || app->m_pDocTemplate == nullptr)
        return;
    // The view comes from the application's CreateMainView, so a derived application's view is
    // used. The active child is maximised only when the open succeeds.
    if (app->m_pDocTemplate->OpenNewDocument(res::IDR_START_CHILD, [app] { return app->CreateMainView(); }) != nullptr)
        if (CMDIChildWnd* child = MDIGetActive())
            child->MDIMaximize();
    SetWindowText(g_strAppTitle);
}

void CMainFrame::OnOpenMainViewMode1()
{
    OpenMainView(1);
}

void CMainFrame::OnOpenMainViewMode2()
{
    OpenMainView(2);
}

void CMainFrame::OnReopenStartView()
{
    SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    auto* app = dynamic_cast<CVelmarApp*>(AfxGetApp());
    if (app == nullptr || app->m_pDocTemplate == nullptr)
        return;
    if (app->m_pDocTemplate->OpenNewDocument(res::IDR_START_CHILD, [] { return std::make_unique<CCaptionView>(); })
        != nullptr)
        if (CMDIChildWnd* child = MDIGetActive())
            child->MDIMaximize();
    g_bChineseUI = 0;
    SetWindowText(g_strAppTitle);
}
