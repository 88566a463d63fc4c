/*
 * Keeps a process-wide table of frame resources by id and builds frame windows from it: LoadFrame
 * fills creation values, CreateFrame keeps the title style, title, accelerators and menu, then
 * creates the window. Commands go to the active view, then the frame's own map, then the
 * application for the main window. An MDI frame holds raw pointers to its child frames and one
 * active child. A child registers itself only after its window exists, and it leaves the list on
 * WM_DESTROY; the frame, when destroyed first, detaches every child so none calls back into it.
 */
#include "platform/ui/FrameWnd.h"

#include <algorithm>
#include <map>

#include "platform/ui/App.h"
#include "platform/ui/StdCommands.h"

namespace
{
// A function-local static is built on first call, so registration works from any point of
// start-up.
std::map<UINT, FrameResource>& Resources()
{
    static std::map<UINT, FrameResource> resources;
    return resources;
}

bool IsMainWindow(const CWnd* wnd)
{
    const CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_pMainWnd == wnd;
}

// Bit 0x8000 of GetKeyState means the key is down; with Ctrl and Shift down the result is
// FSHIFT|FCONTROL (0x0C).
BYTE ModifiersDown()
{
    BYTE mods = 0;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        mods |= FSHIFT;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        mods |= FCONTROL;
    if (GetKeyState(VK_MENU) & 0x8000)
        mods |= FALT;
    return mods;
}
} // namespace

void RegisterFrameResource(const FrameResource& resource)
{
    // Registering an id twice replaces the earlier entry.
    Resources()[resource.id] = resource;
}

const FrameResource* FindFrameResource(UINT id)
{
    auto it = Resources().find(id);
    // The pointer survives registering other ids but not RestoreFrameResources, which replaces the
    // whole map.
    return it != Resources().end() ? &it->second : nullptr;
}

// ---------------------------------------------------------------- CFrameWnd

CFrameWnd::~CFrameWnd()
{
    DestroyWindow();
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    CREATESTRUCT cs;
    // Default size 640x480 at 0,0; PreCreateWindow may change any of it.
    cs.cx = 640;
    cs.cy = 480;
    cs.style = style;
    cs.parent = parent;
    if (const FrameResource* resource = FindFrameResource(resourceId))
        cs.name = resource->title;
    return CreateFrame(cs, resourceId);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CFrameWnd::CreateFrame(CREATESTRUCT cs, UINT resourceId)
{
    // A frame that already has a window is not created again.
    if (GetSafeHwnd() != nullptr || !PreCreateWindow(cs))
        return FALSE;
    // The FWS_ bits are title rules, not window styles: kept here and stripped from the style
    // passed to CreateEx.
    m_titleStyle = cs.style & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    m_title = cs.name;
    const FrameResource* resource = FindFrameResource(resourceId);
    // Cleared when the id has no resource, so a recreated frame keeps no earlier table.
    m_accelerators = resource != nullptr ? resource->accelerators : std::vector<Accelerator> {};
    m_menu.LoadMenu(resourceId);
    const DWORD style = cs.style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    return CreateEx(cs.exStyle, cs.name, style, CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy), cs.parent, 0);
}

BOOL CFrameWnd::SetMenu(CMenu* menu)
{
    // Only removal is supported; a non-null menu is refused.
    if (menu != nullptr)
        return FALSE;
    m_menu.DestroyMenu();
    return TRUE;
}

void CFrameWnd::OnUpdateFrameTitle(const CDocument* document)
{
    // With title "Editor" and document "a.txt": FWS_ADDTOTITLE gives "Editor - a.txt", adding
    // FWS_PREFIXTITLE gives "a.txt - Editor".
    if (!(m_titleStyle & FWS_ADDTOTITLE) || document == nullptr) {
        SetWindowText(m_title);
        return;
    }
    if (m_titleStyle & FWS_PREFIXTITLE)
        SetWindowText(document->GetTitle() + " - " + m_title);
    else
        SetWindowText(m_title + " - " + document->GetTitle());
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible)
{
    if (m_activeView != nullptr)
        m_activeView->OnInitialUpdate();
    OnUpdateFrameTitle(document);
    if (makeVisible)
        ShowWindow(SW_SHOW);
}

void CFrameWnd::RecalcLayout()
{
    if (m_activeView == nullptr || m_activeView->GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_activeView->MoveWindow(client);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code)
{
    if (m_activeView != nullptr && m_activeView->OnCmdMsg(id, code))
        return TRUE;
    // Code 0 is a menu command and 1 an accelerator (see PreTranslateMessage); the application's
    // CloseDocument result becomes the answer.
    if (id == ID_FILE_CLOSE && code <= 1 && m_activeView != nullptr && m_activeView->GetDocument() != nullptr
        && AfxGetApp() != nullptr)
        return AfxGetApp()->CloseDocument(m_activeView->GetDocument());
    if (CWnd::OnCmdMsg(id, code))
        return TRUE;
    if (IsMainWindow(this))
        return AfxGetApp()->OnCmdMsg(id, code);
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || m_accelerators.empty())
        return FALSE;
    const BYTE mods = ModifiersDown();
    for (const Accelerator& a : m_accelerators) {
        // FVIRTKEY is ignored and the modifiers must match exactly: an FCONTROL entry does not
        // fire with Ctrl+Shift down. The first match wins.
        if (a.key == msg->wParam && (a.flags & (FSHIFT | FCONTROL | FALT)) == mods) {
            // Sent as code 1, and the key is consumed whatever the command's handling returns.
            SendMessage(WM_COMMAND, MAKEWPARAM(a.command, 1), 0);
            return TRUE;
        }
    }
    return FALSE;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY && IsMainWindow(this))
        AfxGetApp()->EndRun(); // the run ends once its event loop is back
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // The view hears of a setting change only after the frame's own handling.
    if (message == WM_SETTINGCHANGE && m_activeView != nullptr && m_activeView->GetSafeHwnd() != nullptr)
        m_activeView->SendMessage(WM_SETTINGCHANGE, wParam, lParam);
    return result;
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND) {
        // The low four bits of a system command are masked off; every other system command is
        // swallowed with 0.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(WM_CLOSE);
        else if ((wParam & 0xFFF0) == SC_MINIMIZE)
            ShowWindow(SW_MINIMIZE);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- CMDIFrameWnd

CMDIFrameWnd::~CMDIFrameWnd()
{
    DestroyWindow();
}

LRESULT CMDIFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Children are detached before the base handles the destroy, so their later WM_DESTROY or
    // destructor never reaches this frame.
    if (message == WM_DESTROY) {
        for (CMDIChildWnd* child : m_children)
            child->DetachFromFrame();
        m_children.clear();
        m_active = nullptr;
    }
    if (message == WM_SETTINGCHANGE) {
        // A child frame may close its view in answer: pass it on over a copy.
        const std::vector<CMDIChildWnd*> children = m_children;
        for (CMDIChildWnd* child : children)
            if (std::find(m_children.begin(), m_children.end(), child) != m_children.end()
                && child->GetSafeHwnd() != nullptr)
                child->SendMessage(WM_SETTINGCHANGE, wParam, lParam);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_active != nullptr ? static_cast<CFrameWnd*>(m_active) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, UINT code)
{
    // The active child gets the command first, then this frame's own route.
    if (m_active != nullptr && m_active->OnCmdMsg(id, code))
        return TRUE;
    return CFrameWnd::OnCmdMsg(id, code);
}

CRect CMDIFrameWnd::MDIClientRect() const
{
    CRect client;
    GetClientRect(&client);
    return client;
}

void CMDIFrameWnd::RecalcLayout()
{
    CFrameWnd::RecalcLayout();
    const CRect client = MDIClientRect();
    // Only maximised children follow the frame's size.
    for (CMDIChildWnd* child : m_children)
        if (child->IsMaximized() && child->GetSafeHwnd() != nullptr)
            child->MoveWindow(client);
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
}

void CMDIFrameWnd::RemoveChild(CMDIChildWnd* child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    // The active child falls back to the last one added: with A, B, C and B active, removing B
    // makes C active.
    if (m_active == child)
        m_active = m_children.empty() ? nullptr : m_children.back();
}

// ---------------------------------------------------------------- CMDIChildWnd

CMDIChildWnd::~CMDIChildWnd()
{
    DestroyWindow();
    // Removing a child that is not listed erases nothing.
    if (m_mdiFrame != nullptr)
        m_mdiFrame->RemoveChild(this);
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    // The parent, or else the main window, must be an MDI frame that has its window.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(parent != nullptr ? parent : AfxGetMainWnd());
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return FALSE;
    CREATESTRUCT cs;
    CRect client;
    frame->GetClientRect(&client);
    // A new child starts at the size of the frame's client area.
    cs.cx = client.Width();
    cs.cy = client.Height();
    cs.style = style | WS_CHILD;
    cs.parent = frame;
    if (const FrameResource* resource = FindFrameResource(resourceId))
        cs.name = resource->title;
    if (!CreateFrame(cs, resourceId))
        return FALSE;
    if (!(GetStyle() & WS_CHILD)) { // PreCreateWindow must not make a child frame top-level
        DestroyWindow();
        return FALSE;
    }
    // Registered only after a successful creation, and made the active child.
    m_mdiFrame = frame;
    frame->AddChild(this);
    frame->MDIActivate(this);
    return TRUE;
}

void CMDIChildWnd::MDIMaximize()
{
    if (m_mdiFrame == nullptr || GetSafeHwnd() == nullptr)
        return;
    // The flag makes the frame's RecalcLayout keep resizing this child.
    m_maximized = true;
    MoveWindow(m_mdiFrame->MDIClientRect());
    ShowWindow(SW_SHOW);
}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY && m_mdiFrame != nullptr) {
        m_mdiFrame->RemoveChild(this);
        // Nulled so the destructor does not remove this child a second time.
        m_mdiFrame = nullptr;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

std::map<UINT, FrameResource> SaveFrameResources()
{
    // Returns a copy; later registrations do not change it.
    return Resources();
}

void RestoreFrameResources(std::map<UINT, FrameResource> saved)
{
    Resources() = std::move(saved);
}
