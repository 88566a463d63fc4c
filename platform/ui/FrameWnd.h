#pragma once
// Frame windows: CFrameWnd (a top-level frame holding a view), CMDIFrameWnd
// (the main frame holding child frames) and CMDIChildWnd (a child frame).
//
// Creation: LoadFrame(resource id, style, parent) takes the title and the
// accelerator table of the frame resource of that id (RegisterFrameResource)
// and the menu of that id when one is registered (held, never drawn; SetMenu
// (nullptr) removes it); PreCreateWindow may change the creation values first.
// A frame without the whole of WS_CAPTION is frameless.
//
// Commands: WM_COMMAND to a frame goes to the active view, then to the frame's
// own message map, and for the application's main window then to the
// application; an MDI frame offers it to its active child frame first.
// ID_FILE_CLOSE, when the active view takes it not, closes the view's
// document with its frame and view (CWinApp::CloseDocument).
// Accelerators: a key-down in the frame or any window inside it that matches
// an entry of the table becomes WM_COMMAND (code 1) to the frame and is
// consumed whether or not anyone handles the command.
// Setting changes: WM_SETTINGCHANGE to a frame, once its own map has had it,
// goes to its view; an MDI frame passes it to each child frame as well.
// Destroying the application's main window ends the application's run.
// User-interface thread.

#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/View.h"
#include "platform/ui/Wnd.h"

class CMDIChildWnd;

constexpr DWORD WS_OVERLAPPEDWINDOW
    = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Frame title styles: the document title follows the frame's (FWS_ADDTOTITLE),
// or precedes it too (with FWS_PREFIXTITLE).
constexpr DWORD FWS_ADDTOTITLE = 0x00008000, FWS_PREFIXTITLE = 0x00004000;

struct CREATESTRUCT {
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string name;
    CWnd* parent = nullptr;
};

// Accelerator flags
constexpr BYTE FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;
struct Accelerator {
    BYTE flags = FVIRTKEY; // FSHIFT, FCONTROL, FALT: the modifiers that must be down (and no others)
    WORD key = 0; // virtual-key code
    WORD command = 0;
};

struct FrameResource {
    UINT id = 0;
    std::string title;
    std::vector<Accelerator> accelerators;
};
void RegisterFrameResource(const FrameResource& resource);
const FrameResource* FindFrameResource(UINT id);
// The registered frame resources, for a test harness to put back after a test.
std::map<UINT, FrameResource> SaveFrameResources();
void RestoreFrameResources(std::map<UINT, FrameResource> saved);

class CFrameWnd : public CWnd
{
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Creates the frame (see above); a missing resource leaves title and
    // accelerators empty. False when the window cannot be created.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr);
    // Changes the creation values; FALSE stops the creation. The base accepts.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    CView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CView* view) { m_activeView = view; }
    // The frame whose view is active: this, or an MDI frame's active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CMenu* GetMenu() { return m_menu.IsLoaded() ? &m_menu : nullptr; }
    // Only removal (null) is supported: the frame's menus are never drawn.
    BOOL SetMenu(CMenu* menu);
    const std::vector<Accelerator>& Accelerators() const { return m_accelerators; }
    const std::string& GetTitle() const { return m_title; }
    // The frame's title with the document's per FWS_ADDTOTITLE / FWS_PREFIXTITLE.
    void OnUpdateFrameTitle(const CDocument* document);
    // Runs the view's initial update and shows the frame when makeVisible.
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    // Sizes the view to the client area.
    virtual void RecalcLayout();

    // Offers a command along the route (active view, the frame's own map,
    // the application); TRUE when someone handled it.
    BOOL OnCmdMsg(UINT id, UINT code) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL CreateFrame(CREATESTRUCT cs, UINT resourceId);

private:
    CView* m_activeView = nullptr;
    CMenu m_menu;
    std::vector<Accelerator> m_accelerators;
    std::string m_title;
    DWORD m_titleStyle = 0;
};

// The main frame: its child frames fill its client area when maximised.
class CMDIFrameWnd : public CFrameWnd
{
public:
    ~CMDIFrameWnd() override;
    CMDIChildWnd* MDIGetActive() const { return m_active; }
    void MDIActivate(CMDIChildWnd* child) { m_active = child; }
    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT id, UINT code) override;
    void RecalcLayout() override;
    // The area that maximised child frames fill (client coordinates): the
    // client area by default; a frame whose client area has a sunken edge
    // gives it without that edge.
    virtual CRect MDIClientRect() const;
    // Called by the child frames.
    void AddChild(CMDIChildWnd* child);
    void RemoveChild(CMDIChildWnd* child);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_active = nullptr;
};

// A child frame inside a CMDIFrameWnd (WS_CHILD is added to its style).
class CMDIChildWnd : public CFrameWnd
{
public:
    ~CMDIChildWnd() override;
    BOOL LoadFrame(
        UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_mdiFrame; }
    // Fills the main frame's client area from now on (and shows the frame).
    void MDIMaximize();
    bool IsMaximized() const { return m_maximized; }
    // The main frame is going away.
    void DetachFromFrame() { m_mdiFrame = nullptr; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CMDIFrameWnd* m_mdiFrame = nullptr;
    bool m_maximized = false;
};
