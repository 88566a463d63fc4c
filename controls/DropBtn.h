#pragma once
// The drop button: a small push button that paints a down-pointing triangle
// and opens a drop list of its own (DropList.h) under it, or above it when the
// work area ends below. The list is at most 100 pixels high.
//
// A press captures the mouse until the release; while captured the button
// looks pressed only with the pointer over it. A press opens the list, or
// hides it when it is open. A pick in the list posts WM_COMBOBTN_SELCHANGE
// (wParam: the list id given to CreateList, lParam: the index) to the owner
// window given to CreateList (the button's parent when none was given), and
// the list remembers the index.
//
// User-interface thread only. CreateList needs the button's window.

#include <memory>
#include <string>

#include "controls/DropList.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Button.h"

class CDropBtn : public CButton
{
public:
    static constexpr int kListHeightLimit = 100;

    CDropBtn();
    ~CDropBtn() override;

    // Creates the drop window and its list (listWidth pixels wide; 0: the
    // button's width) and keeps owner and listId for WM_COMBOBTN_SELCHANGE.
    // Returns 1, or 0 when the button has no window or the list cannot be made.
    int CreateList(CWnd* owner, UINT listId, int listWidth = 0);
    // Appends an item; returns its index, -1 without a list.
    int AddString(const std::string& text);
    void ResetContent();
    // The list's selected index, -1 for none or without a list.
    int GetCurSel() const;

    // The drop window (null before CreateList).
    CDropWnd* GetDropWnd() const { return m_pDrop.get(); }
    // The rectangle the list was last opened in (screen coordinates).
    const CRect& GetListRect() const { return m_rcList; }
    // Drawn pressed: captured with the pointer over the button.
    BOOL IsPressed() const { return m_bPressed; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    void SetPressed(BOOL pressed);
    void OnListSelChange(int index);

    CFont m_font;
    std::unique_ptr<CDropWnd> m_pDrop;
    int m_nListWidth = 0;
    CWnd* m_pOwner = nullptr;
    UINT m_nListId = 0;
    CRect m_rcList;
    BOOL m_bPressed = FALSE;
};
