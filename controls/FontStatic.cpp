/*
 * A label that stores its text, colour, font height, style and alignment, and paints its window
 * text itself in OnPaint with an Arial font created for each paint. Setters update the fields and,
 * once a window exists, have the parent repaint the control's area through the labels helpers.
 * When the font cannot be created, OnPaint passes m_bFontReported to labels::NoteFontFailure. Any
 * height change clears that flag, and WindowProc shows the failure text when WM_LABEL_FONT_FAILED
 * arrives.
 */
#include "controls/FontStatic.h"

#include "controls/LabelSupport.h"
#include "platform/core/Text.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowDC.h"
#include "res/MessageIds.h"

void CFontStatic::SetFontStatic(const std::string& text, int height, COLORREF color, DWORD style)
{
    m_strText = text;
    // A new height clears the reported flag, so a failure at that height can be reported again.
    if (height != m_nFontHeight)
        m_bFontReported = false;
    m_nFontHeight = height;
    m_crText = color;
    SetStyle(style);
    RepaintParent();
}

void CFontStatic::SetStyle(DWORD style)
{
    // Bit 1 clears bold, and bits 2 to 16 only set their flags; no call clears them, so these
    // flags build up across calls. Alignment is reset each time, and 32 wins over 128, so style
    // 160 centres.
    if (style & 1)
        m_bBold = 0;
    if (style & 2)
        m_bItalic = 1;
    if (style & 4)
        m_bUnderline = 1;
    if (style & 8)
        m_bStrikeOut = 1;
    if (style & 16)
        m_bFifth = 1;
    m_nCenter = 0;
    m_nLeft = 0;
    m_bRight = false;
    if (style & 32)
        m_nCenter = 1;
    else if (style & 128)
        m_bRight = true;
    else if (style & 64)
        m_nLeft = 1;
}

void CFontStatic::SetText(const std::string& text)
{
    m_strText = text;
    // Without a window, the text is only stored.
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowText(text);
    labels::RepaintParentArea(this, 5);
}

void CFontStatic::SetTextColor(COLORREF color)
{
    m_crText = color;
    if (GetSafeHwnd() == nullptr)
        return;
    RedrawWindow();
    RepaintParent();
}

void CFontStatic::SetBkColor(COLORREF color)
{
    m_crBk = color;
    m_bBkFill = 1;
    if (GetSafeHwnd() != nullptr)
        RedrawWindow();
}

void CFontStatic::SetFontSize(int height)
{
    if (height != m_nFontHeight)
        m_bFontReported = false;
    m_nFontHeight = height;
    RepaintParent();
}

void CFontStatic::RepaintParent()
{
    labels::RepaintParentArea(this);
}

void CFontStatic::SetNumberFormat(int min, int max, int offset, const std::string& unit)
{
    m_nMin = min;
    m_nMax = max;
    m_nOffset = offset;
    m_strUnit = unit;
}

void CFontStatic::SetNumber(int v)
{
    // The subtraction is done in long long so it cannot overflow int; v 5 with offset 2 and unit
    // "dB" shows "3dB".
    SetText(text::FormatC("%lld", static_cast<long long>(v) - m_nOffset) + m_strUnit);
}

void CFontStatic::PreSubclassWindow()
{
    // The style is saved before SS_NOTIFY is added.
    m_dwOldStyle = GetStyle();
    ModifyStyle(0, SS_NOTIFY);
    CStatic::PreSubclassWindow();
}

LRESULT CFontStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LABEL_FONT_FAILED) {
        AfxMessageBox(labels::FontFailureText());
        return 0;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

void CFontStatic::OnPaint()
{
    CPaintDC dc(this);
    // The window text is painted, not m_strText.
    std::string text = GetWindowText();
    CRect client;
    GetClientRect(&client);
    dc.SetTextColor(m_crText);
    dc.SetBkMode(TRANSPARENT);
    if (m_bBkFill)
        dc.FillSolidRect(client, m_crBk);
    CFont font;
    CFont* old = nullptr;
    if (font.CreateFont(m_nFontHeight, FW_NORMAL, "Arial"))
        old = dc.SelectObject(&font);
    else
        labels::NoteFontFailure(this, &m_bFontReported);
    // Left wins over right, and the text is centred when neither is set.
    const UINT align = m_nLeft ? DT_LEFT : m_bRight ? DT_RIGHT : DT_CENTER;
    dc.DrawText(&text, &client, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | align);
    // The old font is restored only when the new one was selected.
    if (old != nullptr)
        dc.SelectObject(old);
}
