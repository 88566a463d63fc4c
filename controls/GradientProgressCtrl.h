#pragma once
// A progress bar painted by itself: bands of the bar colour up to the
// position's share of the range, the background colour beyond, and with the
// text switched on "已完成" (Chinese user interface) or "Complete" followed by
// the percentage ("%3.0f %%"), centred. Outside lower < position <= upper
// (also after StepIt carried it past the upper end) it shows a white client
// area. PBS_VERTICAL runs the bar down the height.
// User-interface thread only.

#include <string>

#include "platform/ui/ProgressCtrl.h"

class CDC;

class CGradientProgressCtrl : public CProgressCtrl
{
public:
    CGradientProgressCtrl() = default;

    // Stores both ends and sets the position to lower; the common control
    // keeps them as 16-bit values.
    void SetRange(int lower, int upper);
    int GetRangeUpper() const { return m_nUpper; }
    // p above the upper end becomes the upper end.
    void SetPos(int p);
    int GetPos() const { return m_nPos; }
    void SetStep(int step);
    // position += step, without limit.
    void StepIt();
    void SetShowText(BOOL show);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    // Bands of the bar colour up to the band that reaches target pixels
    // along the bar, the background colour after it.
    void DrawBar(CDC& dc, const CRect& client, int target, bool vertical) const;
    // Number of bands: the largest difference of a colour component between
    // the end colour and the bar colour (see the source for equal colours).
    int BandCount() const;

    std::string m_strLabel;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPos = 0;
    COLORREF m_clrBar = RGB(113, 210, 49);
    COLORREF m_clrEnd = RGB(0, 0, 255);
    COLORREF m_clrBk = RGB(255, 255, 255);
    COLORREF m_clrText = RGB(0, 0, 0);
    BOOL m_bShowText = 0;
};
