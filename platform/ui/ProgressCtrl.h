#pragma once
// The progress bar over Qt's QProgressBar (PBS_VERTICAL for a vertical bar).
// The position is kept within the range; StepIt wraps to the lower end when
// it passes the upper end. It sends no notifications. Its colours come from
// SetBarColor / SetBkColor (CLR_DEFAULT for the default look). A derived bar
// that paints itself overrides OnPaint without calling the base.

#include "platform/ui/Wnd.h"

constexpr COLORREF CLR_DEFAULT = 0xFF000000;

class QProgressBar;

class CProgressCtrl : public CWnd
{
public:
    // Ends given as 16-bit values, widened to the 32-bit range.
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // Each returns the previous position.
    int SetPos(int pos);
    int GetPos() const { return m_pos; }
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
    // Each returns the previous colour.
    COLORREF SetBarColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);

protected:
    QWidget* CreateHost(QWidget* parent, bool topLevel) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Show();
    void ApplyColors();
    QProgressBar* Bar() const;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
    COLORREF m_barColor = CLR_DEFAULT;
    COLORREF m_bkColor = CLR_DEFAULT;
};
