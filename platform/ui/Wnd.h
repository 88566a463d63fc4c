#pragma once
// A window: a Qt widget behind a handle, with a control id, a parent, styles,
// a text, a drawing surface and a message procedure.
//
// Messages. Every message reaches WindowProc(message, wParam, lParam), which
// offers it to the class's message map (MessageMap.h: the program's own
// messages, commands and control notifications by id or id range, WM_NOTIFY)
// and hands the standard ones to the virtual handlers named after them
// (OnPaint, OnTimer, OnLButtonDown...) with their parameters unpacked. A
// derived class overrides the handlers it needs and lists the rest in its
// map. A base handler does the default processing (Default()): for messages
// made from a Qt event, the hosting widget's own handling of that event;
// otherwise DefWindowProc.
// Qt's input, focus, paint and timer events arrive as the corresponding
// messages: mouse buttons and moves (client coordinates, MK_ flags), the wheel
// in units of 120, hover and leave after TrackMouseEvent, WM_SETCURSOR before
// every mouse move and press, keys (virtual-key codes) and characters,
// focus in and out.
//
// Painting. Each window draws into its own surface, an image of its client
// size that starts transparent, so the parent's picture shows wherever the
// window draws nothing; Qt composes the surfaces on screen. Invalidate and
// InvalidateRect collect an update region; WM_PAINT is dispatched when Qt
// repaints the widget, or at once by UpdateWindow. CPaintDC (WindowDC.h)
// draws into the update region, CClientDC anywhere at any time. Erasing
// (WM_ERASEBKGND) clears to the window's background brush, transparent by
// default for child windows.
//
// Top-level windows receive WM_CLOSE when the user closes them (the window
// decides; the default destroys it), WM_DISPLAYCHANGE when the screen's
// size changes and WM_SETTINGCHANGE (SPI_SETWORKAREA, 0) when the screen's
// work area changes (frames pass it on to their views, FrameWnd.h).
//
// Threads. Everything here runs on the user-interface thread except posting:
// PostMessage and ::PostMessage may be called from any thread; messages
// posted to one window arrive in order through Qt's event queue. A message
// posted to a window that is destroyed before it arrives is dropped.
// SendMessage is synchronous and refused (reported, result 0) off the
// user-interface thread.
//
// Controls report to their parent window by WM_COMMAND (wParam: id and
// notification code, lParam: the control's handle), WM_NOTIFY (an NMHDR
// record), WM_DRAWITEM / WM_MEASUREITEM, WM_HSCROLL / WM_VSCROLL and the
// control-colour messages (WM_CTLCOLORSTATIC...). Reflection: the parent first
// offers each of these to the control that sent it (OnChildNotify, which
// calls the control's reflected handlers OnReflectedCommand,
// OnReflectedNotify, CtlColor, OnReflectedScroll, DrawItem...); only what the
// control leaves reaches the parent's message map and its own handlers
// (OnCommand, OnNotify, OnCtlColor, OnDrawItem, OnHScroll...).
//
// Lifetime. The object owns its window; destroying either the object or the
// window (DestroyWindow) destroys the child windows first. Handles are never
// reused.

#include <QImage>
#include <QRegion>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"
#include "platform/gdi/Resources.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"

class QWidget;
class CDC;
class CFont;
class CRgn;
class CWnd;

class CWnd : public CCmdTarget
{
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // --- creation ---
    // Creates the window: a child of parent with WS_CHILD (rect in the
    // parent's client coordinates), otherwise a top-level window (rect in
    // screen coordinates) owned by parent when given. False when the window
    // exists already, a child has no created parent, or OnCreate refuses.
    virtual BOOL CreateEx(DWORD exStyle, const std::string& text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const std::string& text = {})
    {
        return CreateEx(0, text, style, rect, parent, id);
    }
    virtual BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND m_hWnd = nullptr;
    // The window of this handle, or null when it does not exist (any more).
    static CWnd* FromHandle(HWND hwnd);
    QWidget* GetWidget() const { return m_widget; }
    // The window hosted by this widget, or null.
    static CWnd* FromWidget(const QWidget* widget);

    // Makes this object the window of hwnd: the handle, the widget, the
    // state and the children pass to it, the object that had them keeps no
    // window. For binding member controls to a dialog's template controls
    // (a member of a class derived from the template control's class takes
    // over its window). False when this object has a window, hwnd is no
    // window, that window is handling a message, or this object is not built
    // on the standard control class of the window's object (reported; see
    // ControlBinding.h).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // --- identity and style ---
    CWnd* GetParent() const { return m_parent; }
    std::vector<CWnd*> GetChildren() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return static_cast<int>(m_id); }
    void SetDlgCtrlID(int id) { m_id = static_cast<UINT>(id); }
    DWORD GetStyle() const;
    DWORD GetExStyle() const { return m_exStyle; }
    // Removes, then adds style bits; with SWP_FRAMECHANGED in flags the window
    // repaints. A changed style sends WM_STYLECHANGED (wParam -16, lParam the
    // previous style) to the window. A top-level window without the whole of
    // WS_CAPTION is frameless.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // --- text (UTF-8) ---
    void SetWindowText(const std::string& text);
    virtual std::string GetWindowText() const { return m_text; }
    // The window's font (WM_SETFONT); not owned, null for the system font.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return m_font; }

    // --- state ---
    // Returns nonzero when the window was visible before.
    BOOL ShowWindow(int cmdShow);
    // Its own visibility flag (WS_VISIBLE) and those of its parents.
    BOOL IsWindowVisible() const;
    // Returns nonzero when the window was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    static BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr; }

    // --- geometry; children in the parent's client coordinates, top-level windows in screen ones ---
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    // insertAfter null raises the window unless SWP_NOZORDER.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetClientRect(RECT* rect) const;
    // In screen coordinates.
    void GetWindowRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    // The window cut to a region (client coordinates); null removes the cut.
    int SetWindowRgn(const QRegion* region, BOOL redraw);
    int SetWindowRgn(const CRgn* region, BOOL redraw);
    // The window's icon, large (bigIcon TRUE) or small (the task bar's);
    // both become sizes of the top-level widget's icon. Returns the previous one.
    QImage SetIcon(const QImage& icon, BOOL bigIcon);
    QImage GetIcon(BOOL bigIcon) const { return bigIcon ? m_bigIcon : m_smallIcon; }

    // --- painting ---
    // Without WS_CLIPCHILDREN the child windows under the rectangle are
    // invalidated too (with the same erase flag), so transparent children
    // redraw over what their parent repaints.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void ValidateRect(const RECT* rect);
    // Dispatches WM_PAINT at once when the update region is not empty.
    void UpdateWindow();
    BOOL RedrawWindow(const RECT* rect = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // The window's drawing surface (client size, premultiplied ARGB).
    QImage& Surface() { return m_surface; }
    const QImage& Surface() const { return m_surface; }
    // A client device context (CClientDC) to give back with ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    // What the screen shows in this client rectangle: the surfaces of the
    // parents under this window's own (client coordinates).
    QImage ComposedImage(const RECT& rect) const;
    // The window and its visible descendants as the screen shows them, after
    // painting what is pending in each (for tests and previews).
    QImage RenderWithChildren();
    // Background of erasing: none (transparent) or a colour.
    void SetBackgroundColor(COLORREF color);
    void ClearBackgroundColor();
    const QRegion& UpdateRegion() const { return m_invalid; }

    // --- focus, capture, cursor, timers ---
    // Gives this window the keyboard focus; returns the window that had it.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    // Mouse messages go to this window, wherever the pointer is, until released.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static BOOL ReleaseCapture();
    // Starts or restarts timer id with the period in milliseconds; WM_TIMER
    // (wParam id) arrives on the user-interface thread. Returns id, 0 on
    // failure. Timed by the process clock: with a ManualClock the timer fires
    // when a test advances the clock (WindowTimers.h).
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);
    // A window that lets the mouse through to the window below (as a static
    // control without SS_NOTIFY does).
    void SetMouseTransparent(bool transparent);
    // Leave (TME_LEAVE) and hover (TME_HOVER) notices, each once per request.
    BOOL TrackMouseEvent(DWORD flags, DWORD hoverTimeMs = HOVER_DEFAULT);

    // --- messages ---
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Key, character and mouse-button messages (not moves) are offered here
    // first, to the window they are for and then to its parents up to its
    // top-level window; TRUE consumes the message (it is not dispatched). The
    // base consumes nothing.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // A message box through the replaceable service (UiServices.h); returns the answer (IDOK...).
    int MessageBox(const std::string& text, const std::string& caption = {}, UINT type = 0);

    // --- used by the hosting widget (HostWidget.h) ---
    // Dispatches a message made from a Qt event; base runs the widget's own handling.
    LRESULT DispatchFromHost(UINT message, WPARAM wParam, LPARAM lParam, const std::function<void()>& base);
    void HostResized();
    void HostPaint(bool nativePaint, const QRegion& exposed, const std::function<void()>& base);
    // Timer id of this window is due (WindowTimers.h).
    void HostTimerFired(UINT_PTR id);
    void HostMouseInside(bool inside);
    void HostDestroyed();
    // The user asked to close a top-level window: WM_CLOSE decides.
    void HostClose();
    bool IsMouseInside() const { return m_mouseInside; }
    // True while Qt paints a natively painted control: what its device
    // contexts draw is shown at the end of that paint without a further update.
    bool IsHostPainting() const { return m_hostPainting; }
    // Runs a WM_PAINT dispatch for the pending update region (surface windows).
    // inPaintEvent: called from the widget's paint event, which shows the
    // surface itself (no repaint is asked for).
    void DispatchPaint(bool inPaintEvent = false);
    // Region and erase flag of the paint in progress (CPaintDC).
    const QRegion& PaintRegion() const { return m_paintRegion; }
    bool TakeErasePending();
    COLORREF BackgroundColor() const { return m_bkColor; }
    bool HasBackground() const { return m_hasBackground; }

protected:
    // Creates the widget that hosts this window: a plain HostWidget<QWidget>
    // by default. Standard controls return e.g. new HostWidget<QLineEdit>(this,
    // true, parent): with nativePaint true Qt paints them as the default
    // processing of WM_PAINT, and what OnPaint draws lies on top.
    virtual QWidget* CreateHost(QWidget* parent, bool topLevel);
    // Called once the window exists, before WM_CREATE, and after
    // SubclassWindow has given this object a template's window; a control
    // adjusts its styles here.
    virtual void PreSubclassWindow() { }
    // Called when the text changed (WM_SETTEXT's default processing).
    virtual void OnTextChanged() { }
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // --- handlers; the base versions do the default processing ---
    virtual int OnCreate();
    virtual void OnDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnEnable(BOOL enable);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);
    virtual void OnMButtonDown(UINT flags, CPoint point);
    virtual void OnMButtonUp(UINT flags, CPoint point);
    // point in screen coordinates; delta in units of 120 per notch, positive away from the user.
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual void OnMouseHover(UINT flags, CPoint point);
    virtual void OnMouseLeave();
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    virtual void OnCaptureChanged(CWnd* wnd);
    virtual UINT OnGetDlgCode();
    // WM_COMMAND: TRUE when handled. The base offers it to the message map (OnCmdMsg).
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_CLOSE; the default destroys the window.
    virtual void OnClose();

    // --- control notifications at the parent (after the control's reflection) ---
    // WM_NOTIFY; TRUE when handled, with the answer in *result. The base
    // offers it to the message map.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The control-colour messages: a brush, or null for the control's default look.
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    virtual void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    // code SB_/TB_; scrollBar: the control that scrolled (slider, spin), else null.
    virtual void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
    virtual void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);

    // --- reflection: the control's own handling of what it sent its parent ---
    // Offered a notification this window sent to its parent; TRUE when it
    // handled it (the parent then does not see it), with the answer in *result.
    // The default calls the reflected handlers below.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Reflected WM_COMMAND; TRUE when handled.
    virtual BOOL OnReflectedCommand(UINT code);
    // Reflected WM_NOTIFY; TRUE when handled, with the answer in *result.
    virtual BOOL OnReflectedNotify(NMHDR* header, LRESULT* result);
    // Reflected control colour: a brush (handled), or null to let the parent choose.
    virtual HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    // Reflected WM_HSCROLL / WM_VSCROLL; TRUE when handled.
    virtual BOOL OnReflectedScroll(UINT message, UINT code, UINT pos);
    // Sends WM_COMMAND with the notification code to the parent.
    void NotifyParent(UINT code);
    // Sends WM_NOTIFY with the record (its header filled in here) to the parent; returns the answer.
    LRESULT NotifyParent(NMHDR* header, UINT code);

private:
    struct Dispatch {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const std::function<void()>* base;
        bool baseDone;
    };
    // WM_NOTIFY and the messages a control sends its parent that are offered
    // back to the control first (drawing, colours, scrolling).
    static bool IsControlMessage(UINT message);
    HWND ControlMessageSender(UINT message, WPARAM wParam, LPARAM lParam) const;
    // The control-message part of WindowProc; false when message is not one.
    bool DispatchControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void ApplyGeometry(const QRect& geometry);
    void ResizeSurface();
    void DestroyChildren();

    QWidget* m_widget = nullptr;
    CWnd* m_parent = nullptr;
    UINT m_id = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    std::string m_text;
    CFont* m_font = nullptr;
    QImage m_surface;
    QRegion m_invalid;
    QRegion m_paintRegion;
    bool m_erasePending = false;
    bool m_hasBackground = false;
    COLORREF m_bkColor = 0;
    bool m_mouseInside = false;
    QImage m_bigIcon, m_smallIcon;
    DWORD m_trackFlags = 0;
    QSize m_lastSize;
    // The hover notice's timer among the window's timers.
    static constexpr UINT_PTR kHoverTimerId = ~UINT_PTR { 0 };
    std::vector<Dispatch> m_dispatch;
    bool m_destroying = false;
    bool m_hostPainting = false;
};

// --- process-wide functions of the window layer ---
// Thread-safe; FALSE when the window does not exist.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// User-interface thread only; 0 when the window does not exist.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hwnd);
// True on the thread that runs the Qt application.
bool IsUiThread();
HWND GetCapture();
BOOL ReleaseCapture();
HWND GetFocus();
// Sets the cursor of the window whose WM_SETCURSOR is being handled (else of
// the capture window); returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);
// High bit set while the key is down (as far as the windows have seen).
short GetKeyState(int virtualKey);
BOOL GetCursorPos(POINT* point);
// Forgets the input state the windows have seen: capture (released), the
// cursor, the keys held and the last focused window. For a test harness
// between tests.
void ResetWindowInputState();
// Number of windows that exist (a test harness checks that none is left).
std::size_t WindowCount();
