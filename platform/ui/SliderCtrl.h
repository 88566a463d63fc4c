#pragma once
// The slider (trackbar): a thumb on a channel between a minimum and a
// maximum, horizontal or with TBS_VERT vertical (minimum at the top), drawn by
// the control itself.
// It reports to its parent with WM_HSCROLL (WM_VSCROLL when vertical), lParam
// its handle: the arrow keys TB_LINEUP / TB_LINEDOWN (by the line size), the
// page keys and a press on the channel beside the thumb TB_PAGEUP /
// TB_PAGEDOWN (by the page size), Home and End TB_TOP / TB_BOTTOM, dragging
// the thumb TB_THUMBTRACK with the position and at its release
// TB_THUMBPOSITION; every key, drag and press ends with TB_ENDTRACK. The
// wheel steps by lines. SetPos reports nothing. Positions stay within the range.

#include "platform/ui/Wnd.h"

constexpr DWORD TBS_HORZ = 0x0, TBS_VERT = 0x2, TBS_NOTICKS = 0x10, TBS_BOTH = 0x8, TBS_AUTOTICKS = 0x1;

class CSliderCtrl : public CWnd
{
public:
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void SetRangeMin(int minimum, BOOL redraw = FALSE) { SetRange(minimum, m_max, redraw); }
    void SetRangeMax(int maximum, BOOL redraw = FALSE) { SetRange(m_min, maximum, redraw); }
    void GetRange(int& minimum, int& maximum) const;
    int GetRangeMin() const { return m_min; }
    int GetRangeMax() const { return m_max; }
    void SetPos(int pos);
    int GetPos() const { return m_pos; }
    // Each returns the previous size.
    int SetLineSize(int size);
    int GetLineSize() const { return m_line; }
    int SetPageSize(int size);
    int GetPageSize() const { return m_page; }
    void SetTicFreq(int frequency);
    // The thumb's rectangle and the channel's, in client coordinates.
    void GetThumbRect(RECT* rect) const;
    void GetChannelRect(RECT* rect) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    UINT OnGetDlgCode() override;

private:
    bool Vertical() const { return (GetStyle() & TBS_VERT) != 0; }
    int Travel() const;
    int PosToPixel(int pos) const;
    int PixelToPos(int pixel) const;
    void Report(UINT code);
    // Moves by delta (clamped) and reports code, then TB_ENDTRACK.
    void StepBy(int delta, UINT code);

    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_line = 1;
    int m_page = 20;
    int m_ticFreq = 1;
    int m_wheel = 0;
    bool m_dragging = false;
    int m_dragOffset = 0;
    int m_pagingDirection = 0; // a press on the channel: -1 toward the minimum, 1 toward the maximum
};
