/*
 * Tab control that loads a hand cursor from resource 213 and applies a draw mode in the
 * constructor, in EnableDraw and again in PreSubclassWindow, so a mode chosen before the window
 * exists still gets TCS_OWNERDRAWFIXED once the window is subclassed. OnEraseBkgnd fills the
 * strips around the tab row with BackColor. In mode 2, OnPaint drives DrawMainBorder, DrawItem and
 * DrawItemBorder, which derived classes supply. OnMouseMove records whether the pointer is over a
 * selectable tab, and OnSetCursor consumes that flag.
 */
#include "controls/BaseTabCtrl.h"

#include <string>

#include "platform/gdi/Diagnostics.h"
#include "platform/ui/WindowDC.h"

namespace
{
constexpr UINT kHandCursorId = 213;
}

CBaseTabCtrl::CBaseTabCtrl(int drawMode)
{
    m_hHandCursor = LoadCursorResource(kHandCursorId);
    EnableDraw(drawMode);
}

CBaseTabCtrl::~CBaseTabCtrl() = default;

void CBaseTabCtrl::SetBkgndColor(COLORREF color)
{
    m_crBack = color;
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

COLORREF CBaseTabCtrl::BackColor() const
{
    // kSystemColor is all bits set and is resolved on each call, so the stored colour stays
    // kSystemColor rather than a fixed value.
    return m_crBack == kSystemColor ? GetSysColor(COLOR_3DFACE) : m_crBack;
}

BOOL CBaseTabCtrl::EnableDraw(int mode)
{
    // An out-of-range mode changes neither m_nDrawMode nor the style. Before the window exists
    // only the mode is stored, and PreSubclassWindow applies the style later.
    if (mode < 0 || mode > 2) {
        ReportError("CBaseTabCtrl::EnableDraw: draw mode " + std::to_string(mode) + " is outside 0..2");
        return FALSE;
    }
    m_nDrawMode = mode;
    if (GetSafeHwnd() != nullptr) {
        if (mode == 0)
            ModifyStyle(TCS_OWNERDRAWFIXED, 0);
        else
            ModifyStyle(0, TCS_OWNERDRAWFIXED);
        Invalidate(TRUE);
    }
    return TRUE;
}

void CBaseTabCtrl::PreSubclassWindow()
{
    CTabCtrl::PreSubclassWindow();
    // Modes 1 and 2 both need TCS_OWNERDRAWFIXED; mode 0 keeps whatever style the template gave.
    if (m_nDrawMode != 0)
        ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

void CBaseTabCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
    SABRELI_ASSERT(!"CBaseTabCtrl::DrawItem must be overridden");
}

void CBaseTabCtrl::DrawMainBorder(LPDRAWITEMSTRUCT)
{
    SABRELI_ASSERT(!"CBaseTabCtrl::DrawMainBorder must be overridden");
}

void CBaseTabCtrl::DrawItemBorder(LPDRAWITEMSTRUCT)
{
    SABRELI_ASSERT(!"CBaseTabCtrl::DrawItemBorder must be overridden");
}

COLORREF CBaseTabCtrl::GetTabColor(BOOL)
{
    return RGB(255, 0, 0);
}

COLORREF CBaseTabCtrl::GetTabTextColor(BOOL)
{
    return GetSysColor(COLOR_WINDOWTEXT);
}

BOOL CBaseTabCtrl::OnEraseBkgnd(CDC* dc)
{
    CTabCtrl::OnEraseBkgnd(dc);
    if (dc == nullptr)
        return TRUE;
    // tabs grows to cover every tab's rectangle; tabHeight is taken before InflateRect widens it
    // by 2 horizontally and 3 vertically.
    CRect tabs(0, 0, 0, 0);
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        if (GetItemRect(i, &r))
            tabs.UnionRect(tabs, r);
    }
    const int tabHeight = tabs.Height();
    tabs.InflateRect(2, 3);
    CRect client;
    GetClientRect(&client);
    const COLORREF back = BackColor();
    // Three strips in the background colour: the full width from the top down to 3 pixels below
    // the inflated top, a 2-pixel column at the left, and everything right of the tab row. The
    // last two are tabHeight + 2 high. For example, tabs with top 2 inflate to top -1, so the
    // first strip ends at y 2.
    dc->FillSolidRect(CRect(client.left, client.top, client.right, tabs.top + 3), back);
    dc->FillSolidRect(CRect(client.left, client.top, client.left + 2, client.top + tabHeight + 2), back);
    dc->FillSolidRect(
        CRect(client.left + tabs.Width() - 2, client.top, client.right, client.top + tabHeight + 2), back);
    return TRUE;
}

void CBaseTabCtrl::OnPaint()
{
    // Modes 0 and 1 leave painting to the base control; the assert checks that mode 1 carries the
    // owner-draw style.
    if (m_nDrawMode != 2) {
        SABRELI_ASSERT(m_nDrawMode == 0 || (GetStyle() & TCS_OWNERDRAWFIXED));
        CTabCtrl::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CFont* oldFont = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_TAB;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.hwndItem = GetSafeHwnd();
    item.hDC = &dc;
    item.itemAction = ODA_DRAWENTIRE;

    CRect client;
    GetClientRect(&client);
    CRect page = client;
    AdjustRect(FALSE, &page);
    // The main border's rectangle starts 2 pixels above the page area that AdjustRect computes,
    // reaching into the tab row.
    client.top = page.top - 2;
    item.rcItem = client;
    DrawMainBorder(&item);

    const int count = GetItemCount();
    const int current = GetCurSel();
    // Unselected tabs are drawn from the last to the first, each trimmed by 2 pixels at the
    // bottom. The selected tab follows, 2 pixels taller at each end, so it is drawn over its
    // neighbours.
    for (int i = count - 1; i >= 0; --i) {
        if (i == current)
            continue;
        CRect r;
        const BOOL ok = GetItemRect(i, &r);
        SABRELI_ASSERT(ok);
        if (!ok)
            continue;
        r.bottom -= 2;
        item.itemID = static_cast<UINT>(i);
        item.itemState = 0;
        item.rcItem = r;
        DrawItem(&item);
        DrawItemBorder(&item);
    }
    // GetCurSel gives -1 when nothing is selected, which skips this step.
    if (current >= 0 && current < count) {
        CRect r;
        const BOOL ok = GetItemRect(current, &r);
        SABRELI_ASSERT(ok);
        if (ok) {
            r.top -= 2;
            r.bottom += 2;
            item.itemID = static_cast<UINT>(current);
            item.itemState = ODS_SELECTED;
            item.rcItem = r;
            DrawItem(&item);
            DrawItemBorder(&item);
        }
    }
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
}

void CBaseTabCtrl::OnMouseMove(UINT flags, CPoint point)
{
    TCHITTESTINFO hit;
    hit.pt = point;
    const int tab = HitTest(&hit);
    if (tab >= 0) {
        // Over a tab the base handler is not called. The hand is wanted only for tabs other than
        // the selected one and kSpecialTab.
        m_bOverTab = tab != GetCurSel() && tab != kSpecialTab;
        return;
    }
    m_bOverTab = FALSE;
    CTabCtrl::OnMouseMove(flags, point);
}

BOOL CBaseTabCtrl::OnSetCursor(CWnd*, UINT, UINT)
{
    // The flag is cleared after one use, so the next WM_SETCURSOR shows the arrow unless another
    // move over a selectable tab sets it again. If no hand cursor was loaded, the arrow is used.
    if (m_bOverTab) {
        ::SetCursor(m_hHandCursor != nullptr ? m_hHandCursor : LoadStandardCursor(IDC_ARROW));
        m_bOverTab = FALSE;
    } else {
        ::SetCursor(LoadStandardCursor(IDC_ARROW));
    }
    return TRUE;
}
