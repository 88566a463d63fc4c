#pragma once
// A label painted with its own text colour, optional background colour, font
// height (Arial, pixels as a cell height) and alignment. It always shows its
// window text in one vertically centred line: left-aligned when the left flag
// is set, else right-aligned when the right flag is set, else centred. The
// style flags (bold, italic...) are stored and do not change the painting.
// It sends no notifications; it adds SS_NOTIFY to its window when it gets one.
//
// A font height that gives no font (0) paints the text in the context's
// default font and says "Font could not be created!" (Chinese by
// g_bChineseMsg) once through the message-box service, after the paint.
// User-interface thread only; the setters need no window (they store and
// leave repainting out until there is one).

#include <string>

#include "platform/ui/Static.h"

class CFontStatic : public CStatic
{
public:
    CFontStatic() = default;

    // Remembered text (not shown), height, colour and style; the parent repaints the control's area.
    void SetFontStatic(const std::string& text, int height, COLORREF color, DWORD style);
    // Bit 1 clears bold; 2, 4, 8, 16 set italic, underline, strike-out and the
    // fifth flag; alignment: 32 centre, else 128 right, else 64 left.
    void SetStyle(DWORD style);
    // Remembered and window text; the parent repaints the area widened by 5 pixels each side.
    void SetText(const std::string& text);
    // Redraws at once, then the parent repaints the control's area.
    void SetTextColor(COLORREF color);
    // Turns the background fill on; redraws at once.
    void SetBkColor(COLORREF color);
    // Font height in pixels; the parent repaints the control's area.
    void SetFontSize(int height);
    void SetLeftAlign(int left) { m_nLeft = left; }
    void SetRightAlign(BOOL right) { m_bRight = right != FALSE; }
    void RepaintParent();
    // SetNumber(v) shows "%d" of v - offset followed by the unit.
    void SetNumberFormat(int min, int max, int offset, const std::string& unit);
    void SetNumber(int v);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    BYTE m_bBold = 1;
    BYTE m_bItalic = 0;
    BYTE m_bUnderline = 0;
    BYTE m_bStrikeOut = 0;
    BYTE m_bFifth = 0;
    BYTE m_bBkFill = 0;
    int m_nCenter = 1;
    int m_nLeft = 0;
    bool m_bRight = false;
    std::string m_strText = "Arial";
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBk = RGB(0, 0, 0);
    int m_nFontHeight = 14;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nOffset = 0;
    std::string m_strUnit;
    DWORD m_dwOldStyle = 0;
    bool m_bFontReported = false;
};
