#pragma once
// CButtonRadio: a radio button or check box that shows its text in a chosen
// colour directly on its parent's picture. The button keeps its own
// painting; it answers its reflected colour request with its text colour, a
// transparent background mode and the null brush, so no background of its
// own is painted. User-interface thread only.

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Button.h"

class CButtonRadio : public CButton
{
public:
    CButtonRadio() = default;
    // Shows at the next paint.
    void SetTextColor(COLORREF color) { m_crText = color; }
    COLORREF GetTextColor() const { return m_crText; }

protected:
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

private:
    CBrush m_brush; // never painted with
    COLORREF m_crText = RGB(0, 0, 0);
};
