/*
 * Builds device contexts over a window's surface image. A context attaches to the surface only
 * while the window has a handle and a non-null surface, and on destruction it asks the widget to
 * repaint unless the host is already painting. A paint context clips to the paint region, or to
 * the update region outside a paint, erases when asked, and validates.
 */
#include "platform/ui/WindowDC.h"

#include <QWidget>

CClientDC::CClientDC(CWnd* wnd)
    : m_wnd(wnd)
{
    if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr && !wnd->Surface().isNull())
        AttachImage(&wnd->Surface());
}

CClientDC::~CClientDC()
{
    EndPainter();
    if (m_wnd != nullptr && m_wnd->GetWidget() != nullptr && !m_wnd->IsHostPainting())
        m_wnd->GetWidget()->update();
}

QImage CClientDC::ReadDevice(const QRect& deviceRect) const
{
    EndPainter();
    if (m_wnd == nullptr || m_wnd->GetSafeHwnd() == nullptr)
        return CDC::ReadDevice(deviceRect);
    // When there is a window, reading composes this window's surface with its parents' surfaces.
    return m_wnd->ComposedImage(CRect(deviceRect));
}

CPaintDC::CPaintDC(CWnd* wnd)
    : CClientDC(wnd)
{
    if (wnd == nullptr || GetImage() == nullptr)
        return;
    QRegion region = wnd->PaintRegion();
    if (region.isEmpty())
        region = wnd->UpdateRegion();
    SetDeviceClip(region);
    m_rcPaint = CRect(region.boundingRect());
    if (wnd->TakeErasePending())
        wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)), 0);
    wnd->ValidateRect(nullptr);
}
