#pragma once
// CxSkinButton: an owner-drawn button whose look comes from up to six
// bitmaps (normal, down, over, disabled, focus, mask) and whose window can be
// cut to the shape of the mask (white is outside). It acts as a push button,
// check box or radio button by its template type, keeps its own checked
// state (BM_SETCHECK / BM_GETCHECK), unchecks the other skin buttons of its
// dialog group with WM_SKINBUTTON_UNCHECK, can show a tooltip, and with
// auto-repeat on posts WM_SKINBUTTON_REPEAT (control id, value) to its parent
// every 200 ms (timer 6) while held. Without a skin it paints the face colour
// and its caption (Arial 18, black; red while the mouse is over it or it is
// held). User-interface thread only.

#include <string>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Button.h"

class CxSkinButton : public CButton
{
public:
    static constexpr UINT_PTR kRepeatTimer = 6;
    static constexpr UINT kRepeatMs = 200;

    CxSkinButton();

    // Loads the bitmaps of the nonzero ids (disabled 0 takes the normal
    // bitmap); drawMode 0 normal, 1 stretch, 2 tile (clamped); a negative
    // focus margin counts as 0. A nonzero mask cuts the window to the mask's
    // non-white pixels and, in draw mode 0, sizes it to the mask. Repaints
    // the parent.
    void LoadSkin(UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask, short drawMode, short border,
        short focusMargin);
    // Returns the previous caption colour.
    COLORREF SetTextColor(COLORREF color);
    void SetTipText(const std::string& text);
    // Colours of an existing tooltip.
    void SetTipColors(COLORREF text, COLORREF background);
    void EnableAutoRepeat(int value);
    // Clears checked and down; repaints.
    void ResetCheck();
    // Releases the mouse when held, clears down; repaints.
    void CancelPress();

    bool IsChecked() const { return m_bChecked; }
    bool IsTracking() const { return m_bTracking; }
    bool IsDown() const { return m_bDown; }
    bool HasWindowRegion() const { return m_bHasRegion; }
    std::string GetTipText() const { return m_strTip; }

    // The region of every pixel of mask whose colour is not outside, built
    // from one-pixel-high runs; empty when there are none. FALSE (region
    // untouched) when mask is empty.
    static BOOL RegionFromMask(const CBitmap& mask, COLORREF outside, CRgn* region);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnTimer(UINT_PTR id) override;

private:
    void SetChecked(bool checked);
    void UncheckGroup();
    // Draws bitmap into rect (origin 0,0) by the draw mode, through the mask when there is one.
    void DrawBitmap(CDC* dc, CBitmap& bitmap, const CRect& rect);
    void Blit(CDC* target, CDC* source, const CSize& sourceSize, const CRect& rect, DWORD rop) const;

    HCURSOR m_hCursor = nullptr;
    bool m_bChecked = false;
    int m_nType = 0;
    bool m_bTracking = false;
    bool m_bDown = false;
    bool m_bCursorOver = false; // last position the held button saw
    std::string m_strTip;
    COLORREF m_crTipText = RGB(0, 0, 0);
    COLORREF m_crTipBack = RGB(255, 255, 225);
    CBitmap m_bNormal, m_bDownBmp, m_bDisabled, m_bMask, m_bOver, m_bFocus;
    short m_nFocusMargin = 0;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crHot = RGB(255, 0, 0);
    bool m_bHasRegion = false;
    int m_nBorder = 0;
    short m_nDrawMode = 1;
    CFont m_font;
    int m_nAutoRepeat = 0;
    int m_nRepeatValue = 0;
};
