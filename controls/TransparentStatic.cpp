/*
 * The label stays see-through in two ways: control-colour requests get the null brush and
 * transparent mode, and OnPaint draws only the text. WindowProc catches each text change and has
 * the parent repaint behind the label.
 */
#include "controls/TransparentStatic.h"

#include "controls/LabelSupport.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/WindowDC.h"

void CTransparentStatic::SetTextColor(COLORREF color)
{
    m_crText = color;
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

LRESULT CTransparentStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SETTEXT)
        return CStatic::WindowProc(message, wParam, lParam);
    // The handle is taken before the message is handled and compared afterwards, so the parent
    // repaints only if this object still owns that window.
    const HWND self = GetSafeHwnd();
    const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
    if (CWnd::FromHandle(self) == this)
        labels::RepaintParentArea(this);
    return result;
}

void CTransparentStatic::OnPaint()
{
    CPaintDC dc(this);
    std::string text = GetWindowText();
    CRect client;
    GetClientRect(&client);
    CFont* old = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
    dc.SetTextColor(m_crText);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(&text, &client, labels::TextFormat(GetStyle()));
    if (old != nullptr)
        dc.SelectObject(old);
}

HBRUSH CTransparentStatic::CtlColor(CDC* dc, UINT)
{
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
