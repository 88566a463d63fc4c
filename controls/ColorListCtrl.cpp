/*
 * Keeps cell colours in a flat list and applies them through reflected custom-draw notifications.
 * The prepaint stage asks for item notifications, the item stage asks for sub-item ones, and each
 * sub-item stage scans the whole list. Every change to the list repaints both the window and the
 * tree widget's viewport. Column resizing is blocked by refusing the header's begin-track
 * notifications.
 */
#include "controls/ColorListCtrl.h"

#include <QTreeWidget>
#include <algorithm>

#include "platform/gdi/GdiObjects.h"

CellColor::CellColor()
    : text(GetSysColor(COLOR_WINDOWTEXT))
    , back(GetSysColor(COLOR_WINDOW))
{
}

CColorListCtrl::CColorListCtrl() = default;

CColorListCtrl::~CColorListCtrl() = default;

void CColorListCtrl::RepaintNow()
{
    // Without a window there is nothing to repaint; the stored colours still apply at the first
    // paint.
    if (GetSafeHwnd() == nullptr)
        return;
    RedrawWindow();
    if (Tree() != nullptr)
        Tree()->viewport()->repaint();
}

void CColorListCtrl::SetCellColor(int item, int subItem, COLORREF text, COLORREF back)
{
    CellColor color;
    color.item = item;
    color.subItem = subItem;
    color.text = text;
    color.back = back;
    // The list grows with every call, even for a cell that already has an entry.
    m_colors.push_back(color);
    RepaintNow();
}

void CColorListCtrl::SetRowColor(int item, COLORREF text, COLORREF back)
{
    // Each column gets one entry and one repaint: with 4 columns that is 4 entries and 4 repaints.
    const int columns = GetHeaderCtrl()->GetItemCount();
    for (int col = 0; col < columns; ++col)
        SetCellColor(item, col, text, back);
}

void CColorListCtrl::ClearColors()
{
    m_colors.clear();
    RepaintNow();
}

BOOL CColorListCtrl::DeleteAllItems()
{
    const BOOL ok = CListCtrl::DeleteAllItems();
    ClearColors();
    return ok;
}

BOOL CColorListCtrl::DeleteItem(int item)
{
    if (!CListCtrl::DeleteItem(item))
        return FALSE;
    // With entries for rows 1, 2 and 3, deleting row 2 drops the row-2 entries and renumbers row 3
    // to 2, following the list's own shift. No repaint happens here.
    std::erase_if(m_colors, [item](const CellColor& c) { return c.item == item; });
    for (CellColor& c : m_colors)
        if (c.item > item)
            --c.item;
    return TRUE;
}

BOOL CColorListCtrl::OnReflectedNotify(NMHDR* header, LRESULT* result)
{
    if (header == nullptr || header->code != NM_CUSTOMDRAW)
        return CListCtrl::OnReflectedNotify(header, result);
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        return TRUE;
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYSUBITEMDRAW;
        return TRUE;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
        COLORREF back = GetSysColor(COLOR_WINDOW);
        const int item = static_cast<int>(draw->nmcd.dwItemSpec);
        // The scan has no break and runs to the end, so a later entry overrides an earlier one;
        // unmatched cells keep the system colours chosen above.
        for (const CellColor& c : m_colors) {
            if (c.item == item && c.subItem == draw->iSubItem) {
                text = c.text;
                back = c.back;
            }
        }
        draw->clrText = text;
        draw->clrTextBk = back;
        *result = CDRF_DODEFAULT;
        return TRUE;
    }
    default:
        *result = CDRF_DODEFAULT;
        return TRUE;
    }
}

BOOL CColorListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && (header->code == HDN_BEGINTRACKA || header->code == HDN_BEGINTRACKW)) {
        *result = 1;
        return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
}
