#pragma once
// A label whose background is its parent's picture, so that it can stand on
// a skin bitmap. It draws its window text in its window's font and its own
// text colour, formatted by its SS_ style (labels::TextFormat). A new text
// makes the parent repaint the label's area (with erasing) first, so the old
// text does not show through. Sends no notifications. User-interface thread.

#include "platform/ui/Static.h"

class CTransparentStatic : public CStatic
{
public:
    // Text colour; invalidates with erasing.
    void SetTextColor(COLORREF color);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    // Transparent background mode, the null brush.
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

private:
    COLORREF m_crText = RGB(0, 0, 0);
};
