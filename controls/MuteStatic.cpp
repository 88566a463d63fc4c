/*
 * Draws a two-state label in its own OnPaint. The state flag picks the text, the text colour and
 * the background colour. Each paint creates a temporary Arial font from the stored height and
 * weight. The setters only store their values and call RedrawNow, which repaints at once when the
 * window exists. A font that fails reaches the user through WM_LABEL_FONT_FAILED, which WindowProc
 * handles outside the paint.
 */
#include "controls/MuteStatic.h"

#include "controls/LabelSupport.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowDC.h"
#include "res/MessageIds.h"

CMuteStatic::CMuteStatic()
    : m_hCursor(labels::LoadHandCursor())
{
}

void CMuteStatic::RedrawNow()
{
    if (GetSafeHwnd() != nullptr)
        RedrawWindow();
}

void CMuteStatic::SetTextColors(COLORREF on, COLORREF off)
{
    m_crTextOn = on;
    m_crTextOff = off;
    RedrawNow();
}

void CMuteStatic::SetBkColors(COLORREF on, COLORREF off)
{
    m_crBkOn = on;
    m_crBkOff = off;
    RedrawNow();
}

void CMuteStatic::SetTexts(const std::string& on, const std::string& off)
{
    m_strOn = on;
    m_strOff = off;
    RedrawNow();
}

void CMuteStatic::SetState(BOOL on)
{
    m_bState = on;
    RedrawNow();
}

void CMuteStatic::SetFontStyle(int height, int weight)
{
    // A new height may succeed where the old one failed, so the once-only report is armed again. A
    // change of weight alone does not re-arm it.
    if (height != m_nFontHeight)
        m_bFontReported = false;
    m_nFontHeight = height;
    m_nFontWeight = weight;
    RedrawNow();
}

void CMuteStatic::SetLanguage(BOOL chinese)
{
    m_bChinese = chinese;
    m_strOn = "On";
    m_strOff = "OFF";
}

void CMuteStatic::PreSubclassWindow()
{
    // Without SS_NOTIFY a static control answers hit tests as transparent, so OnSetCursor would
    // never be reached.
    ModifyStyle(0, SS_NOTIFY);
    CStatic::PreSubclassWindow();
}

LRESULT CMuteStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LABEL_FONT_FAILED) {
        AfxMessageBox(labels::FontFailureText());
        return 0;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

void CMuteStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    std::string text = m_bState ? m_strOn : m_strOff;
    dc.FillSolidRect(client, m_bState ? m_crBkOn : m_crBkOff);
    dc.SetTextColor(m_bState ? m_crTextOn : m_crTextOff);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    CFont* old = nullptr;
    if (font.CreateFont(m_nFontHeight, m_nFontWeight, "Arial"))
        old = dc.SelectObject(&font);
    else
        labels::NoteFontFailure(this, &m_bFontReported);
    dc.DrawText(&text, &client, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    // The old font is put back before the temporary CFont leaves scope, so the DC never keeps a
    // deleted font selected.
    if (old != nullptr)
        dc.SelectObject(old);
}

BOOL CMuteStatic::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_hCursor != nullptr)
        ::SetCursor(m_hCursor);
    return TRUE;
}
