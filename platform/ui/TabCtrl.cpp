/*
 * Keeps the tabs as a vector of items plus a selected index, and derives all geometry on demand
 * from the font and two size settings, with nothing cached. GetItemRect lays the tabs out left to
 * right from a fixed origin, and HitTest and OnPaint build on it, while AdjustRect uses TabHeight.
 * Clicks and arrow keys go through UserSelect, which notifies the parent. SetCurSel and the item
 * edits change state silently and only invalidate.
 */
#include "platform/ui/TabCtrl.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include "platform/ui/WindowDC.h"

namespace
{
// The first tab's origin in client coordinates; GetItemRect, AdjustRect and OnPaint all depend on
// it.
constexpr int kLeft = 2;
constexpr int kTop = 2;

// The font tabs are measured with: the control's own font when it is set and created, else the
// stock DEFAULT_GUI_FONT, else a default QFont.
QFont ControlFont(const CWnd* wnd)
{
    if (wnd->GetFont() != nullptr && wnd->GetFont()->IsCreated())
        return wnd->GetFont()->Font();
    CFont* system = static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT));
    return system != nullptr ? system->Font() : QFont();
}
} // namespace

int CTabCtrl::InsertItem(int item, const std::string& text)
{
    TCITEM tab;
    tab.mask = TCIF_TEXT;
    tab.text = text;
    return InsertItem(item, &tab);
}

int CTabCtrl::InsertItem(int item, const TCITEM* tab)
{
    if (tab == nullptr || item < 0)
        return -1;
    Item it;
    if (tab->mask & TCIF_TEXT)
        it.text = tab->text;
    if (tab->mask & TCIF_IMAGE)
        it.image = tab->iImage;
    if (tab->mask & TCIF_PARAM)
        it.param = tab->lParam;
    // An index past the end appends: inserting at 7 into 3 tabs places the tab at 3 and returns 3.
    const std::size_t at = std::min(static_cast<std::size_t>(item), m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), it);
    // The first tab inserted becomes selected. Otherwise a selection at or after the insertion
    // point shifts right so it stays on the same tab; for example, selection 1 with an insert at 0
    // becomes 2.
    if (m_cur < 0)
        m_cur = 0;
    else if (static_cast<std::size_t>(m_cur) >= at && m_items.size() > 1)
        ++m_cur;
    Invalidate(TRUE);
    return static_cast<int>(at);
}

BOOL CTabCtrl::DeleteItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return FALSE;
    m_items.erase(m_items.begin() + item);
    // Emptying the control clears the selection. Deleting a tab before the selection shifts it
    // left. Deleting the selected last tab moves the selection to the new last tab (3 tabs,
    // selection 2, delete 2 gives 1). Deleting a selected middle tab keeps the index, so the
    // following tab becomes selected.
    if (m_items.empty())
        m_cur = -1;
    else if (m_cur > item || m_cur >= GetItemCount())
        --m_cur;
    Invalidate(TRUE);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    m_items.clear();
    m_cur = -1;
    Invalidate(TRUE);
    return TRUE;
}

BOOL CTabCtrl::GetItem(int item, TCITEM* tab) const
{
    if (tab == nullptr || item < 0 || item >= GetItemCount())
        return FALSE;
    const Item& it = m_items[static_cast<std::size_t>(item)];
    if (tab->mask & TCIF_TEXT)
        tab->text = it.text;
    if (tab->mask & TCIF_IMAGE)
        tab->iImage = it.image;
    if (tab->mask & TCIF_PARAM)
        tab->lParam = it.param;
    return TRUE;
}

BOOL CTabCtrl::SetItem(int item, const TCITEM* tab)
{
    if (tab == nullptr || item < 0 || item >= GetItemCount())
        return FALSE;
    Item& it = m_items[static_cast<std::size_t>(item)];
    if (tab->mask & TCIF_TEXT)
        it.text = tab->text;
    if (tab->mask & TCIF_IMAGE)
        it.image = tab->iImage;
    if (tab->mask & TCIF_PARAM)
        it.param = tab->lParam;
    Invalidate(TRUE);
    return TRUE;
}

int CTabCtrl::SetCurSel(int item)
{
    if (item < 0 || item >= GetItemCount())
        return -1;
    const int old = m_cur;
    m_cur = item;
    Invalidate(TRUE);
    return old;
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    const CSize old = m_itemSize;
    m_itemSize = size;
    Invalidate(TRUE);
    return old;
}

void CTabCtrl::SetPadding(CSize size)
{
    m_padding = CSize(std::max(0, static_cast<int>(size.cx)), std::max(0, static_cast<int>(size.cy)));
    Invalidate(TRUE);
}

int CTabCtrl::TabHeight() const
{
    // A positive item height wins. Otherwise the height is the font's line height plus padding
    // above and below: a 13-pixel font with the default padding 3 gives 19.
    if (m_itemSize.cy > 0)
        return m_itemSize.cy;
    return QFontMetrics(ControlFont(this)).height() + 2 * m_padding.cy;
}

int CTabCtrl::TabWidth(const Item& item) const
{
    // The item width is used as a fixed width only with TCS_FIXEDWIDTH or TCS_OWNERDRAWFIXED.
    // Otherwise a positive width is a minimum: width 40, text 50 and padding 6 give max(62, 40) =
    // 62.
    if (m_itemSize.cx > 0 && (GetStyle() & (TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED)))
        return m_itemSize.cx;
    const int text = QFontMetrics(ControlFont(this)).horizontalAdvance(QString::fromStdString(item.text));
    return std::max(text + 2 * static_cast<int>(m_padding.cx), m_itemSize.cx > 0 ? m_itemSize.cx : 0);
}

BOOL CTabCtrl::GetItemRect(int item, RECT* rect) const
{
    if (rect == nullptr || item < 0 || item >= GetItemCount())
        return FALSE;
    // Each call measures every earlier tab, so tab n costs n + 1 width measurements.
    int x = kLeft;
    for (int i = 0; i < item; ++i)
        x += TabWidth(m_items[static_cast<std::size_t>(i)]);
    *rect = CRect(x, kTop, x + TabWidth(m_items[static_cast<std::size_t>(item)]), kTop + TabHeight());
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const
{
    if (rect == nullptr)
        return;
    // Without tabs, only the 2-pixel frame is added or removed. With tabs, the strip of kTop plus
    // one tab height is too, so a tab height of 19 moves the top by 2 + 19 + 2 = 23.
    const int tabs = m_items.empty() ? 0 : kTop + TabHeight();
    if (larger) {
        rect->left -= 2;
        rect->right += 2;
        rect->bottom += 2;
        rect->top -= tabs + 2;
    } else {
        rect->left += 2;
        rect->right -= 2;
        rect->bottom -= 2;
        rect->top += tabs + 2;
    }
}

int CTabCtrl::HitTest(TCHITTESTINFO* info) const
{
    if (info == nullptr)
        return -1;
    info->flags = TCHT_NOWHERE;
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        // The selected tab is tested at its enlarged drawn size, which overlaps its neighbours by
        // 2 pixels. The loop answers the lowest index that contains the point.
        if (i == m_cur)
            r.InflateRect(2, 2, 2, 1);
        if (r.PtInRect(info->pt)) {
            info->flags = TCHT_ONITEMLABEL;
            return i;
        }
    }
    return -1;
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) { }

LRESULT CTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Strong focus lets the control take focus by click and by the Tab key, so the arrow keys
    // reach OnKeyDown.
    if (message == WM_CREATE && GetWidget() != nullptr)
        GetWidget()->setFocusPolicy(Qt::StrongFocus);
    if (message == WM_STYLECHANGED)
        Invalidate(TRUE);
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A WM_DRAWITEM reflected back from the parent goes to DrawItem and is reported as handled.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

UINT CTabCtrl::OnGetDlgCode()
{
    // Asks the dialog to leave the arrow keys to the control, which uses them to switch tabs.
    return DLGC_WANTARROWS;
}

void CTabCtrl::UserSelect(int item)
{
    if (item < 0 || item >= GetItemCount() || item == m_cur)
        return;
    // The handle is saved so the code can tell whether a TCN_SELCHANGING handler destroyed this
    // control; if so, it stops before touching any member.
    const HWND self = GetSafeHwnd();
    NMHDR header;
    if (NotifyParent(&header, TCN_SELCHANGING) != 0 || CWnd::FromHandle(self) != this)
        return;
    m_cur = item;
    Invalidate(TRUE);
    NMHDR changed;
    NotifyParent(&changed, TCN_SELCHANGE);
}

void CTabCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    TCHITTESTINFO info;
    info.pt = point;
    const int hit = HitTest(&info);
    if (GetWidget() != nullptr)
        GetWidget()->setFocus(Qt::MouseFocusReason);
    if (hit >= 0)
        UserSelect(hit);
    CWnd::OnLButtonDown(flags, point);
}

void CTabCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The arrow keys move one tab at a time and stop at either end without wrapping.
    if (key == VK_LEFT && m_cur > 0)
        UserSelect(m_cur - 1);
    else if (key == VK_RIGHT && m_cur + 1 < GetItemCount())
        UserSelect(m_cur + 1);
    CWnd::OnKeyDown(key, repeat, flags);
}

void CTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CFont* font = GetFont();
    if (font != nullptr)
        dc.SelectObject(font);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    CRect pane = client;
    // The display area starts below the tab strip; with no tabs, the frame fills the whole client
    // area.
    if (!m_items.empty())
        pane.top = kTop + TabHeight();
    dc.FillSolidRect(pane, face);
    CRect edge = pane;
    dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
    const bool ownerDraw = (GetStyle() & TCS_OWNERDRAWFIXED) != 0;
    const auto drawTab = [&](int i) {
        CRect r;
        if (!GetItemRect(i, &r)) // an owner's DrawItem may have removed tabs
            return;
        const bool selected = i == m_cur;
        // The selected tab grows 2 pixels to the left, top and right and 1 pixel downward,
        // covering the pane's top edge beneath it.
        if (selected)
            r.InflateRect(2, 2, 2, 1);
        dc.FillSolidRect(r, face);
        // raised on the top and sides, open at the bottom
        dc.FillSolidRect(r.left, r.top + 2, 1, r.Height() - 2, light);
        dc.FillSolidRect(r.left + 2, r.top, r.Width() - 4, 1, light);
        dc.SetPixel(r.left + 1, r.top + 1, light);
        dc.FillSolidRect(r.right - 2, r.top + 2, 1, r.Height() - 2, shadow);
        dc.FillSolidRect(r.right - 1, r.top + 2, 1, r.Height() - 2, dark);
        dc.SetPixel(r.right - 2, r.top + 1, dark);
        CRect inner(r.left + 2, r.top + 2, r.right - 2, r.bottom);
        // The frame is already drawn, and rcItem excludes its 2-pixel borders. The parent receives
        // WM_DRAWITEM and reflects it to DrawItem; without a parent, DrawItem is called directly.
        if (ownerDraw) {
            DRAWITEMSTRUCT item;
            item.CtlType = ODT_TAB;
            item.CtlID = static_cast<UINT>(GetDlgCtrlID());
            item.itemID = static_cast<UINT>(i);
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = selected ? ODS_SELECTED : 0u;
            item.hwndItem = GetSafeHwnd();
            item.hDC = &dc;
            item.rcItem = inner;
            item.itemData = static_cast<std::uintptr_t>(m_items[static_cast<std::size_t>(i)].param);
            if (GetParent() != nullptr)
                GetParent()->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            else
                DrawItem(&item);
            return;
        }
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        dc.DrawText(m_items[static_cast<std::size_t>(i)].text, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    const HWND self = GetSafeHwnd();
    // Unselected tabs are drawn last to first and the selected tab last, so it overlaps its
    // neighbours. The loop stops once an owner's handler has destroyed the control.
    for (int i = GetItemCount() - 1; i >= 0 && CWnd::FromHandle(self) == this; --i)
        if (i != m_cur)
            drawTab(i);
    if (m_cur >= 0 && m_cur < GetItemCount() && GetSafeHwnd() != nullptr)
        drawTab(m_cur);
}
