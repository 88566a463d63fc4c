#pragma once
// Dragging a window by a band of its client area: a left press inside the
// band captures the mouse, every move keeps the press point under the cursor,
// and the release ends it. The window forwards its three mouse handlers.
// User-interface thread only.

#include "platform/core/Geometry.h"

class CWnd;

class CWindowDrag
{
public:
    // The band, in client coordinates, that starts a drag.
    void SetBand(const CRect& band) { m_rcBand = band; }
    void Press(CWnd& window, CPoint point);
    void Move(CWnd& window, CPoint point);
    void Release();
    bool IsDragging() const { return m_bDragging; }

private:
    CRect m_rcBand;
    bool m_bDragging = false;
    CPoint m_ptGrab;
};
