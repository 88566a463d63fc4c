#pragma once
// The combo button: a skinned push button that acts as a combo box. Its face
// is a bitmap, its caption the text of the selected item; a press opens the
// drop list (DropList.h) under the button, or above it when the work area ends
// below.
//
// Picking an item in the list, or a wheel step over the button, selects the
// item, shows its text as the caption and posts WM_COMBOBTN_SELCHANGE
// (wParam: the list id given to CreateList, lParam: the new index) to the
// owner window given to CreateList (the button's parent when none was given).
// A wheel step posts even when the index stays (at either end). SetCurSel
// selects without any message.
//
// The drop list is at most 130 pixels high and gets a scroll bar beyond that;
// a list of n items that fits is n item heights high (the font's height).
//
// User-interface thread only. CreateList needs the button's window.

#include <memory>
#include <string>

#include "controls/DropList.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Button.h"

class CComBoxBtn : public CButton
{
public:
    static constexpr int kListHeightLimit = 130;
    // The level-grid dialog's button, which activates its dialog when the mouse leaves it.
    static constexpr int kGridButtonId = 2398;

    CComBoxBtn();
    ~CComBoxBtn() override;

    // Stores the face and active face ids, loads the face and sizes the
    // button to it (position and z-order unchanged).
    void SetBitmap(UINT faceId, UINT activeId);
    // Creates the drop window and its list and gives the list the button's
    // normal font; keeps owner and listId for WM_COMBOBTN_SELCHANGE. Returns
    // 1, or 0 when the button has no window or the list cannot be made.
    int CreateList(CWnd* owner, UINT listId);
    // Appends an item; returns its index, -1 without a list.
    int AddString(const std::string& text);
    // Removes every item; the list's remembered index becomes 0.
    void ResetContent();
    // Selects the item, shows its text as the caption and redraws at once; no
    // message. An index outside the list (or an empty list) changes nothing.
    void SetCurSel(int index);
    // The list's selected index, -1 for none or without a list.
    int GetCurSel() const;
    int GetCount() const;
    // While set, a mouse move over the button with the list open gives the list the focus.
    void SetListFocusOnMove(BOOL on) { m_bListFocusOnMove = on; }

    // The drop window (null before CreateList), for its owner's checks.
    CDropWnd* GetDropWnd() const { return m_pDrop.get(); }
    // The rectangle the list was last opened in (screen coordinates).
    const CRect& GetListRect() const { return m_rcList; }
    BOOL IsActive() const { return m_bActive; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnKillFocus(CWnd* newWnd) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnDestroy() override;

private:
    // Opens the list under (or above) the button.
    void OpenList();
    // Selection from the drop window: caption, active look, notice, remembered index.
    void OnListSelChange(int index);
    void ShowItemText(int index);
    void NotifyOwner(int index);

    BOOL m_bOwnerDraw = FALSE;
    UINT m_nFaceId = 0;
    UINT m_nActiveId = 0;
    UINT m_nDisabledId = 0;
    COLORREF m_crNormal = RGB(255, 255, 255);
    COLORREF m_crActive = RGB(255, 255, 255);
    COLORREF m_crDisabled = RGB(155, 155, 155);
    CFont m_fontNormal;
    CFont m_fontActive;
    BOOL m_bActive = FALSE;
    int m_nAlign = 1; // 0 left, 1 centre, 2 right
    BOOL m_bMultiLine = FALSE;
    int m_nMultiLineTop = 4;
    int m_nTextLeft = 5;
    int m_nTextRight = 10;
    HCURSOR m_hHandCursor = nullptr;
    BOOL m_bUseHandCursor = TRUE;
    std::unique_ptr<CDropWnd> m_pDrop;
    int m_nListWidth = 0;
    CWnd* m_pOwner = nullptr;
    UINT m_nListId = 0;
    CRect m_rcClient;
    CRect m_rcList;
    int m_nWheel = 0;
    int m_nWheelCount = 0;
    int m_nWheelIndex = 0;
    BOOL m_bListFocusOnMove = FALSE;
    CPoint m_ptLast { -1, -1 };
    BOOL m_bJustOpened = FALSE;
    BOOL m_bTracking = FALSE;
};
