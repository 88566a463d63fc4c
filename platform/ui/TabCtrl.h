#pragma once
// The tab control: one row of tabs along the top and a display area below,
// drawn by the control itself with the classic raised look. A click on a tab
// (or the left and right arrow keys) sends TCN_SELCHANGING (a nonzero answer
// keeps the current tab), selects the tab and sends TCN_SELCHANGE, both as
// WM_NOTIFY; SetCurSel selects without notifying.
// With TCS_OWNERDRAWFIXED the control draws the frame and asks for each tab's
// face with WM_DRAWITEM (ODT_TAB, itemID the tab, ODS_SELECTED for the
// current tab), which the parent reflects to DrawItem.
// Layout: tabs start 2 pixels from the left and top; a tab is its text's
// width plus 2 × 6 pixels wide (or the item size set with SetItemSize) and
// the font's height plus 2 × 3 pixels high (or the item size's height); the
// selected tab stands 2 pixels taller and wider.

#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

constexpr UINT TCIF_TEXT = 0x1, TCIF_IMAGE = 0x2, TCIF_PARAM = 0x8;
constexpr UINT TCHT_NOWHERE = 0x1, TCHT_ONITEMICON = 0x2, TCHT_ONITEMLABEL = 0x4, TCHT_ONITEM = 0x6;
constexpr DWORD TCS_FIXEDWIDTH = 0x0400;

struct TCITEM {
    UINT mask = 0;
    std::string text; // in and out with TCIF_TEXT
    int iImage = -1;
    LPARAM lParam = 0;
};

struct TCHITTESTINFO {
    POINT pt {};
    UINT flags = 0;
};

class CTabCtrl : public CWnd
{
public:
    // Inserts a tab before item (at the end when beyond); returns its index, -1 on failure.
    int InsertItem(int item, const std::string& text);
    int InsertItem(int item, const TCITEM* tab);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Fills the fields that tab->mask asks for; FALSE for an index out of range.
    BOOL GetItem(int item, TCITEM* tab) const;
    BOOL SetItem(int item, const TCITEM* tab);
    // The selected tab, -1 for none.
    int GetCurSel() const { return m_cur; }
    // Selects without notifying; returns the previous selection, -1 when item is out of range.
    int SetCurSel(int item);
    // The tab's rectangle in client coordinates (the unselected size).
    BOOL GetItemRect(int item, RECT* rect) const;
    // larger FALSE: the display area of a control of this window rectangle;
    // TRUE: the window rectangle for this display area.
    void AdjustRect(BOOL larger, RECT* rect) const;
    int HitTest(TCHITTESTINFO* info) const;
    // Width and height of every tab when positive; returns the previous size.
    CSize SetItemSize(CSize size);
    // Space around each tab's text.
    void SetPadding(CSize size);
    // No image lists in this layer: always null.
    void* GetImageList() const { return nullptr; }

    // Draws an owner-drawn tab's face; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    UINT OnGetDlgCode() override;
    // The user picks a tab: TCN_SELCHANGING, the selection, TCN_SELCHANGE.
    void UserSelect(int item);
    int TabHeight() const;

private:
    struct Item {
        std::string text;
        int image = -1;
        LPARAM param = 0;
    };
    int TabWidth(const Item& item) const;
    std::vector<Item> m_items;
    int m_cur = -1;
    CSize m_itemSize { 0, 0 };
    CSize m_padding { 6, 3 };
};
