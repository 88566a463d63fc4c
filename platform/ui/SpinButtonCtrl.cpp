/*
 * Implements the up-down control: a position within a range whose ends may come in either order,
 * two painted arrow buttons, an optional buddy whose text mirrors the position, and press-and-hold
 * repeat with acceleration. A press goes through OnLButtonDown to Step and starts the repeat
 * timer. OnTimer shortens the interval after its first tick and counts ticks, which Step turns
 * into seconds held to pick an increment from m_accel. Step asks the parent with UDN_DELTAPOS,
 * moves by clamping or wrapping, rewrites the buddy and sends a scroll message. The buddy is kept
 * by handle, and an ArrowKeys filter on its widget feeds up and down key presses to Step.
 */
#include "platform/ui/SpinButtonCtrl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/core/Text.h"
#include "platform/ui/WindowDC.h"

namespace
{
// The delay before the first repeat, then the interval between later repeats.
constexpr UINT kFirstRepeatMs = 500;
constexpr UINT kRepeatMs = 100;
} // namespace

// Steps the spin on the up and down arrow keys in the buddy (UDS_ARROWKEYS).
class CSpinButtonCtrl::ArrowKeys : public QObject
{
public:
    explicit ArrowKeys(CSpinButtonCtrl* spin)
        : m_spin(spin)
    {
    }
    CSpinButtonCtrl* m_spin;

protected:
    // Every event except an up or down key press passes on. Clearing UDS_ARROWKEYS leaves the
    // filter installed but inert. A handled key is consumed so the buddy does not also act on it.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !(m_spin->GetStyle() & UDS_ARROWKEYS))
            return QObject::eventFilter(watched, e);
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return QObject::eventFilter(watched, e);
        m_spin->Step(key == Qt::Key_Up);
        return true;
    }
};

// The default acceleration as {seconds held, increment} pairs: 1 per step at first, 5 from 2 s, 20
// from 5 s.
CSpinButtonCtrl::CSpinButtonCtrl()
    : m_accel { { 0, 1 }, { 2, 5 }, { 5, 20 } }
{
}

CSpinButtonCtrl::~CSpinButtonCtrl()
{
    // Detaching first takes the filter off the buddy's widget before the filter is deleted.
    AttachBuddy(nullptr);
    delete m_filter;
}

LRESULT CSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // Auto-buddy runs only after creation succeeds. It takes the sibling just before this
        // control in the parent's child order, and takes none when the control is the first child.
        if (r != -1 && (GetStyle() & UDS_AUTOBUDDY) && GetParent() != nullptr) {
            CWnd* previous = nullptr;
            for (CWnd* sibling : GetParent()->GetChildren()) {
                if (sibling == this)
                    break;
                previous = sibling;
            }
            if (previous != nullptr)
                SetBuddy(previous);
        }
        return r;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSpinButtonCtrl::OnDestroy()
{
    AttachBuddy(nullptr);
    CWnd::OnDestroy();
}

void CSpinButtonCtrl::AttachBuddy(CWnd* buddy)
{
    // The old buddy is looked up by handle, so one already destroyed is skipped. The filter is
    // created once and reused for every later buddy.
    if (CWnd* old = CWnd::FromHandle(m_buddy); old != nullptr && old->GetWidget() != nullptr && m_filter != nullptr)
        old->GetWidget()->removeEventFilter(m_filter);
    m_buddy = buddy != nullptr ? buddy->GetSafeHwnd() : nullptr;
    // A buddy without a widget is stored by handle but gets no key filter.
    if (buddy == nullptr || buddy->GetWidget() == nullptr)
        return;
    if (m_filter == nullptr)
        m_filter = new ArrowKeys(this);
    buddy->GetWidget()->installEventFilter(m_filter);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* wnd)
{
    CWnd* old = GetBuddy();
    AttachBuddy(wnd);
    const DWORD style = GetStyle();
    // Alignment applies only to a sibling, using the smaller of the two widths, and UDS_ALIGNRIGHT
    // wins if both flags are set. A buddy 100 wide and a spin 16 wide put the spin at the buddy's
    // right 16 pixels and shrink the buddy to 84.
    if (wnd != nullptr && GetSafeHwnd() != nullptr && wnd->GetParent() == GetParent()
        && (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        CRect buddy;
        wnd->GetWindowRect(&buddy);
        if (GetParent() != nullptr)
            GetParent()->ScreenToClient(&buddy);
        CRect self;
        GetClientRect(&self);
        const int width = std::min(self.Width(), buddy.Width());
        if (style & UDS_ALIGNRIGHT) {
            MoveWindow(buddy.right - width, buddy.top, width, buddy.Height());
            wnd->MoveWindow(buddy.left, buddy.top, buddy.Width() - width, buddy.Height());
        } else {
            MoveWindow(buddy.left, buddy.top, width, buddy.Height());
            wnd->MoveWindow(buddy.left + width, buddy.top, buddy.Width() - width, buddy.Height());
        }
    }
    if (GetStyle() & UDS_SETBUDDYINT)
        WriteBuddy();
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return CWnd::FromHandle(m_buddy);
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // The clamp sorts the ends, so a reversed range still bounds the position.
    m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
    Invalidate(FALSE);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const
{
    if (error != nullptr)
        *error = FALSE;
    CWnd* buddy = GetBuddy();
    if (buddy == nullptr || !(GetStyle() & UDS_SETBUDDYINT))
        return m_pos;
    std::string digits;
    // Commas and spaces are dropped first, so the grouping written by WriteBuddy reads back.
    for (char c : buddy->GetWindowText())
        if (c != ',' && c != ' ')
            digits += c;
    std::optional<long long> value;
    if (m_base == 16) {
        std::string_view hex(digits);
        // The prefix is stripped only when digits follow it. A bare "0x" stays whole and fails to
        // parse.
        if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
            hex.remove_prefix(2);
        long long v = 0;
        const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        if (ec == std::errc() && end == hex.data() + hex.size() && !hex.empty())
            value = v;
    } else {
        value = text::ParseInteger(digits);
    }
    // Text that fails to parse or falls outside the range sets the error and returns the stored
    // position unchanged.
    if (!value || *value < std::min(m_lower, m_upper) || *value > std::max(m_lower, m_upper)) {
        if (error != nullptr)
            *error = TRUE;
        return m_pos;
    }
    // A successful read replaces the stored position, so the next step starts from what the user
    // typed.
    const_cast<CSpinButtonCtrl*>(this)->m_pos = static_cast<int>(*value);
    return m_pos;
}

int CSpinButtonCtrl::SetPos32(int pos)
{
    const int old = m_pos;
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (GetStyle() & UDS_SETBUDDYINT)
        WriteBuddy();
    return old;
}

BOOL CSpinButtonCtrl::SetAccel(int count, const UDACCEL* accel)
{
    if (count <= 0 || accel == nullptr)
        return FALSE;
    m_accel.assign(accel, accel + count);
    // The table is sorted by seconds so Step can scan it in order. Entries with equal seconds keep
    // their given order, and the later one wins.
    std::stable_sort(
        m_accel.begin(), m_accel.end(), [](const UDACCEL& a, const UDACCEL& b) { return a.nSec < b.nSec; });
    return TRUE;
}

UINT CSpinButtonCtrl::GetAccel(int count, UDACCEL* accel) const
{
    // At most count entries are copied, but the full table size is returned, so a null array or
    // count 0 asks only for the size.
    if (accel != nullptr)
        for (int i = 0; i < count && i < static_cast<int>(m_accel.size()); ++i)
            accel[i] = m_accel[static_cast<std::size_t>(i)];
    return static_cast<UINT>(m_accel.size());
}

int CSpinButtonCtrl::SetBase(int base)
{
    // Any other base is refused and leaves the current one in place.
    if (base != 10 && base != 16)
        return 0;
    const int old = m_base;
    m_base = base;
    return old;
}

void CSpinButtonCtrl::WriteBuddy()
{
    CWnd* buddy = GetBuddy();
    if (buddy == nullptr)
        return;
    std::string digits;
    if (m_base == 16) {
        // Hexadecimal shows the position's unsigned bit pattern, so negative positions appear as
        // large hex values.
        digits = "0x" + text::FormatC("%X", static_cast<unsigned>(m_pos));
    } else {
        // Built front to back: the sign, then the magnitude's digits with a
        // separator before each group of three that has digits ahead of it.
        const long long pos = m_pos;
        // The magnitude is taken in long long, so the most negative int negates without overflow.
        const std::string magnitude = text::FormatC("%lld", pos < 0 ? -pos : pos);
        const bool grouped = !(GetStyle() & UDS_NOTHOUSANDS);
        if (pos < 0)
            digits += '-';
        for (std::size_t i = 0; i < magnitude.size(); ++i) {
            // A separator goes before each digit with a multiple of three digits after it: 1234567
            // has 7 digits, so commas come before indexes 1 and 4, giving "1,234,567".
            if (grouped && i > 0 && (magnitude.size() - i) % 3 == 0)
                digits += ',';
            digits += magnitude[i];
        }
    }
    buddy->SetWindowText(digits);
}

void CSpinButtonCtrl::Step(bool up)
{
    if (GetSafeHwnd() == nullptr)
        return;
    UINT increment = 1;
    // Each timer tick counts 100 ms. Scanning the sorted table keeps the last entry reached, so 25
    // ticks give 2 s and, with the defaults, increment 5.
    const UINT heldSeconds = static_cast<UINT>(m_ticks) * kRepeatMs / 1000;
    for (const UDACCEL& a : m_accel)
        if (heldSeconds >= a.nSec)
            increment = a.nInc;
    // A reversed range flips the sign so up still moves toward m_upper.
    const int direction = (m_upper >= m_lower ? 1 : -1) * (up ? 1 : -1);
    NMUPDOWN record;
    record.iPos = m_pos;
    record.iDelta = direction * static_cast<int>(increment);
    const HWND self = GetSafeHwnd();
    // A nonzero answer refuses the step, and a control destroyed during the notification stops
    // here. The delta is read back from the record afterwards.
    if (NotifyParent(&record.hdr, UDN_DELTAPOS) != 0 || CWnd::FromHandle(self) != this)
        return;
    const int low = std::min(m_lower, m_upper);
    const int high = std::max(m_lower, m_upper);
    long long next = static_cast<long long>(m_pos) + record.iDelta;
    // Wrapping jumps to the opposite end rather than carrying the remainder: in 0..10 at 9 with
    // step 5, 14 becomes 0.
    if (GetStyle() & UDS_WRAP) {
        if (next > high)
            next = low;
        else if (next < low)
            next = high;
    }
    m_pos = static_cast<int>(std::clamp<long long>(next, low, high));
    if (GetStyle() & UDS_SETBUDDYINT)
        WriteBuddy();
    // The scroll message carries the new position and the handle saved before the notification.
    if (GetParent() != nullptr)
        GetParent()->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
            MAKEWPARAM(static_cast<int>(SB_THUMBPOSITION), m_pos), reinterpret_cast<LPARAM>(self));
}

int CSpinButtonCtrl::ArrowAt(CPoint point) const
{
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(point))
        return 0;
    // Horizontally the right half is the up side. Vertically the top half is.
    if (GetStyle() & UDS_HORZ)
        return point.x >= rc.Width() / 2 ? 1 : -1;
    return point.y < rc.Height() / 2 ? 1 : -1;
}

void CSpinButtonCtrl::OnLButtonDown(UINT, CPoint point)
{
    const int arrow = ArrowAt(point);
    // A press outside both arrows, or on a disabled control, does nothing.
    if (arrow == 0 || !IsWindowEnabled())
        return;
    m_pressed = arrow;
    m_ticks = 0;
    SetCapture();
    Invalidate(FALSE);
    Step(arrow > 0);
    // The timer starts only if the control survived Step and is still pressed, in case a
    // re-entrant release cleared m_pressed.
    if (GetSafeHwnd() != nullptr && m_pressed != 0)
        SetTimer(kRepeatTimer, kFirstRepeatMs);
}

void CSpinButtonCtrl::OnLButtonUp(UINT, CPoint)
{
    // A release with no press in progress is ignored.
    if (m_pressed == 0)
        return;
    m_pressed = 0;
    KillTimer(kRepeatTimer);
    if (GetCapture() == this)
        ReleaseCapture();
    Invalidate(FALSE);
    if (GetParent() != nullptr)
        GetParent()->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
            MAKEWPARAM(static_cast<int>(SB_ENDSCROLL), m_pos), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CSpinButtonCtrl::OnTimer(UINT_PTR id)
{
    if (id != kRepeatTimer) {
        CWnd::OnTimer(id);
        return;
    }
    // A tick arriving after release kills the timer.
    if (m_pressed == 0) {
        KillTimer(kRepeatTimer);
        return;
    }
    // The first tick, after 500 ms, resets the timer to the 100 ms repeat interval.
    if (m_ticks == 0)
        SetTimer(kRepeatTimer, kRepeatMs);
    ++m_ticks;
    Step(m_pressed > 0);
}

void CSpinButtonCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const bool horizontal = (GetStyle() & UDS_HORZ) != 0;
    CRect first = rc;
    CRect second = rc;
    if (horizontal) {
        first.right = second.left = rc.Width() / 2;
    } else {
        first.bottom = second.top = rc.Height() / 2;
    }
    // first: up (vertical) or left (horizontal, the lower end)
    const COLORREF arrow = GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // Each button gets a face fill, a sunken or raised edge, and a filled triangle whose
    // half-width is a quarter of the button's shorter side, at least 1. Direction 0 is up, 1 down,
    // 2 left, 3 right.
    const auto drawButton = [&](const CRect& r, bool pressed, int direction) {
        dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
        CRect edge = r;
        dc.DrawEdge(&edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        const CPoint c = r.CenterPoint();
        const int s = std::max(1, std::min(r.Width(), r.Height()) / 4);
        POINT tri[3];
        if (direction == 0) { // up
            tri[0] = { c.x - s, c.y + s / 2 };
            tri[1] = { c.x + s, c.y + s / 2 };
            tri[2] = { c.x, c.y - s / 2 - 1 };
        } else if (direction == 1) { // down
            tri[0] = { c.x - s, c.y - s / 2 };
            tri[1] = { c.x + s, c.y - s / 2 };
            tri[2] = { c.x, c.y + s / 2 + 1 };
        } else if (direction == 2) { // left
            tri[0] = { c.x + s / 2, c.y - s };
            tri[1] = { c.x + s / 2, c.y + s };
            tri[2] = { c.x - s / 2 - 1, c.y };
        } else { // right
            tri[0] = { c.x - s / 2, c.y - s };
            tri[1] = { c.x - s / 2, c.y + s };
            tri[2] = { c.x + s / 2 + 1, c.y };
        }
        CBrush brush(arrow);
        CPen pen(PS_SOLID, 1, arrow);
        CBrush* oldBrush = dc.SelectObject(&brush);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.Polygon(tri, 3);
        // The previous brush and pen are restored so the second button starts from the same DC
        // state.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    };
    if (horizontal) {
        // The left button shows pressed for -1, matching ArrowAt, where the left half is the down
        // side.
        drawButton(first, m_pressed < 0, 2);
        drawButton(second, m_pressed > 0, 3);
    } else {
        drawButton(first, m_pressed > 0, 0);
        drawButton(second, m_pressed < 0, 1);
    }
}
