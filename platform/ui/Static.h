#pragma once
// The static control: a label that draws its window text by its SS_ style
// (alignment, SS_CENTERIMAGE for one vertically centred line, SS_NOPREFIX,
// the ellipsis styles) or a bitmap (SS_BITMAP), in the colours that
// WM_CTLCOLORSTATIC chooses (ControlColor.h). Disabled, its text is grey.
// Without SS_NOTIFY it lets the mouse through to its parent; with it, clicks
// and double clicks report STN_CLICKED and STN_DBLCLK (the default processing
// of WM_LBUTTONDOWN and WM_LBUTTONDBLCLK).

#include "platform/ui/Wnd.h"

class CBitmap;

class CStatic : public CWnd
{
public:
    // The bitmap shown with SS_BITMAP (not owned; null for none); returns the previous one.
    CBitmap* SetBitmap(CBitmap* bitmap);
    CBitmap* GetBitmap() const { return m_bitmap; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTextChanged() override { Invalidate(TRUE); }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    // Draws the label on dc (the default of WM_PAINT).
    void PaintStatic(CDC& dc);

private:
    void UpdateMouseTransparency();
    CBitmap* m_bitmap = nullptr;
};

// The DT_ format of a static's text: alignment, SS_CENTERIMAGE, SS_NOPREFIX,
// the ellipsis styles, word break when none of them applies.
UINT StaticTextFormat(DWORD style);
