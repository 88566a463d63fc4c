#pragma once
// Device contexts of a window. All draw into the window's surface (see Wnd.h)
// and have it shown when they are destroyed; reading their pixels (a blit
// source, CMemDC's copy-first) gives what the screen shows there, parents
// included. A null window gives a context of the screen that draws nowhere,
// for creating compatible contexts. User-interface thread only; the window
// must outlive the context.

#include "platform/gdi/Dc.h"
#include "platform/ui/Wnd.h"

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
    CWnd* GetWindow() const { return m_wnd; }

protected:
    QImage ReadDevice(const QRect& deviceRect) const override;
    CWnd* m_wnd;
};

// The whole window; windows have no frame of their own, so as CClientDC.
class CWindowDC : public CClientDC
{
public:
    explicit CWindowDC(CWnd* wnd)
        : CClientDC(wnd)
    {
    }
};

// For OnPaint: clipped to the update region; erases first (WM_ERASEBKGND)
// when the invalidation asked for it, and validates the region.
class CPaintDC : public CClientDC
{
public:
    explicit CPaintDC(CWnd* wnd);
    // The update region's bounding rectangle.
    CRect m_rcPaint;
};
