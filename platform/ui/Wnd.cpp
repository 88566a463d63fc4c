/*
 * Emulates Win32 windows on Qt widgets. Each CWnd owns a host QWidget, a handle from a
 * process-wide registry, and an ARGB surface image that device contexts draw into and that is
 * copied onto the widget when Qt paints. The host functions turn widget events into window
 * messages, offer those messages to PreTranslateMessage up the parent chain, and send them through
 * DispatchFromHost. DispatchFromHost keeps a stack of dispatches, so Default can run the widget's
 * own Qt handling or DefWindowProc. Posted messages travel as Qt events to a Pump on the
 * application thread, and the capture, cursor, key and focus state live in file-level globals.
 */
#include "platform/ui/Wnd.h"

#include "platform/core/Clock.h"

#include <QIcon>
#include <QPixmap>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/gdi/Diagnostics.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WindowTimers.h"

namespace
{

// ---- handles ----
struct Registry {
    // Every access to the map takes this lock. This lets PostMessage and IsWindow, which check no
    // thread, read the map.
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, CWnd*> windows;
    // Handles come from this counter, which only increases, so a destroyed window's handle is not
    // handed out again and a stale handle finds no window.
    std::uintptr_t next = 0x10000;
};

Registry& Windows()
{
    // The function-local static is built on first use, and C++ makes that initialisation
    // thread-safe.
    static Registry registry;
    return registry;
}

HWND Register(CWnd* wnd)
{
    Registry& r = Windows();
    std::lock_guard lock(r.mutex);
    const std::uintptr_t id = r.next++;
    r.windows.emplace(id, wnd);
    // The handle is only a key into the map and does not point at the window.
    return reinterpret_cast<HWND>(id);
}

void Unregister(HWND hwnd)
{
    Registry& r = Windows();
    std::lock_guard lock(r.mutex);
    r.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

bool Exists(HWND hwnd)
{
    Registry& r = Windows();
    std::lock_guard lock(r.mutex);
    return r.windows.count(reinterpret_cast<std::uintptr_t>(hwnd)) != 0;
}

// ---- posting ----
class PostedMessage : public QEvent
{
public:
    static QEvent::Type TypeId()
    {
        // The static keeps one registered event type for the process, shared by every
        // PostedMessage.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l)
        : QEvent(TypeId())
        , hwnd(h)
        , message(m)
        , wParam(w)
        , lParam(l)
    {
    }
    clk::PostedToken pending; // counted until delivered or dropped (the clock's pacing)
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Receives posted messages on the user-interface thread.
class Pump : public QObject
{
protected:
    void customEvent(QEvent* e) override
    {
        // Custom events of any other type are ignored.
        if (e->type() != PostedMessage::TypeId())
            return;
        auto* m = static_cast<PostedMessage*>(e);
        // The window is looked up at delivery, so a message posted to a window destroyed in the
        // meantime is dropped.
        if (CWnd* wnd = CWnd::FromHandle(m->hwnd))
            wnd->SendMessage(m->message, m->wParam, m->lParam);
    }
};

// The pump is atomic because PostMessage loads it from any thread, while EnsurePump stores it from
// CreateEx on the user-interface thread.
std::atomic<Pump*> g_pump { nullptr };

// Sends message to every top-level window, in handle order.
void SendToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handles are copied under the lock and the lock is released before sending, so handlers may
    // create or destroy windows. Each handle is looked up again before use.
    std::vector<HWND> handles;
    {
        Registry& r = Windows();
        std::lock_guard lock(r.mutex);
        for (const auto& [id, wnd] : r.windows)
            handles.push_back(reinterpret_cast<HWND>(id));
    }
    // Handles only increase, so sorting them gives creation order.
    std::sort(handles.begin(), handles.end());
    for (HWND h : handles) {
        CWnd* wnd = CWnd::FromHandle(h);
        if (wnd != nullptr && !(wnd->GetStyle() & WS_CHILD))
            wnd->SendMessage(message, wParam, lParam);
    }
}

// Sends WM_DISPLAYCHANGE (32 bits per pixel, new width and height) to every top-level window.
void BroadcastDisplayChange(const QRect& geometry)
{
    // The width goes in the low word and the height in the high word, for example 1920 by 1080
    // packed into one LPARAM.
    SendToTopLevelWindows(WM_DISPLAYCHANGE, 32, MAKELPARAM(geometry.width(), geometry.height()));
}

// Sends WM_SETTINGCHANGE (SPI_SETWORKAREA, 0) to every top-level window: the work area changed.
void BroadcastWorkAreaChange()
{
    SendToTopLevelWindows(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

void EnsurePump()
{
    // The pump is created once, and only after the application object exists, because it needs the
    // application thread.
    if (g_pump.load() != nullptr || QCoreApplication::instance() == nullptr)
        return;
    auto* pump = new Pump; // lives for the process
    // Moving the pump to the application's thread makes customEvent, and so every posted message,
    // run there whatever thread posted.
    pump->moveToThread(QCoreApplication::instance()->thread());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QObject::connect(screen, &QScreen::geometryChanged, pump, BroadcastDisplayChange);
        QObject::connect(screen, &QScreen::availableGeometryChanged, pump, [] { BroadcastWorkAreaChange(); });
    }
    g_pump.store(pump);
}

// ---- input state ----
CWnd* g_capture = nullptr;
// This is the window whose WM_SETCURSOR is being handled. SetCursor applies the cursor to it, or
// to the capture window when it is null.
CWnd* g_cursorTarget = nullptr;
// This is the last cursor given to SetCursor, and GetCursor returns it.
HCURSOR g_cursor = nullptr;
// Holds the virtual keys and mouse buttons the host handlers saw go down and not yet come up;
// GetKeyState reads it.
std::set<UINT> g_keysDown;
// This counts how deep DispatchFromHost calls are nested. While it is positive, DestroyWindow
// defers deleting the widget, which may be the one whose event is being handled.
int g_dispatchDepth = 0;

// An empty function gives a dispatch no host base, so Default falls back to DefWindowProc for it.
const std::function<void()> kNoBase;

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    // Only left, right and middle buttons, Shift and Ctrl map to flags. Alt and extra buttons add
    // nothing.
    UINT f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

UINT VirtualKey(int key)
{
    // Letters and digits map to their ASCII codes, so Qt::Key_C gives 'C'. F1 to F24 follow VK_F1
    // one by one.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        // A result of 0 means the key has no virtual key. Such keys send no WM_KEYDOWN or WM_KEYUP
        // and leave the key state alone.
        return 0;
    }
}

// The offscreen platform cannot grab; there the window layer's own routing suffices.
bool CanGrab()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// Offers an input message to the window and its parents up to its top-level
// window (PreTranslateMessage); true when one consumed it or the window died.
bool PreTranslate(CWnd* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    // msg.hwnd stays the target's handle while each parent in turn is offered the message.
    MSG msg { target->GetSafeHwnd(), message, wParam, lParam };
    for (CWnd* w = target; w != nullptr;) {
        const HWND h = w->GetSafeHwnd();
        const bool topLevel = !(w->GetStyle() & WS_CHILD);
        if (w->PreTranslateMessage(&msg))
            return true;
        // If a handler destroyed the target, the message counts as consumed, so the caller does
        // not go on to dispatch it.
        if (!IsWindow(msg.hwnd))
            return true;
        // The walk stops after the top-level window. It also stops when w no longer owns its
        // handle after its PreTranslateMessage, because it was destroyed or subclassed, since its
        // parent link may no longer hold.
        if (topLevel || CWnd::FromHandle(h) != w)
            break;
        w = w->GetParent();
    }
    return false;
}

bool IsPlainWidget(const QWidget* w)
{
    // This is an exact class test. A QWidget subclass, such as a Qt control host, has its own
    // meta-object and gives false.
    return w->metaObject() == &QWidget::staticMetaObject;
}

} // namespace

// ---------------------------------------------------------------- host events

namespace host
{

void Init(QWidget* widget)
{
    // Mouse tracking delivers moves with no button held, which enter and leave detection and hover
    // tracking need.
    widget->setMouseTracking(true);
    // Plain hosts take no keyboard focus from Qt. Hosts for Qt controls keep their own focus
    // policy.
    if (IsPlainWidget(widget))
        widget->setFocusPolicy(Qt::NoFocus);
}

void Mouse(CWnd* owner, QWidget* widget, QMouseEvent* e, const std::function<void()>& base)
{
    // While another window holds capture, the event goes to that window, with the point remapped
    // from global coordinates. For example, global (300,200) over a captor at global (250,150)
    // gives (50,50).
    CWnd* target = owner;
    QPoint local = e->position().toPoint();
    bool redirected = false;
    if (g_capture != nullptr && g_capture != owner && g_capture->GetWidget() != nullptr) {
        target = g_capture;
        local = g_capture->GetWidget()->mapFromGlobal(e->globalPosition().toPoint());
        redirected = true;
    }
    (void)widget;
    UINT message = WM_MOUSEMOVE;
    const Qt::MouseButton b = e->button();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // Any button other than right or middle, extra buttons included, is reported as left.
        message = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
        break;
    case QEvent::MouseButtonRelease:
        message = b == Qt::RightButton ? WM_RBUTTONUP : b == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
        break;
    case QEvent::MouseButtonDblClick:
        message = b == Qt::RightButton ? WM_RBUTTONDBLCLK : b == Qt::MiddleButton ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        break;
    default:
        break;
    }
    const UINT vk = b == Qt::RightButton ? VK_RBUTTON : VK_LBUTTON;
    // Presses and double clicks mark the button down for GetKeyState, and releases clear it.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
        g_keysDown.insert(vk);
    else if (e->type() == QEvent::MouseButtonRelease)
        g_keysDown.erase(vk);

    // Enter and leave come only from moves that are not redirected, because a redirected point
    // belongs to another window's coordinates.
    if (!redirected && message == WM_MOUSEMOVE) {
        const bool inside = widget->rect().contains(local);
        if (inside != target->IsMouseInside())
            target->HostMouseInside(inside);
    }
    // WM_SETCURSOR is sent only without capture, for moves and presses. g_cursorTarget is set
    // around the send so that SetCursor in handlers applies to this target, and it is then
    // restored for nested calls.
    if (g_capture == nullptr
        && (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN
            || message == WM_MBUTTONDOWN)) {
        CWnd* saved = g_cursorTarget;
        g_cursorTarget = target;
        target->DispatchFromHost(WM_SETCURSOR, reinterpret_cast<WPARAM>(target->GetSafeHwnd()),
            MAKELPARAM(HTCLIENT, static_cast<int>(message)), kNoBase);
        g_cursorTarget = saved;
        // A cursor handler may destroy the window. In that case the mouse message itself is not
        // sent.
        if (target->GetSafeHwnd() == nullptr)
            return;
    }
    const WPARAM flags = MouseFlags(e->buttons(), e->modifiers());
    const LPARAM point = MAKELPARAM(local.x(), local.y());
    // Button messages, like keys, pass the windows' PreTranslateMessage first.
    if (message != WM_MOUSEMOVE && PreTranslate(target, message, flags, point)) {
        e->accept();
        return;
    }
    // A redirected event gets no base, so the owner widget's Qt handling does not run for a point
    // that belongs to the captor.
    target->DispatchFromHost(message, flags, point, redirected ? kNoBase : base);
    e->accept();
}

void Wheel(CWnd* owner, QWidget*, QWheelEvent* e, const std::function<void()>& base)
{
    const QPoint global = e->globalPosition().toPoint();
    // Only the vertical angle delta is used. The point is in screen coordinates, unlike the points
    // of button messages.
    const int delta = e->angleDelta().y();
    e->accept();
    owner->DispatchFromHost(WM_MOUSEWHEEL,
        MAKEWPARAM(static_cast<int>(MouseFlags(e->buttons(), e->modifiers())), delta),
        MAKELPARAM(global.x(), global.y()), base);
}

void Key(CWnd* owner, QKeyEvent* e, bool down, const std::function<void()>& base)
{
    const UINT vk = VirtualKey(e->key());
    if (vk != 0) {
        if (down)
            g_keysDown.insert(vk);
        else
            g_keysDown.erase(vk);
    }
    // The flags hold the scan code's low byte, 0x4000 for auto-repeat and 0xC000 on release. They
    // form the high word, above a repeat count of 1. For example, scan code 0x1E held down and
    // repeating gives 0x401E.
    const UINT flags = (e->nativeScanCode() & 0xFF) | (e->isAutoRepeat() ? 0x4000u : 0u) | (down ? 0u : 0xC000u);
    const LPARAM lParam = MAKELPARAM(1, static_cast<int>(flags));
    const QString text = e->text();
    // A key that types text does its own typing as the default of WM_CHAR.
    const bool types = down && !text.isEmpty();
    HWND hwnd = owner->GetSafeHwnd();
    if (vk != 0 && PreTranslate(owner, down ? WM_KEYDOWN : WM_KEYUP, vk, lParam)) {
        e->accept();
        return;
    }
    bool ran = false;
    // once runs the host base at most one time, however many of the key and character dispatches
    // call Default.
    const std::function<void()> once = [&] {
        if (!ran) {
            ran = true;
            base();
        }
    };
    e->accept();
    // For keys that type text, WM_KEYDOWN gets no base, and the base is offered with each WM_CHAR
    // instead. A key with neither a virtual key nor text runs the base directly.
    if (vk != 0)
        owner->DispatchFromHost(down ? WM_KEYDOWN : WM_KEYUP, vk, lParam, types ? kNoBase : once);
    else if (!types)
        once();
    if (types) {
        for (const char32_t ch : text.toUcs4()) {
            // The loop stops if an earlier character's handler destroyed or subclassed the owner.
            if (CWnd::FromHandle(hwnd) != owner)
                return;
            if (PreTranslate(owner, WM_CHAR, ch, lParam))
                continue;
            owner->DispatchFromHost(WM_CHAR, ch, lParam, once);
        }
    }
    if (ran && owner->GetWidget() != nullptr && !IsPlainWidget(owner->GetWidget()))
        return; // the control's own handling decided about propagation
    e->accept();
}

// Holds the handle of the last window to gain focus. The next WM_SETFOCUS sends it as the previous
// window, and ResetWindowInputState clears it.
HWND s_focus = nullptr;

void Focus(CWnd* owner, QFocusEvent* e, bool in, const std::function<void()>& base)
{
    if (in) {
        const HWND old = s_focus;
        s_focus = owner->GetSafeHwnd();
        owner->DispatchFromHost(WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0, base);
    } else {
        // s_focus keeps this window: the next WM_SETFOCUS names it as the old one.
        CWnd* next = CWnd::FromWidget(QApplication::focusWidget());
        owner->DispatchFromHost(
            WM_KILLFOCUS, reinterpret_cast<WPARAM>(next != nullptr ? next->GetSafeHwnd() : nullptr), 0, base);
    }
    (void)e;
}

void Activate(CWnd* owner, bool active)
{
    HWND other = nullptr;
    if (!active) {
        // On deactivation, lParam names the newly active window. It is null when that window is
        // this one or is not a host.
        CWnd* now = CWnd::FromWidget(QApplication::activeWindow());
        if (now != nullptr && now != owner)
            other = now->GetSafeHwnd();
    }
    owner->SendMessage(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, reinterpret_cast<LPARAM>(other));
}

void Enter(CWnd* owner)
{
    // Enter and Leave act only on a change of state, so a duplicate leave sends no second
    // WM_MOUSELEAVE.
    if (!owner->IsMouseInside())
        owner->HostMouseInside(true);
}

void Leave(CWnd* owner)
{
    if (owner->IsMouseInside())
        owner->HostMouseInside(false);
}

} // namespace host

// ---------------------------------------------------------------- CWnd

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // DestroyWindow returns at once for a window already destroyed, so this does nothing more
    // then.
    DestroyWindow();
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    Registry& r = Windows();
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it != r.windows.end() ? it->second : nullptr;
}

CWnd* CWnd::FromWidget(const QWidget* widget)
{
    // Only widgets built on HostBridge map back to a window. Any other widget, or null, gives
    // null.
    const auto* bridge = dynamic_cast<const HostBridge*>(widget);
    return bridge != nullptr ? bridge->Owner() : nullptr;
}

QWidget* CWnd::CreateHost(QWidget* parent, bool topLevel)
{
    auto* w = new HostWidget<QWidget>(this, false, parent);
    // CreateEx sets the complete top-level window flags later, from the styles.
    if (topLevel)
        w->setWindowFlag(Qt::Window, true);
    return w;
}

BOOL CWnd::CreateEx(DWORD exStyle, const std::string& text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_hWnd != nullptr || !IsUiThread()) {
        ReportError("CWnd::CreateEx: window exists already or not on the user-interface thread");
        return FALSE;
    }
    const bool child = (style & WS_CHILD) != 0;
    // A child needs a created parent, because its widget becomes a child of the parent's widget.
    if (child && (parent == nullptr || parent->m_widget == nullptr))
        return FALSE;
    EnsurePump();
    // Visibility and the disabled state live in the widget, not in m_style, and GetStyle adds them
    // back. They are applied after WM_CREATE.
    m_style = style & ~(WS_VISIBLE | WS_DISABLED);
    m_exStyle = exStyle;
    m_id = id;
    m_text = text;
    m_parent = parent;
    QWidget* parentWidget = parent != nullptr ? parent->m_widget : nullptr;
    m_widget = CreateHost(parentWidget, !child);
    const auto* bridge = dynamic_cast<const HostBridge*>(m_widget);
    const bool nativePaint = bridge != nullptr && bridge->NativePaint();
    if (!child) {
        Qt::WindowFlags flags = Qt::Window;
        // Only a full WS_CAPTION keeps the system frame. Every other top-level window is
        // frameless.
        if ((style & WS_CAPTION) != WS_CAPTION)
            flags |= Qt::FramelessWindowHint;
        if (exStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        if (exStyle & WS_EX_TOOLWINDOW)
            flags |= Qt::Tool;
        m_widget->setWindowFlags(flags);
        m_widget->setWindowTitle(QString::fromStdString(text));
        // Qt paints the background of its own controls.
        m_hasBackground = !nativePaint;
        m_bkColor = GetSysColor(COLOR_BTNFACE);
    }
    // The handle exists before geometry and PreSubclassWindow run, so anything sent to the window
    // from there reaches it.
    m_hWnd = Register(this);
    const CRect rc(rect);
    ApplyGeometry(QRect(rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height())));
    ResizeSurface();
    m_lastSize = m_widget->size();
    PreSubclassWindow();
    // PreSubclassWindow may destroy the window, so the handle is checked again before WM_CREATE.
    if (m_hWnd == nullptr)
        return FALSE;
    // Returning -1 from WM_CREATE cancels creation: the window is destroyed and CreateEx returns
    // FALSE.
    if (SendMessage(WM_CREATE) == static_cast<LRESULT>(-1)) {
        DestroyWindow();
        return FALSE;
    }
    if (m_hWnd == nullptr)
        return FALSE;
    // The first WM_SIZE gives handlers the initial client size before the window is enabled or
    // shown.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_lastSize.width(), m_lastSize.height()));
    // Disabling and showing come after WM_CREATE and WM_SIZE, so WM_ENABLE and WM_SHOWWINDOW reach
    // a fully created window.
    if (style & WS_DISABLED)
        EnableWindow(FALSE);
    Invalidate(TRUE);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

void CWnd::DestroyChildren()
{
    // GetChildren returns a vector, so a child that unlinks itself while being destroyed does not
    // disturb the loop.
    for (CWnd* c : GetChildren())
        c->DestroyWindow();
}

BOOL CWnd::DestroyWindow()
{
    // m_destroying stops reentry from WM_DESTROY handlers, or from children, that try to destroy
    // this window again.
    if (m_hWnd == nullptr || m_destroying)
        return FALSE;
    m_destroying = true;
    // WM_DESTROY is sent while the children still exist, and the children are destroyed after it.
    SendMessage(WM_DESTROY);
    DestroyChildren();
    if (g_capture == this)
        ReleaseCapture();
    if (g_cursorTarget == this)
        g_cursorTarget = nullptr;
    // Timers stop and the handle leaves the registry before the widget goes. A timer due later or
    // a message delivered later then finds no window.
    window_timers::StopAll(m_hWnd);
    Unregister(m_hWnd);
    m_hWnd = nullptr;
    QWidget* w = m_widget;
    m_widget = nullptr;
    if (auto* bridge = dynamic_cast<HostBridge*>(w))
        bridge->Detach();
    w->hide();
    // During a dispatch the widget's event may still be running, so Qt deletes the widget later
    // from its event loop.
    if (g_dispatchDepth > 0)
        w->deleteLater();
    else
        delete w;
    m_parent = nullptr;
    CDC::ReleaseImage(&m_surface);
    m_surface = QImage();
    m_invalid = QRegion();
    m_dispatch.clear();
    m_destroying = false;
    return TRUE;
}

void CWnd::HostDestroyed()
{
    // The widget went away without DestroyWindow (its Qt parent was deleted).
    if (g_capture == this)
        g_capture = nullptr;
    if (g_cursorTarget == this)
        g_cursorTarget = nullptr;
    // This is the same cleanup as DestroyWindow, but it sends no WM_DESTROY and does not delete
    // the widget.
    if (m_hWnd != nullptr) {
        window_timers::StopAll(m_hWnd);
        Unregister(m_hWnd);
    }
    m_hWnd = nullptr;
    m_widget = nullptr;
    CDC::ReleaseImage(&m_surface);
    m_surface = QImage();
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    CWnd* old = FromHandle(hwnd);
    // Subclassing is refused for an unknown handle, for a window that is mid-dispatch or
    // mid-destruction, for this same object, or when this object already has a window.
    if (old == nullptr || old == this || m_hWnd != nullptr || !old->m_dispatch.empty() || old->m_destroying)
        return FALSE;
    // A non-empty mismatch text means the two objects cannot share the window, and it is reported.
    if (const std::string mismatch = BindingMismatch(*this, *old); !mismatch.empty()) {
        ReportError("SubclassWindow: " + mismatch);
        return FALSE;
    }
    // Children are collected before the widget moves, because GetChildren matches on m_parent ==
    // old and finds nothing once old has no widget.
    const std::vector<CWnd*> children = old->GetChildren();
    m_widget = std::exchange(old->m_widget, nullptr);
    m_parent = std::exchange(old->m_parent, nullptr);
    m_id = old->m_id;
    m_style = old->m_style;
    m_exStyle = old->m_exStyle;
    m_text = old->m_text;
    m_font = old->m_font;
    CDC::ReleaseImage(&old->m_surface);
    m_surface = std::exchange(old->m_surface, QImage());
    m_invalid = std::exchange(old->m_invalid, QRegion());
    m_erasePending = old->m_erasePending;
    m_hasBackground = old->m_hasBackground;
    m_bkColor = old->m_bkColor;
    m_mouseInside = old->m_mouseInside;
    m_trackFlags = old->m_trackFlags;
    m_lastSize = old->m_lastSize;
    // Children are re-parented so that GetChildren on this object finds them.
    for (CWnd* c : children)
        c->m_parent = this;
    {
        Registry& r = Windows();
        std::lock_guard lock(r.mutex);
        // The handle now maps to this object. old is left with no handle and no widget.
        r.windows[reinterpret_cast<std::uintptr_t>(hwnd)] = this;
    }
    m_hWnd = hwnd;
    old->m_hWnd = nullptr;
    if (auto* bridge = dynamic_cast<HostBridge*>(m_widget))
        bridge->Reattach(this);
    if (g_capture == old)
        g_capture = this;
    if (g_cursorTarget == old)
        g_cursorTarget = this;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent != nullptr ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item != nullptr ? SubclassWindow(item->GetSafeHwnd()) : FALSE;
}

std::vector<CWnd*> CWnd::GetChildren() const
{
    std::vector<CWnd*> out;
    if (m_widget == nullptr)
        return out;
    // Only QWidget children whose CWnd names this window as parent count, and they come in Qt's
    // child order.
    for (QObject* o : m_widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(o))
            if (CWnd* c = FromWidget(w); c != nullptr && c->m_parent == this)
                out.push_back(c);
    }
    return out;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    for (CWnd* c : GetChildren())
        if (c->GetDlgCtrlID() == id)
            return c;
    return nullptr;
}

DWORD CWnd::GetStyle() const
{
    // WS_VISIBLE reflects only this widget's own hidden flag, not its parents. IsWindowVisible
    // checks the whole chain.
    DWORD s = m_style;
    if (m_widget != nullptr) {
        if (!m_widget->isHidden())
            s |= WS_VISIBLE;
        // WA_ForceDisabled is set only when this widget itself was disabled, so a child of a
        // disabled parent does not report WS_DISABLED.
        if (m_widget->testAttribute(Qt::WA_ForceDisabled))
            s |= WS_DISABLED;
    }
    return s;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    if (m_hWnd == nullptr)
        return FALSE;
    const DWORD before = GetStyle();
    // For example, with WS_VISIBLE|WS_BORDER before, removing WS_VISIBLE and adding WS_TABSTOP
    // stores WS_BORDER|WS_TABSTOP and hides the window.
    m_style = ((before & ~remove) | add) & ~(WS_VISIBLE | WS_DISABLED);
    if ((before ^ ((before & ~remove) | add)) & WS_VISIBLE)
        ShowWindow(((before & ~remove) | add) & WS_VISIBLE ? SW_SHOWNA : SW_HIDE);
    if ((before ^ ((before & ~remove) | add)) & WS_DISABLED)
        EnableWindow(!(((before & ~remove) | add) & WS_DISABLED));
    // For top-level windows, a change in whether the full caption is present switches the
    // frameless hint.
    if (m_widget->isWindow() && ((before & WS_CAPTION) != WS_CAPTION) != ((m_style & WS_CAPTION) != WS_CAPTION)) {
        // Qt hides a window whose frame flags change; show it again as it was.
        const bool visible = m_widget->isVisible();
        m_widget->setWindowFlag(Qt::FramelessWindowHint, (m_style & WS_CAPTION) != WS_CAPTION);
        if (visible)
            m_widget->show();
    }
    if (flags & SWP_FRAMECHANGED)
        Invalidate(TRUE);
    // WM_STYLECHANGED is sent only when the stored bits change. Its lParam carries the old style,
    // including visibility and the disabled state.
    if (m_style != (before & ~(WS_VISIBLE | WS_DISABLED)))
        SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(-16), static_cast<LPARAM>(before));
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    if (m_hWnd == nullptr)
        return FALSE;
    m_exStyle = (m_exStyle & ~remove) | add;
    if (flags & SWP_FRAMECHANGED)
        Invalidate(TRUE);
    return TRUE;
}

void CWnd::SetWindowText(const std::string& text)
{
    // Without a window the text is stored directly. With one, it goes through WM_SETTEXT, so
    // handlers see it and DefWindowProc stores it.
    if (m_hWnd == nullptr) {
        m_text = text;
        return;
    }
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

BOOL CWnd::ShowWindow(int cmdShow)
{
    if (m_widget == nullptr)
        return FALSE;
    const bool was = !m_widget->isHidden();
    const bool show = cmdShow != SW_HIDE;
    if (show) {
        // SW_SHOWNA and SW_SHOWNOACTIVATE show without activating. Every other show command clears
        // that attribute.
        m_widget->setAttribute(Qt::WA_ShowWithoutActivating, cmdShow == SW_SHOWNA || cmdShow == SW_SHOWNOACTIVATE);
        if (cmdShow == SW_SHOWMAXIMIZED)
            m_widget->showMaximized();
        else if (cmdShow == SW_SHOWMINIMIZED || cmdShow == SW_MINIMIZE)
            m_widget->showMinimized();
        else
            m_widget->show();
    } else {
        m_widget->hide();
    }
    // WM_SHOWWINDOW is sent only when the widget's hidden state changes. The result tells whether
    // the widget was shown before.
    if (was != show)
        SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    return was ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const
{
    // The walk goes up only through WS_CHILD windows, and a top-level window ends it. Any hidden
    // link, or a link with no widget, gives FALSE.
    for (const CWnd* w = this; w != nullptr; w = (w->m_style & WS_CHILD) ? w->m_parent : nullptr) {
        if (w->m_widget == nullptr || w->m_widget->isHidden())
            return FALSE;
    }
    return TRUE;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (m_widget == nullptr)
        return FALSE;
    const bool wasDisabled = m_widget->testAttribute(Qt::WA_ForceDisabled);
    m_widget->setEnabled(enable != FALSE);
    // WM_ENABLE is sent only on a real change. The result is TRUE when the window was disabled
    // before.
    if (wasDisabled == (enable != FALSE))
        SendMessage(WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_widget != nullptr && m_widget->isEnabled();
}

void CWnd::ApplyGeometry(const QRect& geometry)
{
    // Top-level windows are placed by their frame with move and sized by their client with resize.
    // Children take both at once.
    if (m_widget->isWindow()) {
        m_widget->move(geometry.topLeft());
        m_widget->resize(geometry.size());
    } else {
        m_widget->setGeometry(geometry);
    }
}

void CWnd::ResizeSurface()
{
    const QSize size = m_widget->size();
    if (m_surface.size() == size)
        return;
    QImage next;
    if (!size.isEmpty()) {
        // A new surface starts as the background colour, or transparent, and the old pixels are
        // copied in Source mode to keep alpha. For example, growing 100x50 to 120x50 keeps 100
        // columns and fills 20 new ones. An empty size gives a null image.
        next = QImage(size, QImage::Format_ARGB32_Premultiplied);
        next.fill(m_hasBackground ? ToQColor(m_bkColor) : QColor(Qt::transparent));
        if (!m_surface.isNull()) {
            QPainter p(&next);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, m_surface);
        }
    }
    CDC::ReleaseImage(&m_surface);
    m_surface = next;
}

void CWnd::HostResized()
{
    // Comparing with m_lastSize means a size already handled by SetWindowPos sends no second
    // WM_SIZE when Qt reports it.
    if (m_widget == nullptr || m_widget->size() == m_lastSize)
        return;
    m_lastSize = m_widget->size();
    ResizeSurface();
    Invalidate(TRUE);
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_lastSize.width(), m_lastSize.height()));
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    const CRect r(rect);
    MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (m_widget == nullptr)
        return FALSE;
    // The old origin is read the same way ApplyGeometry sets it: pos for top-level windows,
    // geometry for children.
    const QPoint oldPos = m_widget->isWindow() ? m_widget->pos() : m_widget->geometry().topLeft();
    QRect g(oldPos, m_widget->size());
    if (!(flags & SWP_NOMOVE))
        g.moveTopLeft(QPoint(x, y));
    if (!(flags & SWP_NOSIZE))
        g.setSize(QSize(std::max(0, cx), std::max(0, cy)));
    ApplyGeometry(g);
    // Only a null insertAfter raises the widget. Any other value leaves the stacking order as it
    // is.
    if (!(flags & SWP_NOZORDER) && insertAfter == nullptr)
        m_widget->raise();
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    // The surface and WM_SIZE follow only a real size change. SWP_NOREDRAW skips the invalidation
    // but still resizes the surface.
    if (m_widget->size() != m_lastSize) {
        m_lastSize = m_widget->size();
        ResizeSurface();
        if (!(flags & SWP_NOREDRAW))
            Invalidate(TRUE);
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_lastSize.width(), m_lastSize.height()));
    }
    // m_widget is checked again because a WM_SIZE handler may have destroyed the window.
    if (m_widget != nullptr && g.topLeft() != oldPos)
        SendMessage(WM_MOVE, 0, MAKELPARAM(g.left(), g.top()));
    if ((flags & SWP_FRAMECHANGED) && m_widget != nullptr)
        Invalidate(TRUE);
    return TRUE;
}

void CWnd::GetClientRect(RECT* rect) const
{
    if (rect == nullptr)
        return;
    *rect = m_widget != nullptr ? CRect(0, 0, m_widget->width(), m_widget->height()) : CRect();
}

void CWnd::GetWindowRect(RECT* rect) const
{
    if (rect == nullptr)
        return;
    if (m_widget == nullptr) {
        *rect = CRect();
        return;
    }
    // A top-level window gives its frame geometry in screen coordinates. A child gives its client
    // area mapped to the screen.
    if (m_widget->isWindow()) {
        *rect = CRect(m_widget->frameGeometry());
        return;
    }
    const QPoint tl = m_widget->mapToGlobal(QPoint(0, 0));
    *rect = CRect(tl.x(), tl.y(), tl.x() + m_widget->width(), tl.y() + m_widget->height());
}

void CWnd::ClientToScreen(POINT* point) const
{
    if (point == nullptr || m_widget == nullptr)
        return;
    const QPoint p = m_widget->mapToGlobal(QPoint(point->x, point->y));
    point->x = p.x();
    point->y = p.y();
}

void CWnd::ClientToScreen(RECT* rect) const
{
    if (rect == nullptr || m_widget == nullptr)
        return;
    const QPoint o = m_widget->mapToGlobal(QPoint(0, 0));
    // Only the client origin's offset is applied, so the rectangle keeps its size.
    static_cast<CRect*>(rect)->OffsetRect(o.x(), o.y());
}

void CWnd::ScreenToClient(POINT* point) const
{
    if (point == nullptr || m_widget == nullptr)
        return;
    const QPoint p = m_widget->mapFromGlobal(QPoint(point->x, point->y));
    point->x = p.x();
    point->y = p.y();
}

void CWnd::ScreenToClient(RECT* rect) const
{
    if (rect == nullptr || m_widget == nullptr)
        return;
    const QPoint o = m_widget->mapToGlobal(QPoint(0, 0));
    static_cast<CRect*>(rect)->OffsetRect(-o.x(), -o.y());
}

int CWnd::SetWindowRgn(const CRgn* region, BOOL redraw)
{
    return SetWindowRgn(region != nullptr ? &region->Region() : nullptr, redraw);
}

int CWnd::SetWindowRgn(const QRegion* region, BOOL redraw)
{
    if (m_widget == nullptr)
        return 0;
    if (region == nullptr)
        m_widget->clearMask();
    else
        m_widget->setMask(region->isEmpty() ? QRegion(-1, -1, 1, 1) : *region); // empty: nothing shows
    if (redraw)
        Invalidate(TRUE);
    return 1;
}

QImage CWnd::SetIcon(const QImage& icon, BOOL bigIcon)
{
    QImage& slot = bigIcon ? m_bigIcon : m_smallIcon;
    QImage previous = slot;
    slot = icon;
    if (m_widget != nullptr) {
        QIcon shown;
        // Both sizes go into one QIcon, small first, and a null image is left out.
        for (const QImage* image : { &m_smallIcon, &m_bigIcon })
            if (!image->isNull())
                shown.addPixmap(QPixmap::fromImage(*image));
        m_widget->setWindowIcon(shown);
    }
    return previous;
}

void CWnd::Invalidate(BOOL erase)
{
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    if (m_widget == nullptr)
        return;
    const QRect client(QPoint(0, 0), m_widget->size());
    // The rectangle is clipped to the client area, and null means the whole client. For example,
    // (-10,-10,20,20) on a 100x50 window gives 20x20 at the origin.
    const QRect r = rect != nullptr ? (CRect(*rect).ToQRect() & client) : client;
    if (r.isEmpty())
        return;
    m_invalid += r;
    if (erase)
        m_erasePending = true;
    m_widget->update(r);
    // Without WS_CLIPCHILDREN, the invalid part over each visible child is passed down in that
    // child's coordinates. For example, (0,0,100,100) over a 50x50 child at (40,30) becomes
    // (0,0,50,50) in the child.
    if (m_style & WS_CLIPCHILDREN)
        return;
    for (CWnd* child : GetChildren()) {
        if (child->m_widget == nullptr || child->m_widget->isHidden())
            continue;
        const QRect inChild = (r & child->m_widget->geometry()).translated(-child->m_widget->pos());
        if (!inChild.isEmpty()) {
            const CRect rc(inChild);
            child->InvalidateRect(&rc, erase);
        }
    }
}

CDC* CWnd::GetDC()
{
    // The context is created with new, and ReleaseDC deletes it. The result is null when the
    // window is not created.
    return m_hWnd != nullptr ? new CClientDC(this) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc)
{
    delete dc;
    return dc != nullptr ? 1 : 0;
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

void CWnd::ValidateRect(const RECT* rect)
{
    // Only the invalid region changes. A Qt update already requested for the widget stays pending.
    if (rect == nullptr)
        m_invalid = QRegion();
    else
        m_invalid -= CRect(*rect).ToQRect();
}

bool CWnd::TakeErasePending()
{
    return std::exchange(m_erasePending, false);
}

void CWnd::DispatchPaint(bool inPaintEvent)
{
    if (m_widget == nullptr || m_invalid.isEmpty())
        return;
    // Validated before painting: what the handler invalidates stays for the next paint.
    m_paintRegion = m_invalid;
    m_invalid = QRegion();
    const QRegion painted = m_paintRegion;
    // The paint's own device contexts ask for no repaint: in a paint event
    // the surface is shown right after, and asking there would paint again
    // and again for ever.
    const bool wasPainting = m_hostPainting;
    m_hostPainting = true;
    // CPaintDC and WM_ERASEBKGND read m_paintRegion during this WM_PAINT.
    DispatchFromHost(WM_PAINT, 0, 0, kNoBase);
    m_hostPainting = wasPainting;
    m_paintRegion = QRegion();
    // Outside a paint event, the widget is asked to repaint both what was painted and what
    // handlers invalidated again, so the new surface pixels reach the screen.
    if (m_widget != nullptr && !inPaintEvent)
        m_widget->update(painted.boundingRect() | m_invalid.boundingRect());
}

void CWnd::UpdateWindow()
{
    DispatchPaint();
}

BOOL CWnd::RedrawWindow(const RECT* rect, UINT flags)
{
    if (m_widget == nullptr)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW)
        UpdateWindow();
    // RDW_ALLCHILDREN passes the same flags down, and each child works on its whole client area.
    if (flags & RDW_ALLCHILDREN)
        for (CWnd* c : GetChildren())
            c->RedrawWindow(nullptr, flags);
    return TRUE;
}

void CWnd::HostPaint(bool nativePaint, const QRegion& exposed, const std::function<void()>& base)
{
    // For controls that Qt paints, the exposed area joins the invalid region and is cleared to
    // transparent on the surface. WM_PAINT then carries Qt's painting as its base, so Default lets
    // Qt draw.
    if (nativePaint) {
        m_invalid += exposed;
        m_paintRegion = m_invalid;
        m_invalid = QRegion();
        if (!m_surface.isNull()) {
            CDC::ReleaseImage(&m_surface);
            QPainter clear(&m_surface);
            clear.setCompositionMode(QPainter::CompositionMode_Clear);
            for (const QRect& r : m_paintRegion)
                clear.fillRect(r, Qt::transparent);
        }
        m_hostPainting = true;
        DispatchFromHost(WM_PAINT, 0, 0, base);
        m_hostPainting = false;
        m_paintRegion = QRegion();
    } else {
        DispatchPaint(true);
    }
    if (m_widget == nullptr || m_surface.isNull())
        return;
    CDC::ReleaseImage(&m_surface);
    // The surface is drawn over the widget within the exposed region, so what handlers drew lies
    // over Qt's own painting.
    QPainter p(m_widget);
    p.setClipRegion(exposed);
    p.drawImage(0, 0, m_surface);
}

QImage CWnd::ComposedImage(const RECT& rect) const
{
    const CRect rc(rect);
    QImage out(QSize(std::max(0, rc.Width()), std::max(0, rc.Height())), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (m_widget == nullptr || out.isNull())
        return out;
    // The chain runs from this window up to its top-level window. Drawing starts at the top, so
    // each child's surface covers its parents as on the screen.
    std::vector<const CWnd*> chain;
    for (const CWnd* w = this; w != nullptr && w->m_widget != nullptr;
         w = w->m_widget->isWindow() ? nullptr : w->m_parent)
        chain.push_back(w);
    QPainter p(&out);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CWnd* w = *it;
        // For example, for a child at (10,20) in its parent, a rectangle corner of (5,5) maps to
        // (15,25) in the parent.
        const QPoint offset = m_widget->mapTo(w->m_widget, QPoint(rc.left, rc.top));
        CDC::ReleaseImage(&w->m_surface);
        p.drawImage(-offset, w->m_surface);
    }
    return out;
}

QImage CWnd::RenderWithChildren()
{
    // Pending regions are painted first, so the copy is current.
    UpdateWindow();
    if (m_surface.isNull())
        return {};
    QImage out = m_surface.copy();
    QPainter p(&out);
    const std::function<void(CWnd*, QPoint)> draw = [&](CWnd* w, QPoint origin) {
        for (CWnd* c : w->GetChildren()) {
            if (c->m_widget == nullptr || c->m_widget->isHidden())
                continue;
            const QPoint at = origin + c->m_widget->pos();
            const auto* bridge = dynamic_cast<const HostBridge*>(c->m_widget);
            if (bridge != nullptr && bridge->NativePaint()) {
                // A standard control that Qt paints (with what the window adds) and its children,
                // over what lies under it, as on the screen.
                c->m_widget->render(&p, at, QRegion(), QWidget::DrawChildren);
                continue;
            }
            // The window's own children are painted, drawn at their offset, and then their
            // children, depth first in child order.
            c->UpdateWindow();
            CDC::ReleaseImage(&c->m_surface);
            p.drawImage(at, c->m_surface);
            draw(c, at);
        }
    };
    draw(this, QPoint(0, 0));
    return out;
}

void CWnd::SetMouseTransparent(bool transparent)
{
    if (m_widget != nullptr)
        m_widget->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

void CWnd::SetBackgroundColor(COLORREF color)
{
    // The colour takes effect at the next surface resize or erase. Nothing is repainted here.
    m_hasBackground = true;
    m_bkColor = color;
}

void CWnd::ClearBackgroundColor()
{
    m_hasBackground = false;
}

CWnd* CWnd::SetFocus()
{
    CWnd* old = GetFocus();
    if (m_widget != nullptr)
        m_widget->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus()
{
    return FromWidget(QApplication::focusWidget());
}

CWnd* CWnd::SetCapture()
{
    CWnd* old = g_capture;
    // Nothing changes without a widget or when this window already holds capture. The previous
    // capture window is returned either way.
    if (m_widget == nullptr || old == this)
        return old;
    g_capture = this;
    // The Qt grab is taken only for visible widgets on platforms that can grab. Otherwise
    // g_capture alone redirects events in host::Mouse.
    if (m_widget->isVisible() && CanGrab())
        m_widget->grabMouse();
    if (old != nullptr) {
        // The old grab is released here only when the new window could not take one, since a new
        // grab replaces the old one.
        if (old->m_widget != nullptr && QWidget::mouseGrabber() == old->m_widget && !m_widget->isVisible())
            old->m_widget->releaseMouse();
        // lParam carries the new capture window's handle.
        old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    }
    return old;
}

CWnd* CWnd::GetCapture()
{
    return g_capture;
}

BOOL CWnd::ReleaseCapture()
{
    CWnd* old = g_capture;
    if (old == nullptr)
        return TRUE;
    g_capture = nullptr;
    if (old->m_widget != nullptr && QWidget::mouseGrabber() == old->m_widget)
        old->m_widget->releaseMouse();
    old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*)
{
    // Id 0 and the hover timer's id are refused: they return 0 and start nothing.
    if (m_hWnd == nullptr || id == 0 || id == kHoverTimerId)
        return 0;
    window_timers::Start(m_hWnd, id, elapseMs);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    if (m_hWnd == nullptr || id == kHoverTimerId)
        return FALSE;
    return window_timers::Stop(m_hWnd, id) ? TRUE : FALSE;
}

void CWnd::HostTimerFired(UINT_PTR id)
{
    // The hover timer fires once. It is stopped, and WM_MOUSEHOVER is sent only while hover is
    // still tracked and the mouse is inside.
    if (id != kHoverTimerId) {
        DispatchFromHost(WM_TIMER, id, 0, kNoBase);
        return;
    }
    window_timers::Stop(m_hWnd, kHoverTimerId);
    if ((m_trackFlags & TME_HOVER) && m_mouseInside && m_widget != nullptr) {
        m_trackFlags &= ~TME_HOVER;
        const QPoint p = m_widget->mapFromGlobal(QCursor::pos());
        DispatchFromHost(WM_MOUSEHOVER,
            MouseFlags(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()), MAKELPARAM(p.x(), p.y()),
            kNoBase);
    }
}

BOOL CWnd::TrackMouseEvent(DWORD flags, DWORD hoverTimeMs)
{
    if (m_widget == nullptr)
        return FALSE;
    if (flags & TME_CANCEL) {
        // TME_CANCEL clears only the hover and leave bits named in flags.
        m_trackFlags &= ~(flags & (TME_HOVER | TME_LEAVE));
        return TRUE;
    }
    m_trackFlags |= flags & (TME_HOVER | TME_LEAVE);
    // Asking for leave while the mouse is already outside posts WM_MOUSELEAVE at once and drops
    // the request.
    if ((flags & TME_LEAVE) && !m_mouseInside) {
        m_trackFlags &= ~TME_LEAVE;
        PostMessage(WM_MOUSELEAVE);
    }
    // HOVER_DEFAULT becomes 400 ms and 0 becomes 1 ms. Asking again restarts the hover period.
    if (flags & TME_HOVER)
        window_timers::Start(
            m_hWnd, kHoverTimerId, hoverTimeMs == HOVER_DEFAULT ? 400 : std::max<DWORD>(1, hoverTimeMs));
    return TRUE;
}

void CWnd::HostMouseInside(bool inside)
{
    m_mouseInside = inside;
    if (inside)
        return;
    // Leaving cancels hover tracking. Leave tracking fires once and is then cleared.
    m_trackFlags &= ~TME_HOVER;
    if (m_trackFlags & TME_LEAVE) {
        m_trackFlags &= ~TME_LEAVE;
        DispatchFromHost(WM_MOUSELEAVE, 0, 0, kNoBase);
    }
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsUiThread()) {
        ReportError("SendMessage called off the user-interface thread (message " + std::to_string(message) + ")");
        return 0;
    }
    if (m_hWnd == nullptr)
        return 0;
    // A sent message has no host base, so Default inside it runs DefWindowProc.
    return DispatchFromHost(message, wParam, lParam, kNoBase);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The result is FALSE when no pump exists yet or the handle names no window.
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::DispatchFromHost(UINT message, WPARAM wParam, LPARAM lParam, const std::function<void()>& base)
{
    if (m_hWnd == nullptr)
        return 0;
    // The record lets Default, called from any handler inside WindowProc, find this message and
    // its host base. Nested dispatches push records in order.
    m_dispatch.push_back({ message, wParam, lParam, base ? &base : nullptr, false });
    ++g_dispatchDepth;
    const HWND self = m_hWnd;
    const LRESULT result = WindowProc(message, wParam, lParam);
    --g_dispatchDepth;
    // If the handler destroyed the window, DestroyWindow already emptied the stack. The handle
    // check then fails and nothing is popped.
    if (FromHandle(self) == this && !m_dispatch.empty())
        m_dispatch.pop_back();
    return result;
}

LRESULT CWnd::Default()
{
    if (m_dispatch.empty())
        return 0;
    // Default serves the innermost message being dispatched to this window.
    Dispatch& d = m_dispatch.back();
    if (d.base != nullptr) {
        // The host base runs at most once for each dispatch, and Default returns 0 after it.
        if (!d.baseDone) {
            d.baseDone = true;
            (*d.base)();
        }
        return 0;
    }
    return DefWindowProc(d.message, d.wParam, d.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        // A null lParam sets empty text.
        m_text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        if (m_widget != nullptr && m_widget->isWindow())
            m_widget->setWindowTitle(QString::fromStdString(m_text));
        OnTextChanged();
        return TRUE;
    case WM_PAINT: {
        // An unhandled WM_PAINT still builds a CPaintDC, which erases when asked and validates the
        // window, so the paint does not repeat.
        CPaintDC dc(this);
        return 0;
    }
    case WM_SETFONT:
        m_font = reinterpret_cast<CFont*>(wParam);
        // lParam is the redraw flag passed by SetFont.
        if (lParam != 0)
            Invalidate(TRUE);
        return 0;
    case WM_ERASEBKGND: {
        if (m_surface.isNull())
            return 1;
        CDC::ReleaseImage(&m_surface);
        // The paint region is filled, or the whole surface outside a paint. Source mode makes a
        // transparent background replace pixels instead of blending with them.
        QRegion region = m_paintRegion.isEmpty() ? QRegion(m_surface.rect()) : m_paintRegion;
        QPainter p(&m_surface);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region)
            p.fillRect(r, m_hasBackground ? ToQColor(m_bkColor) : QColor(Qt::transparent));
        return 1;
    }
    case WM_SETCURSOR:
        // A child offers the message to its parent first, and a parent that returns TRUE decides
        // the cursor.
        if (m_parent != nullptr && (m_style & WS_CHILD) && m_parent->SendMessage(WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The arrow is set only by the cursor target itself, or when there is none, so a parent
        // asked on a child's behalf does not override it.
        if (g_cursorTarget == this || g_cursorTarget == nullptr)
            ::SetCursor(LoadStandardCursor(IDC_ARROW));
        return FALSE;
    case WM_MOUSEWHEEL:
        // An unhandled wheel message bubbles up through the parents. A top-level window returns 0.
        if (m_parent != nullptr && (m_style & WS_CHILD))
            return m_parent->SendMessage(message, wParam, lParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    default:
        return 0;
    }
}

void CWnd::HostClose()
{
    SendMessage(WM_CLOSE);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Commands, WM_NOTIFY and the reflected control messages meet the map
    // after the control that sent them has had its turn.
    if (message != WM_COMMAND && !IsControlMessage(message)) {
        LRESULT mapped = 0;
        // A handled map entry ends the dispatch with its result. Otherwise the matching virtual
        // handler runs.
        if (DispatchMappedMessage(message, wParam, lParam, &mapped))
            return mapped;
    }
    // The point is decoded for every message but used only by the mouse and move cases.
    // GET_X_LPARAM keeps the sign, so -5 survives.
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
            HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_MOVE:
        OnMove(pt.x, pt.y);
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return 0;
    case WM_ENABLE:
        OnEnable(static_cast<BOOL>(wParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word of wParam, and the key flags are its low word.
        return OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), pt);
    case WM_MOUSEHOVER:
        OnMouseHover(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
            HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
            HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
            HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
            HIWORD(static_cast<std::uintptr_t>(lParam)));
    case WM_CAPTURECHANGED:
        OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case WM_COMMAND: {
        LRESULT reflected = 0;
        // A command from a control is first reflected to that control. Unhandled commands go to
        // OnCmdMsg, then to Default.
        if (ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, &reflected))
            return reflected;
        return OnCommand(wParam, lParam) ? 0 : Default();
    }
    case WM_CLOSE:
        OnClose();
        return 0;
    default: {
        LRESULT result = 0;
        // Other messages try control dispatch before DefWindowProc.
        if (DispatchControlMessage(message, wParam, lParam, &result))
            return result;
        return DefWindowProc(message, wParam, lParam);
    }
    }
}

int CWnd::OnCreate()
{
    // Each base handler calls Default, so an override that calls the base gets the host's handling
    // or DefWindowProc's. For WM_CREATE that gives 0, and creation goes on.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseHover(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseLeave()
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // The command id is the low word and the notification code the high word.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}
BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}
void CWnd::OnClose()
{
    Default();
}

// ---------------------------------------------------------------- functions

bool IsUiThread()
{
    // The result is false before the application object exists.
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Pump* pump = g_pump.load();
    // The window is checked when the message is posted, and the pump looks it up again at
    // delivery.
    if (pump == nullptr || !Exists(hwnd))
        return FALSE;
    // Qt takes ownership of the posted event and deletes it after delivery.
    QCoreApplication::postEvent(pump, new PostedMessage(hwnd, message, wParam, lParam));
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsUiThread()) {
        ReportError("SendMessage called off the user-interface thread (message " + std::to_string(message) + ")");
        return 0;
    }
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd != nullptr ? wnd->SendMessage(message, wParam, lParam) : 0;
}

BOOL IsWindow(HWND hwnd)
{
    return Exists(hwnd) ? TRUE : FALSE;
}

HWND GetCapture()
{
    return g_capture != nullptr ? g_capture->GetSafeHwnd() : nullptr;
}

BOOL ReleaseCapture()
{
    return CWnd::ReleaseCapture();
}

HWND GetFocus()
{
    CWnd* w = CWnd::GetFocus();
    return w != nullptr ? w->GetSafeHwnd() : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR old = g_cursor;
    g_cursor = cursor;
    CWnd* target = g_cursorTarget != nullptr ? g_cursorTarget : g_capture;
    if (target != nullptr && target->GetWidget() != nullptr) {
        // A null cursor blanks the pointer over the target.
        if (cursor != nullptr)
            target->GetWidget()->setCursor(*cursor);
        else
            target->GetWidget()->setCursor(Qt::BlankCursor);
    }
    return old;
}

HCURSOR GetCursor()
{
    return g_cursor;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    if (request == nullptr)
        return FALSE;
    CWnd* wnd = CWnd::FromHandle(request->hwndTrack);
    return wnd != nullptr ? wnd->TrackMouseEvent(request->dwFlags, request->dwHoverTime) : FALSE;
}

short GetKeyState(int virtualKey)
{
    // The modifier keys also follow Qt's live modifier state, so they read as down even when their
    // press reached no window.
    bool down = g_keysDown.count(static_cast<UINT>(virtualKey)) != 0;
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    if (virtualKey == static_cast<int>(VK_SHIFT))
        down = down || (mods & Qt::ShiftModifier);
    else if (virtualKey == static_cast<int>(VK_CONTROL))
        down = down || (mods & Qt::ControlModifier);
    else if (virtualKey == static_cast<int>(VK_MENU))
        down = down || (mods & Qt::AltModifier);
    // Only the high bit, meaning down, is reported. The toggle bit is not set.
    return down ? static_cast<short>(0x8000) : 0;
}

void ResetWindowInputState()
{
    // Capture is released with its WM_CAPTURECHANGED, then the cursor, key and focus state are
    // cleared.
    CWnd::ReleaseCapture();
    g_cursorTarget = nullptr;
    g_cursor = nullptr;
    g_keysDown.clear();
    host::s_focus = nullptr;
}

std::size_t WindowCount()
{
    Registry& r = Windows();
    std::lock_guard lock(r.mutex);
    return r.windows.size();
}

BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
        return FALSE;
    const QPoint p = QCursor::pos();
    point->x = p.x();
    point->y = p.y();
    return TRUE;
}
