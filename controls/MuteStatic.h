#pragma once
// A two-state label: the text and the colours of the current state (on or
// off) on a filled background, in Arial of its font height and weight,
// centred in one line. Shows the program's hand cursor when there is one.
// Sends no notifications; adds SS_NOTIFY to its window when it gets one.
// A font that cannot be created paints the text in the default font and is
// reported once (as CFontStatic). User-interface thread; the setters store
// and redraw at once when the window exists.

#include <string>

#include "platform/gdi/Resources.h"
#include "platform/ui/Static.h"

class CMuteStatic : public CStatic
{
public:
    CMuteStatic();

    void SetTextColors(COLORREF on, COLORREF off);
    void SetBkColors(COLORREF on, COLORREF off);
    void SetTexts(const std::string& on, const std::string& off);
    void SetState(BOOL on);
    BOOL GetState() const { return m_bState; }
    void SetFontStyle(int height, int weight);
    // Stores the flag; the texts become "On" and "OFF" in both languages.
    void SetLanguage(BOOL chinese);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    void RedrawNow();

    COLORREF m_crBkOn = RGB(100, 105, 109);
    COLORREF m_crBkOff = RGB(200, 201, 205);
    COLORREF m_crTextOn = RGB(255, 255, 255);
    COLORREF m_crTextOff = RGB(255, 0, 0);
    std::string m_strOn = "On";
    std::string m_strOff = "OFF";
    BOOL m_bState = TRUE;
    int m_nFontHeight = 16;
    int m_nFontWeight = 900;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bChinese = FALSE;
    bool m_bFontReported = false;
};
