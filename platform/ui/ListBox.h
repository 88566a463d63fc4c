#pragma once
// The list box: a column of text items, one of which may be selected, drawn
// by the control itself (or, with LBS_OWNERDRAWFIXED / LBS_OWNERDRAWVARIABLE,
// item by item by its owner) with a vertical scroll bar when the items do not
// fit and WS_VSCROLL is set.
//
// The user selects with the left button (the selection follows the pointer
// while the button is held) and with the arrow, page, Home and End keys; the
// wheel scrolls. With LBS_NOTIFY a click on an item reports LBN_SELCHANGE at
// the release (also when the item was selected already), a key that changes
// the selection at once, and a double click LBN_DBLCLK;
// focus changes report LBN_SETFOCUS and LBN_KILLFOCUS. SetCurSel reports
// nothing.
// Without owner drawing the item height is the font's (WM_SETFONT sets it anew).
// Owner drawing: the item height comes from WM_MEASUREITEM (once, for item 0)
// when the control is created; each visible item is drawn through
// WM_DRAWITEM (ODT_LISTBOX, itemID, ODS_SELECTED, ODS_FOCUS for the caret
// item while focused, ODS_DISABLED; the item rectangle and data), which the
// parent reflects to DrawItem / MeasureItem.
// Colours: WM_CTLCOLORLISTBOX; the default is the window colours, a brush
// fills the background and the text takes the DC's text colour.

#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

constexpr DWORD LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_OWNERDRAWFIXED = 0x10, LBS_OWNERDRAWVARIABLE = 0x20,
                LBS_HASSTRINGS = 0x40, LBS_NOINTEGRALHEIGHT = 0x100, LBS_STANDARD = 0xA00003;

class QScrollBar;

class CListBox : public CWnd
{
public:
    // Appends (or inserts in order with LBS_SORT); returns the index.
    int AddString(const std::string& text);
    // Inserts before index (-1: at the end); returns the index, LB_ERR when index is out of range.
    int InsertString(int index, const std::string& text);
    // Returns the remaining count, LB_ERR when index is out of range.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const { return m_cur; }
    // -1 clears the selection; returns LB_ERR for an index out of range (and for -1).
    int SetCurSel(int index);
    // LB_ERR when index is out of range.
    int GetText(int index, std::string& text) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    // LB_ERR (as unsigned) when index is out of range.
    std::uintptr_t GetItemData(int index) const;
    // The first item from after start (wrapping) whose text begins with text
    // (FindString) or equals it (FindStringExact), ignoring case; LB_ERR for none.
    int FindString(int start, const std::string& text) const;
    int FindStringExact(int start, const std::string& text) const;
    // Selects the item FindString finds; returns its index or LB_ERR.
    int SelectString(int start, const std::string& text);
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    int GetTopIndex() const { return m_top; }
    int SetTopIndex(int index);
    int GetItemRect(int index, RECT* rect) const;
    // The width a vertical scroll bar takes while it shows.
    int GetScrollBarWidth() const;
    // The item under point (client coordinates) in the low word; the high word is 1 outside every item.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

protected:
    QWidget* CreateHost(QWidget* parent, bool topLevel) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnSize(UINT type, int cx, int cy) override;
    UINT OnGetDlgCode() override;
    bool IsOwnerDraw() const { return (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

private:
    struct Item {
        std::string text;
        std::uintptr_t data = 0;
    };
    int FontHeight() const;
    int VisibleRows() const;
    int ListWidth() const;
    void UpdateScrollBar();
    void EnsureVisible(int index);
    // The user selects index: selection, scrolling, and with notify LBN_SELCHANGE.
    void UserSelect(int index, bool notify);
    int Find(int start, const std::string& text, bool exact) const;

    std::vector<Item> m_items;
    int m_cur = -1;
    int m_top = 0;
    int m_itemHeight = 0;
    int m_wheel = 0;
    bool m_tracking = false;
    bool m_pressOnItem = false;
    QScrollBar* m_bar = nullptr;
};
