/*
 * Implements a self-drawn, single-selection list box on a Qt host widget. Items live in m_items,
 * the selected index in m_cur and the first shown row in m_top. Every edit, resize or scroll goes
 * through UpdateScrollBar, which clamps m_top and keeps the vertical QScrollBar in step, and then
 * repaints. Mouse, key and wheel handlers change state through UserSelect and EnsureVisible.
 * OnPaint either draws the rows itself or hands each visible row to the owner through WM_DRAWITEM.
 * Code that sends to the parent checks the handle again afterwards, because the parent may have
 * destroyed the control in the meantime.
 */
#include "platform/ui/ListBox.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "platform/ui/ControlColor.h"
#include "platform/ui/WindowDC.h"

namespace
{
// Compares without regard to case through QString; with exact the whole text must match, otherwise
// text need only begin with prefix.
bool StartsWithNoCase(const std::string& text, const std::string& prefix, bool exact)
{
    const QString t = QString::fromStdString(text);
    const QString p = QString::fromStdString(prefix);
    return exact ? t.compare(p, Qt::CaseInsensitive) == 0 : t.startsWith(p, Qt::CaseInsensitive);
}
} // namespace

QWidget* CListBox::CreateHost(QWidget* parent, bool topLevel)
{
    QWidget* host = CWnd::CreateHost(parent, topLevel);
    // StrongFocus lets both clicks and Tab give the control keyboard focus, which OnKeyDown relies
    // on.
    host->setFocusPolicy(Qt::StrongFocus);
    // The bar is a child of the host and starts hidden; UpdateScrollBar decides when it shows and
    // where it sits.
    m_bar = new QScrollBar(Qt::Vertical, host);
    m_bar->hide();
    return host;
}

LRESULT CListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        // The base handler runs first so the handle, style and font exist before the item height
        // is worked out.
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        m_itemHeight = FontHeight();
        // For owner drawing the height is asked for once here. The record starts with the font
        // height and client width, so an owner that leaves itemHeight alone keeps the font height.
        if (IsOwnerDraw() && GetSafeHwnd() != nullptr) {
            MEASUREITEMSTRUCT measure;
            measure.CtlType = ODT_LISTBOX;
            measure.CtlID = static_cast<UINT>(GetDlgCtrlID());
            CRect rc;
            GetClientRect(&rc);
            measure.itemWidth = static_cast<UINT>(std::max(0, rc.Width()));
            measure.itemHeight = static_cast<UINT>(m_itemHeight);
            // A parent reflects the request back to MeasureItem through OnChildNotify; a list
            // without a parent calls MeasureItem itself.
            if (GetParent() != nullptr)
                GetParent()->SendMessage(WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
            else
                MeasureItem(&measure);
            // Clamped into 1..255, the same range SetItemHeight accepts, so every row is at least
            // one pixel high.
            m_itemHeight = static_cast<int>(std::clamp<UINT>(measure.itemHeight, 1, 255));
        }
        if (m_bar != nullptr) {
            const HWND self = GetSafeHwnd();
            // Dragging the bar sets m_top directly. The lambda first checks that the captured
            // handle still maps to this object before it touches any member.
            QObject::connect(m_bar, &QScrollBar::valueChanged, m_bar, [this, self](int value) {
                if (CWnd::FromHandle(self) != this)
                    return;
                m_top = value;
                Invalidate(FALSE);
            });
        }
        // Sizes the bar for any items added before creation.
        UpdateScrollBar();
        return r;
    }
    if (message == WM_SETFONT) {
        // The base handler stores the new font first, so FontHeight reads the new one.
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // Owner-drawn lists keep their measured height; plain lists follow the font.
        if (!IsOwnerDraw())
            SetItemHeight(0, static_cast<UINT>(std::clamp(FontHeight(), 1, 255)));
        return r;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

int CListBox::FontHeight() const
{
    // Falls back to the stock GUI font when no font was set, and to a default QFont when neither
    // is available.
    QFont font;
    if (GetFont() != nullptr && GetFont()->IsCreated())
        font = GetFont()->Font();
    else if (auto* gui = static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT)))
        font = gui->Font();
    return QFontMetrics(font).height();
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The parent reflects WM_DRAWITEM and WM_MEASUREITEM back here, so a subclass draws by
    // overriding DrawItem and MeasureItem; TRUE marks the message handled.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

// The default hooks do nothing, so an owner-drawn list without overrides shows empty rows at the
// font height.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) { }
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) { }

int CListBox::AddString(const std::string& text)
{
    int at = GetCount();
    if (GetStyle() & LBS_SORT) {
        const QString t = QString::fromStdString(text);
        at = 0;
        // A linear scan that stops at the first item ordering after text, ignoring case. Equal
        // items stay before the new one, so duplicates keep their insertion order. Example: with
        // apple and Cherry in the list, adding banana gives index 1.
        while (at < GetCount()
            && QString::fromStdString(m_items[static_cast<std::size_t>(at)].text).compare(t, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    return InsertString(at, text);
}

int CListBox::InsertString(int index, const std::string& text)
{
    // Accepts 0..count and -1; an index equal to the count appends, just like -1.
    if (index < -1 || index > GetCount())
        return LB_ERR;
    if (index == -1)
        index = GetCount();
    m_items.insert(m_items.begin() + index, Item { text, 0 });
    // A selection at or after the insertion point moves down one so the same item stays selected;
    // -1 stays -1.
    if (m_cur >= index)
        ++m_cur;
    UpdateScrollBar();
    Invalidate(TRUE);
    return index;
}

int CListBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    m_items.erase(m_items.begin() + index);
    // Deleting the selected item clears the selection; a selection further down shifts up so it
    // still names the same item.
    if (m_cur == index)
        m_cur = -1;
    else if (m_cur > index)
        --m_cur;
    UpdateScrollBar();
    Invalidate(TRUE);
    return GetCount();
}

void CListBox::ResetContent()
{
    m_items.clear();
    m_cur = -1;
    m_top = 0;
    UpdateScrollBar();
    Invalidate(TRUE);
}

int CListBox::SetCurSel(int index)
{
    // -1 is accepted and clears the selection, but the return value for it is still LB_ERR.
    if (index < -1 || index >= GetCount()) {
        return LB_ERR;
    }
    m_cur = index;
    // Scrolls only for a real item. No LBN_SELCHANGE is sent, unlike UserSelect.
    if (index >= 0)
        EnsureVisible(index);
    Invalidate(FALSE);
    return index < 0 ? LB_ERR : index;
}

int CListBox::GetText(int index, std::string& text) const
{
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    text = m_items[static_cast<std::size_t>(index)].text;
    return static_cast<int>(text.size());
}

int CListBox::GetTextLen(int index) const
{
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    return static_cast<int>(m_items[static_cast<std::size_t>(index)].text.size());
}

int CListBox::SetItemData(int index, std::uintptr_t data)
{
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    m_items[static_cast<std::size_t>(index)].data = data;
    return LB_OKAY;
}

std::uintptr_t CListBox::GetItemData(int index) const
{
    if (index < 0 || index >= GetCount())
        return static_cast<std::uintptr_t>(LB_ERR);
    return m_items[static_cast<std::size_t>(index)].data;
}

int CListBox::Find(int start, const std::string& text, bool exact) const
{
    const int n = GetCount();
    if (n == 0)
        return LB_ERR;
    // The search starts after start and wraps around; a start of -1 or past the end begins at item
    // 0. Example: five items with start 3 check 4, 0, 1, 2 and finally 3 itself.
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (StartsWithNoCase(m_items[static_cast<std::size_t>(i)].text, text, exact))
            return i;
    }
    return LB_ERR;
}

int CListBox::FindString(int start, const std::string& text) const
{
    return Find(start, text, false);
}

int CListBox::FindStringExact(int start, const std::string& text) const
{
    return Find(start, text, true);
}

int CListBox::SelectString(int start, const std::string& text)
{
    const int i = FindString(start, text);
    if (i != LB_ERR)
        SetCurSel(i);
    return i;
}

// The index is ignored because every item shares one height; a height outside 1..255 is refused
// and leaves the old one.
int CListBox::SetItemHeight(int, UINT height)
{
    if (height == 0 || height > 255)
        return LB_ERR;
    m_itemHeight = static_cast<int>(height);
    UpdateScrollBar();
    Invalidate(TRUE);
    return LB_OKAY;
}

int CListBox::GetItemHeight(int) const
{
    return m_itemHeight;
}

int CListBox::SetTopIndex(int index)
{
    // max(1, count) lets index 0 through on an empty list.
    if (index < 0 || index >= std::max(1, GetCount()))
        return LB_ERR;
    // Clamped so the last page stays full: ten items, four visible rows and index 8 give m_top 6.
    m_top = std::clamp(index, 0, std::max(0, GetCount() - VisibleRows()));
    // Moving the bar fires valueChanged, whose handler stores the same m_top again.
    if (m_bar != nullptr && m_bar->isVisible())
        m_bar->setValue(m_top);
    Invalidate(FALSE);
    return LB_OKAY;
}

int CListBox::GetItemRect(int index, RECT* rect) const
{
    if (rect == nullptr || index < 0 || index >= GetCount())
        return LB_ERR;
    // Rows above m_top get a negative y.
    const int y = (index - m_top) * m_itemHeight;
    *rect = CRect(0, y, ListWidth(), y + m_itemHeight);
    return LB_OKAY;
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    outside = TRUE;
    if (m_itemHeight <= 0 || GetCount() == 0)
        return 0;
    // Negative y maps to row -1. Integer division rounds toward zero, so without this a y of -5
    // would land in row 0.
    const int row = point.y < 0 ? -1 : point.y / m_itemHeight;
    // The index is clamped into the list, and outside reports whether the clamp changed it or the
    // point left the list area. Example: item height 16, m_top 3 and y 40 give row 2 and index 5;
    // with only four items the index becomes 3 and outside is TRUE.
    const int index = std::clamp(m_top + row, 0, GetCount() - 1);
    CRect rc;
    GetClientRect(&rc);
    outside = (point.x < 0 || point.x >= ListWidth() || point.y < 0 || point.y >= rc.Height() || m_top + row != index)
        ? TRUE
        : FALSE;
    return static_cast<UINT>(index);
}

int CListBox::VisibleRows() const
{
    CRect rc;
    GetClientRect(&rc);
    // Counts only whole rows and never fewer than one: a client height of 100 with rows of 16
    // gives 6.
    return m_itemHeight > 0 ? std::max(1, rc.Height() / m_itemHeight) : 1;
}

int CListBox::ListWidth() const
{
    CRect rc;
    GetClientRect(&rc);
    // Leaves out the scroll bar's strip while the bar shows, so rows, hit tests and painting stop
    // at its left edge.
    return rc.Width() - ((m_bar != nullptr && !m_bar->isHidden()) ? m_bar->width() : 0);
}

int CListBox::GetScrollBarWidth() const
{
    // Uses the size hint, so the answer holds even while the bar is hidden.
    return m_bar != nullptr ? m_bar->sizeHint().width() : 0;
}

void CListBox::UpdateScrollBar()
{
    // overflow is the number of rows that don't fit: ten items in four rows give 6, which is both
    // the largest valid m_top and the bar's maximum.
    const int overflow = GetCount() - VisibleRows();
    // The clamp runs even before the widget exists, keeping m_top valid after deletions and
    // resizes.
    m_top = std::clamp(m_top, 0, std::max(0, overflow));
    if (m_bar == nullptr || GetWidget() == nullptr)
        return;
    // The bar shows only with WS_VSCROLL and only when rows overflow.
    const bool show = (GetStyle() & WS_VSCROLL) && overflow > 0;
    if (show) {
        CRect rc;
        GetClientRect(&rc);
        const int width = m_bar->sizeHint().width();
        m_bar->setGeometry(rc.Width() - width, 0, width, rc.Height());
        m_bar->setRange(0, overflow);
        m_bar->setPageStep(VisibleRows());
        m_bar->setValue(m_top);
    }
    m_bar->setVisible(show);
}

void CListBox::EnsureVisible(int index)
{
    // Scrolls the least amount needed: index 10 with m_top 2 and five rows gives m_top 6, so the
    // item appears as the last row.
    if (index < m_top)
        m_top = index;
    else if (index >= m_top + VisibleRows())
        m_top = index - VisibleRows() + 1;
    UpdateScrollBar();
}

void CListBox::OnSize(UINT type, int cx, int cy)
{
    UpdateScrollBar();
    CWnd::OnSize(type, cx, cy);
}

UINT CListBox::OnGetDlgCode()
{
    // Asks a dialog to leave arrow keys and characters to the control.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void CListBox::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    client.right = ListWidth();
    if (GetFont() != nullptr)
        dc.SelectObject(GetFont());
    // The parent may supply colours through WM_CTLCOLORLISTBOX; a custom transparent look leaves
    // the background unpainted.
    const ControlLook look = AskControlLook(this, dc, WM_CTLCOLORLISTBOX);
    if (!look.custom)
        dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    else if (!look.transparent)
        dc.FillSolidRect(client, FromQColor(look.background));
    const COLORREF text = look.custom ? FromQColor(look.text) : GetSysColor(COLOR_WINDOWTEXT);
    const bool focused = GetWidget() != nullptr && GetWidget()->hasFocus();
    // One row beyond VisibleRows covers the partly shown row at the bottom.
    const int last = std::min(GetCount(), m_top + VisibleRows() + 1);
    for (int i = m_top; i < last; ++i) {
        CRect r;
        if (GetItemRect(i, &r) == LB_ERR) // an owner's DrawItem may have removed items
            break;
        const bool selected = i == m_cur;
        if (IsOwnerDraw()) {
            DRAWITEMSTRUCT item;
            item.CtlType = ODT_LISTBOX;
            item.CtlID = static_cast<UINT>(GetDlgCtrlID());
            item.itemID = static_cast<UINT>(i);
            item.itemAction = ODA_DRAWENTIRE;
            // ODS_FOCUS marks only the selected item, and only while the control has focus.
            item.itemState = (selected ? ODS_SELECTED : 0u) | (selected && focused ? ODS_FOCUS : 0u)
                | (IsWindowEnabled() ? 0u : ODS_DISABLED);
            item.hwndItem = GetSafeHwnd();
            item.hDC = &dc;
            item.rcItem = r;
            item.itemData = m_items[static_cast<std::size_t>(i)].data;
            const HWND self = GetSafeHwnd();
            if (GetParent() != nullptr)
                GetParent()->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            else
                DrawItem(&item);
            // If the handle no longer maps to this object, the owner's handler destroyed it, so
            // painting stops without touching any member.
            if (CWnd::FromHandle(self) != this)
                return;
            continue;
        }
        if (selected)
            dc.FillSolidRect(r, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(!IsWindowEnabled() ? GetSysColor(COLOR_GRAYTEXT)
                : selected                 ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                           : text);
        CRect t = r;
        // A two-pixel inset keeps the text off the left edge.
        t.left += 2;
        dc.DrawText(m_items[static_cast<std::size_t>(i)].text, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (selected && focused)
            dc.DrawFocusRect(r);
    }
}

void CListBox::UserSelect(int index, bool notify)
{
    if (index < 0 || index >= GetCount())
        return;
    // Worked out before the assignment so the notification fires only on a real change.
    const bool changed = index != m_cur;
    m_cur = index;
    EnsureVisible(index);
    Invalidate(FALSE);
    if (changed && notify && (GetStyle() & LBS_NOTIFY))
        NotifyParent(LBN_SELCHANGE);
}

void CListBox::OnLButtonDown(UINT flags, CPoint point)
{
    if (GetWidget() != nullptr)
        GetWidget()->setFocus(Qt::MouseFocusReason);
    BOOL outside = TRUE;
    const UINT index = ItemFromPoint(point, outside);
    // Records whether the press hit an item; the release notifies only in that case.
    m_pressOnItem = !outside;
    // Selects at once but without notifying; LBN_SELCHANGE waits for the release.
    if (!outside)
        UserSelect(static_cast<int>(index), false);
    m_tracking = true;
    // Capture keeps moves and the release arriving even after the pointer leaves the control.
    SetCapture();
    CWnd::OnLButtonDown(flags, point);
}

void CListBox::OnMouseMove(UINT flags, CPoint point)
{
    // While the button is held, the selection follows the pointer. ItemFromPoint clamps, so
    // dragging above the list selects the row above m_top and EnsureVisible scrolls toward it.
    if (m_tracking && (flags & MK_LBUTTON)) {
        BOOL outside = TRUE;
        const UINT index = ItemFromPoint(point, outside);
        if (GetCount() > 0)
            UserSelect(static_cast<int>(index), false);
    }
    CWnd::OnMouseMove(flags, point);
}

void CListBox::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_tracking) {
        m_tracking = false;
        if (GetCapture() == this)
            ReleaseCapture();
        // A click reports even when it picks the item already selected.
        if (m_pressOnItem && (GetStyle() & LBS_NOTIFY))
            NotifyParent(LBN_SELCHANGE);
    }
    // The parent's handler may destroy the control, so the base handler runs only while the handle
    // still exists.
    if (GetSafeHwnd() != nullptr)
        CWnd::OnLButtonUp(flags, point);
}

void CListBox::OnLButtonDblClk(UINT flags, CPoint point)
{
    BOOL outside = TRUE;
    // Only the outside flag matters here: a double click notifies only when it is over an item.
    ItemFromPoint(point, outside);
    if (!outside && (GetStyle() & LBS_NOTIFY))
        NotifyParent(LBN_DBLCLK);
    if (GetSafeHwnd() != nullptr)
        CWnd::OnLButtonDblClk(flags, point);
}

void CListBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const int n = GetCount();
    int next = m_cur;
    switch (key) {
    case VK_UP:
        // Up from no selection (-1) or from the first item lands on 0; Down from -1 also lands on
        // 0.
        next = m_cur <= 0 ? 0 : m_cur - 1;
        break;
    case VK_DOWN:
        next = m_cur + 1;
        break;
    case VK_PRIOR:
        // A page moves one row less than the visible count: m_cur 10 with five rows goes to 6 on
        // Page Up and to 14 on Page Down, before clamping.
        next = m_cur - VisibleRows() + 1;
        break;
    case VK_NEXT:
        next = m_cur + VisibleRows() - 1;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = n - 1;
        break;
    default:
        CWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    // On an empty list the navigation keys do nothing; the clamp keeps Down at the last item.
    if (n > 0)
        UserSelect(std::clamp(next, 0, n - 1), true);
    if (GetSafeHwnd() != nullptr)
        CWnd::OnKeyDown(key, repeat, flags);
}

BOOL CListBox::OnMouseWheel(UINT, short delta, CPoint)
{
    // Partial deltas build up in m_wheel. Each whole WHEEL_DELTA scrolls three rows and the
    // remainder stays, so two half-notch deltas scroll three rows on the second. Truncating
    // division and % keep the sign, so both directions work the same way.
    m_wheel += delta;
    const int lines = m_wheel / WHEEL_DELTA * 3;
    m_wheel %= WHEEL_DELTA;
    if (lines != 0) {
        // A positive delta lowers m_top, showing earlier items.
        m_top = std::clamp(m_top - lines, 0, std::max(0, GetCount() - VisibleRows()));
        UpdateScrollBar();
        Invalidate(FALSE);
    }
    return TRUE;
}

void CListBox::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    // Repaints because the focus rectangle and ODS_FOCUS depend on focus.
    Invalidate(FALSE);
    NotifyParent(LBN_SETFOCUS);
}

void CListBox::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    Invalidate(FALSE);
    NotifyParent(LBN_KILLFOCUS);
}
