// The surface as a window: its background, the drag of the main window by the
// bare surface, the minimise and close buttons, and its destruction.

#include <algorithm>
#include <iterator>

#include "app/AppGlobals.h"
#include "app/VelmarView.h"
#include "controls/SharedDrawing.h"
#include "image/SharedGlobals.h"
#include "link/SerialLinkPort.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/WindowDC.h"
#include "res/ResourceIds.h"

namespace
{
// The dark fields' colours, as the background draws its other edit fields.
constexpr COLORREF kFieldColor = RGB(41, 41, 49), kFieldRimColor = RGB(90, 96, 110);
// The right edge of the speaker map's panel, inside its rim.
constexpr int kMapRight = 223;
} // namespace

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
    PaintDelayFields(dc);
}

CRect CVelmarView::DelayFieldRect(int k) const
{
    CRect field;
    if (k < 0 || k >= static_cast<int>(std::size(m_editDelay)) || m_editDelay[k].GetSafeHwnd() == nullptr)
        return field;
    m_editDelay[k].GetWindowRect(&field);
    ScreenToClient(&field);
    field.InflateRect(3, 2);
    // Inside the speaker map's panel.
    field.right = std::min<LONG>(field.right, kMapRight);
    return field;
}

void CVelmarView::PaintDelayFields(CDC& dc)
{
    // The speaker map's delay edits draw their values in white: each showing
    // edit has a dark field under it, and a hidden one leaves none behind.
    CPen rim;
    rim.CreatePen(PS_SOLID, 1, kFieldRimColor);
    CBrush body;
    body.CreateSolidBrush(kFieldColor);
    CPen* oldPen = dc.SelectObject(&rim);
    CBrush* oldBrush = dc.SelectObject(&body);
    for (int k = 0; k < static_cast<int>(std::size(m_editDelay)); ++k)
        if (m_editDelay[k].GetSafeHwnd() != nullptr && (m_editDelay[k].GetStyle() & WS_VISIBLE) != 0)
            dc.RoundRect(DelayFieldRect(k), CPoint(6, 6));
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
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
