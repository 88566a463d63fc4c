#pragma once
// The drop list of the combo button (ComBoxBtn.h) and the drop button
// (DropBtn.h): CDropWnd, a top-most popup window owned by the button, filled
// by CDropListBox, an owner-drawn list box with a dark background and a blue
// highlight that follows the mouse.
//
// The list is divided into sections; a section may start with a header item:
// its text in bold at the left, followed by a horizontal line in its colour,
// never highlighted and never picked.
//
// A pick in the list (a click, or a key that changes the selection) hides the
// drop window. When the mouse cursor lies inside the drop window, the window
// sends WM_COMBOBTN_SELCHANGE (wParam: the index) to its owner button;
// otherwise (a key while the pointer is elsewhere) the list goes back to the
// index it remembers and nothing is sent. A selection that lands on a header
// is ignored: the list stays open and nothing is sent. The list losing the
// keyboard focus hides the drop window too.
//
// User-interface thread only.

#include <memory>
#include <string>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ListBox.h"

class CDropListBox : public CListBox
{
public:
    static constexpr int kListId = 1825;
    static constexpr COLORREF kBackColor = RGB(50, 50, 50);
    static constexpr COLORREF kHighlightColor = RGB(0, 120, 215);

    CDropListBox();
    ~CDropListBox() override;

    // Appends a plain item (white text, white when highlighted) to the last
    // section; the first item opens section 0. When it is the second item,
    // the list first selects the remembered index. Returns the item's index.
    int AddItem(const std::string& text);
    // Adds an item in the given colours at the end of section `section`; a
    // section one past the last (GetSectionCount) makes the item that
    // section's header, appended at the end. Returns the item's index, or -1
    // for a section beyond that.
    int AddColoredItem(int section, const std::string& text, COLORREF color, COLORREF highlightColor);
    int GetSectionCount() const { return m_nSections; }
    BOOL IsHeader(int index) const;
    // Removes every item; the remembered index and the section count become 0.
    void ResetItems();
    // The index last picked through the button.
    int GetRemembered() const { return m_nRemembered; }
    void SetRemembered(int index) { m_nRemembered = index; }
    // The font of the items (not owned; null keeps the current one); the
    // list makes its bold copy and takes the font's height as item height.
    void SetListFont(CFont* font);
    // The width that shows every row whole: its text (a header's in bold,
    // with room for its line) and the margins around it.
    int WidestRow();

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnKillFocus(CWnd* newWnd) override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

private:
    struct ItemRecord {
        bool header = false;
        int section = 0;
        COLORREF text = RGB(255, 255, 255);
        COLORREF highlightText = RGB(255, 255, 255);
    };
    // A header: bold text at the left, then a line in its colour.
    void DrawHeader(CDC* dc, const CRect& item, const std::string& text, COLORREF color);

    std::vector<ItemRecord> m_records;
    int m_nSections = 0;
    int m_nRemembered = 0;
    CFont* m_pFont = nullptr;
    CFont m_fontBold;
    CPen m_penBack;
    CBrush m_brBack;
    CBrush m_brHighlight;
};

class CDropWnd : public CWnd
{
public:
    CDropWnd();
    ~CDropWnd() override;

    // Creates the hidden, zero-size popup owned by ownerButton, with its list
    // box; FALSE when either cannot be made.
    BOOL CreateDrop(CWnd* ownerButton);
    CDropListBox& List() { return m_list; }
    // Shows or hides the window and keeps the shown flag.
    void ShowDrop(BOOL show);
    // Opens the list under the button (screen rectangle), width wide (wider
    // where an entry needs it, with the scroll bar beside the rows) and as
    // high as its items but at most heightLimit; above the button when it
    // would end below the work area, and moved left when it would end beyond
    // the work area's right edge. Returns the list's rectangle.
    CRect OpenUnder(const CRect& button, int width, int heightLimit);
    BOOL IsShown() const { return m_bShown; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    HWND m_hOwnerButton = nullptr;
    BOOL m_bShown = FALSE;
    CDropListBox m_list;
};
