// The surface as a window: its background, the drag of the main window by the
// bare surface, the minimise and close buttons, and its destruction.

#include "app/AppGlobals.h"
#include "app/VelmarView.h"
#include "controls/SharedDrawing.h"
#include "image/SharedGlobals.h"
#include "link/SerialLinkPort.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/WindowDC.h"
#include "res/ResourceIds.h"

std::vector<MessageEntry> CVelmarView::WindowMessages()
{
    return {
        MapCommand(res::IDC_BUTTON_MINIMIZE, &CVelmarView::OnButtonMinimize),
        MapCommand(res::IDC_BUTTON_CLOSE, &CVelmarView::OnButtonClose),
    };
}

void CVelmarView::OnPaint()
{
    CPaintDC dc(this);
    CBitmap& background = g_bChineseUI ? m_bmpBackCN : m_bmpBackEN;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&background);
    const CSize size = background.GetSize();
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

BOOL CVelmarView::OnEraseBkgnd(CDC*)
{
    return TRUE; // the background bitmap covers the surface
}

HBRUSH CVelmarView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_DLG || wnd == this)
        return &g_brBackground;
    return CFormView::OnCtlColor(dc, wnd, ctlColor);
}

void CVelmarView::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_rcDrag.PtInRect(point)) {
        SetCapture();
        m_ptDragStart = point;
        m_bDragging = 1;
    }
    CFormView::OnLButtonDown(flags, point);
}

void CVelmarView::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bDragging) {
        CWnd* main = AfxGetMainWnd();
        if (main != nullptr && main->GetSafeHwnd() != nullptr) {
            ClientToScreen(&point);
            main->SetWindowPos(
                nullptr, point.x - m_ptDragStart.x, point.y - m_ptDragStart.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    CFormView::OnMouseMove(flags, point);
}

void CVelmarView::OnLButtonUp(UINT flags, CPoint point)
{
    m_bDragging = 0;
    ReleaseCapture();
    CFormView::OnLButtonUp(flags, point);
}

void CVelmarView::OnButtonMinimize()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
}

void CVelmarView::OnButtonClose()
{
    StopLink(0);
    ClearUsbNameReg();
    m_bClosed = 1;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

void CVelmarView::OnSkinButtonRepeat(WPARAM, LPARAM) { }

void CVelmarView::OnDestroy()
{
    if (!m_bClosed) {
        StopLink(0);
        ClearUsbNameReg();
    }
    m_hLinkWnd = nullptr;
    if (g_pMainView == this)
        g_pMainView = nullptr;
    if (g_pLinkWnd == this)
        g_pLinkWnd = nullptr;
    ReleaseUpgradeAndSerial(); // the port thread has ended before the engine is forgotten
    if (g_pSerialCommand.load() == &m_command)
        g_pSerialCommand = nullptr;
    // The progress window goes with the view; its bar leaves g_pProgressBar and g_pProgressDlg is cleared.
    m_pProgressDlg.reset();
    CFormView::OnDestroy();
}
