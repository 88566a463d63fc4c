#pragma once
// A report list control with per-cell text and background colours, whose
// columns the user cannot resize by dragging.
//
// Colours are kept as (item, sub-item, text, background) entries in the order
// they were set; a cell takes the colours of the last entry that names it,
// else the window-text and window colours. Deleting a row drops its entries
// and moves the entries of later rows up with their rows.
//
// User-interface thread only.

#include <vector>

#include "platform/ui/ListCtrl.h"

struct CellColor {
    int item = -1;
    int subItem = -1;
    COLORREF text;
    COLORREF back;
    CellColor();
};

class CColorListCtrl : public CListCtrl
{
public:
    CColorListCtrl();
    ~CColorListCtrl() override;

    // Appends a colour entry for the cell and repaints at once.
    void SetCellColor(int item, int subItem, COLORREF text, COLORREF back);
    // The cell colour for every column of the header.
    void SetRowColor(int item, COLORREF text, COLORREF back);
    // Empties the colours and repaints.
    void ClearColors();
    // The list's deletion, then the colours.
    BOOL DeleteAllItems();
    // The list's deletion; when it succeeds the row's colours go and the
    // colours of later rows move up with them.
    BOOL DeleteItem(int item);
    const std::vector<CellColor>& Colors() const { return m_colors; }

protected:
    BOOL OnReflectedNotify(NMHDR* header, LRESULT* result) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void RepaintNow();
    std::vector<CellColor> m_colors;
};
