/*
 * Each move puts the window at the screen cursor minus the grab point, so grab (10, 5) with the
 * cursor at (300, 200) gives (290, 195).
 */
#include "controls/WindowDrag.h"

#include "platform/ui/Wnd.h"

void CWindowDrag::Press(CWnd& window, CPoint point)
{
    if (!m_rcBand.PtInRect(point))
        return;
    window.SetCapture();
    m_ptGrab = point;
    m_bDragging = true;
}

void CWindowDrag::Move(CWnd& window, CPoint point)
{
    if (!m_bDragging)
        return;
    window.ClientToScreen(&point);
    window.SetWindowPos(nullptr, point.x - m_ptGrab.x, point.y - m_ptGrab.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CWindowDrag::Release()
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    ReleaseCapture();
}
