#pragma once
// The list control in report view (LVS_REPORT): columns under a header, rows
// of items with sub-item texts, over Qt's QTreeWidget (which fills the
// control's window; the control's own surface lies behind it).
//
// Notifications (WM_NOTIFY to the parent, reflected first): LVN_ITEMCHANGED
// (NMLISTVIEW with LVIF_STATE, the old and new LVIS_SELECTED / LVIS_FOCUSED
// states) when the selection or the focused item changes, NM_CLICK, NM_DBLCLK
// and NM_RCLICK (NMITEMACTIVATE: item and sub-item under the pointer, -1 for
// none), LVN_COLUMNCLICK, and NM_CUSTOMDRAW while painting: CDDS_PREPAINT at
// the start of each paint; when the answer has CDRF_NOTIFYITEMDRAW,
// CDDS_ITEMPREPAINT for each row; when that answer has
// CDRF_NOTIFYSUBITEMDRAW, CDDS_ITEMPREPAINT | CDDS_SUBITEM for each cell. The
// NMLVCUSTOMDRAW's clrText and clrTextBk, as the handler leaves them, are the
// colours of the row or cell (a selected row keeps the selection colours).
// The record's hdc is null: Qt paints the cells.
// The header sends HDN_BEGINTRACK (NMHEADER, the column) to the list control
// itself (its parent) when the user starts to drag a column edge; unless the
// list's OnNotify handles it, it goes on to the list's parent. A nonzero
// answer keeps the width.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

constexpr DWORD LVS_REPORT = 0x0001, LVS_SINGLESEL = 0x0004, LVS_SHOWSELALWAYS = 0x0008, LVS_NOCOLUMNHEADER = 0x4000,
                LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20;
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2;
constexpr UINT LVIF_TEXT = 0x1, LVIF_STATE = 0x8, LVIF_PARAM = 0x4;
constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2;
constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2;
constexpr UINT LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4;
constexpr UINT HDI_WIDTH = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4;
constexpr int HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2;

// A column as GetColumn fills it (the fields that mask asks for).
struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    std::string text;
};

// A header item as CHeaderCtrl::GetItem fills it.
struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    std::string text;
    int fmt = HDF_LEFT;
};

class QTreeWidget;
class CListCtrl;

// The list's header: one item per column.
class CHeaderCtrl
{
public:
    explicit CHeaderCtrl(const CListCtrl* list)
        : m_list(list)
    {
    }
    int GetItemCount() const;
    // Width, heading and format (HDF_) of column item; FALSE beyond the last column.
    BOOL GetItem(int item, HDITEM* header) const;

private:
    const CListCtrl* m_list;
};

class CListCtrl : public CWnd
{
public:
    CListCtrl();
    ~CListCtrl() override;

    // --- columns ---
    // Inserts a column before col; returns its index, -1 on failure.
    int InsertColumn(int col, const std::string& heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int col);
    // FALSE beyond the last column.
    BOOL GetColumn(int col, LVCOLUMN* column) const;
    int GetColumnCount() const;
    BOOL SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const;
    CHeaderCtrl* GetHeaderCtrl() { return &m_header; }

    // --- items ---
    // Inserts a row before item (at the end when beyond); returns its index, -1 on failure.
    int InsertItem(int item, const std::string& text);
    BOOL SetItemText(int item, int subItem, const std::string& text);
    std::string GetItemText(int item, int subItem) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemData(int item, std::uintptr_t data);
    std::uintptr_t GetItemData(int item) const;

    // --- selection ---
    // LVIS_SELECTED / LVIS_FOCUSED bits of the mask take state's values.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    // The next item after start (from the first when start is -1) with the LVNI_ flags, -1 for none.
    int GetNextItem(int start, UINT flags) const;
    int GetSelectedCount() const;
    // The item last selected by the user or SetSelectionMark, -1 for none.
    int GetSelectionMark() const { return m_mark; }
    int SetSelectionMark(int item);
    BOOL EnsureVisible(int item, BOOL partialOk);

    // --- look ---
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const { return m_lvExStyle; }
    BOOL SetTextColor(COLORREF color);
    BOOL SetTextBkColor(COLORREF color);
    BOOL SetBkColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetTextBkColor() const { return m_textBkColor; }

    QTreeWidget* Tree() const { return m_tree; }

protected:
    QWidget* CreateHost(QWidget* parent, bool topLevel) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void PreSubclassWindow() override;
    // Header notices the list leaves go on to its parent (as from the list).
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    class Delegate;
    class Header;
    friend class Delegate;
    friend class Header;
    void Connect();
    void ApplyLook();
    // Custom-draw stages of one paint.
    void BeginCustomDraw();
    void CellColors(int row, int col, bool selected, QColor* text, QColor* back);
    void SendItemNotice(UINT code, int item, int subItem);
    BOOL HeaderBeginTrack(int col);
    void SelectionChanged();

    QTreeWidget* m_tree = nullptr;
    CHeaderCtrl m_header;
    DWORD m_lvExStyle = 0;
    COLORREF m_textColor;
    COLORREF m_textBkColor;
    COLORREF m_bkColor;
    int m_mark = -1;
    std::vector<UINT> m_states; // last notified state of each row
    std::vector<int> m_formats; // LVCFMT_ of each column
    LRESULT m_prepaint = 0;
    int m_itemRow = -1;
    LRESULT m_itemAnswer = 0;
    QColor m_rowText, m_rowBack;
    bool m_inNotice = false;
};
