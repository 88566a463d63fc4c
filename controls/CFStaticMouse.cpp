// CFStatic: hover, dragging through the filters' drag operations, the cursor
// and the change notification.
#include "controls/CFStatic.h"
#include "controls/SurfaceState.h"
#include "model/KTV_Data.h"
#include "platform/gdi/Diagnostics.h"
#include "res/MessageIds.h"

namespace
{
// High-pass and low-pass filters are the crossovers; TrackPointer sends them to TrackCrossover,
// where they have no edge handles.
bool IsCrossover(const CFilter& f)
{
    return f.GetKind() == kHighPass || f.GetKind() == kLowPass;
}
} // namespace

// The cursor is loaded only once; later calls keep the cached handle, which OnSetCursor shows
// while m_bOnHandle is set.
void CFStatic::LoadDragCursor()
{
    if (m_hCursor != nullptr)
        return;
    Trace("loading from IDC_HAND\n");
    m_hCursor = LoadStandardCursor(IDC_SIZEALL);
}

// ---- Messages ------------------------------------------------------------------------

BOOL CFStatic::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_bOnHandle && m_hCursor != nullptr ? m_hCursor : LoadStandardCursor(IDC_ARROW));
    // TRUE tells the framework the cursor is already set, so the class cursor does not replace it.
    return TRUE;
}

void CFStatic::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    // Capture keeps mouse moves and the button-up arriving when the pointer leaves the control
    // during a drag.
    SetCapture();
    if (m_nMode >= kModeEffect && m_nMode <= kModeOutput)
        BeginDrag(point);
    CStatic::OnLButtonDown(flags, point);
}

void CFStatic::OnLButtonUp(UINT flags, CPoint point)
{
    // ReleaseCapture triggers WM_CAPTURECHANGED at once; the flag makes OnCaptureChanged skip its
    // own EndDrag and flush, so ending the drag and flushing happen once, here.
    m_bReleasing = true;
    ReleaseCapture();
    m_bReleasing = false;
    if (m_nMode >= kModeEffect && m_nMode <= kModeOutput)
        EndDrag();
    FlushNotify();
    CStatic::OnLButtonUp(flags, point);
}

void CFStatic::OnMouseMove(UINT flags, CPoint point)
{
    // Hover and dragging run only in the editable modes and only while view mode is 1 or 2.
    if (m_nMode >= kModeEffect && m_nMode <= kModeOutput && IsOutputViewMode())
        TrackPointer(point);
    CStatic::OnMouseMove(flags, point);
}

void CFStatic::OnCaptureChanged(CWnd* wnd)
{
    // Another window took the mouse: the drag ends here, as with the button up.
    if (!m_bReleasing) {
        EndDrag();
        FlushNotify();
    }
    CStatic::OnCaptureChanged(wnd);
}

void CFStatic::OnTimer(UINT_PTR id)
{
    // When the notify timer fires, a pending change can go out during a drag instead of waiting
    // for the button-up.
    if (id == kNotifyTimer)
        FlushNotify();
}

void CFStatic::FlushNotify()
{
    // The flag is cleared before posting, so later flushes do nothing until DragStep records a new
    // change. Several changes between flushes give a single message carrying the item and key of
    // the last change.
    if (m_pNotifyWnd == nullptr || !m_bNotifyPending)
        return;
    m_bNotifyPending = 0;
    ::PostMessage(m_pNotifyWnd->GetSafeHwnd(), WM_GRAPH_ITEM_CHANGED, static_cast<WPARAM>(m_nChangedItem),
        static_cast<LPARAM>(m_nChangedKey));
}

// ---- Dragging ------------------------------------------------------------------------

void CFStatic::BeginDrag(CPoint p)
{
    // A drag starts only on the part under the pointer: the handle has priority, and bandwidth
    // edges count only for peaking filters. m_pDragFilter remembers the filter so EndDrag can
    // clear its drag flags even after m_pCurFilter has changed.
    CFilter* f = m_pCurFilter;
    if (!m_bOnHandle || f == nullptr)
        return;
    if (f->m_bOverHandle) {
        f->m_bDragHandle = 1;
        f->BeginHandleDrag(p);
        m_pDragFilter = f;
    } else if (f->GetKind() == kPeaking) {
        if (f->m_bOverLeftEdge) {
            f->m_bDragLeftEdge = 1;
            f->BeginEdgeDrag(p);
            m_pDragFilter = f;
        } else if (f->m_bOverRightEdge) {
            f->m_bDragRightEdge = 1;
            f->BeginEdgeDrag(p);
            m_pDragFilter = f;
        }
    }
}

void CFStatic::EndDrag()
{
    // The hover flags decide what is cleared: over the handle all six flags go, over an edge only
    // that edge's pair. Clearing m_bOnHandle brings back the arrow cursor.
    if (CFilter* f = m_pCurFilter) {
        if (f->m_bOverHandle) {
            f->m_bOverHandle = f->m_bOverLeftEdge = f->m_bOverRightEdge = 0;
            f->m_bDragHandle = f->m_bDragLeftEdge = f->m_bDragRightEdge = 0;
            m_bOnHandle = 0;
        } else {
            if (f->m_bOverLeftEdge) {
                f->m_bDragLeftEdge = f->m_bOverLeftEdge = 0;
                m_bOnHandle = 0;
            }
            if (f->m_bOverRightEdge) {
                f->m_bOverRightEdge = f->m_bDragRightEdge = 0;
                m_bOnHandle = 0;
            }
        }
    }
    // Whatever the hover flags say, no drag outlives its gesture.
    if (CFilter* f = m_pDragFilter)
        f->m_bDragHandle = f->m_bDragLeftEdge = f->m_bDragRightEdge = 0;
    m_pDragFilter = nullptr;
}

void CFStatic::DragStep(int result, bool redrawAlways)
{
    // A nonzero result means the filter changed; the current item and key are recorded for the
    // next flush. Redraw(-1) also drops any highlight.
    m_bChanged = result != 0;
    if (m_bChanged) {
        m_bNotifyPending = 1;
        m_nChangedItem = m_nItem;
        m_nChangedKey = m_nKey;
    }
    if (m_bChanged || redrawAlways)
        Redraw(-1);
}

void CFStatic::TrackPointer(CPoint p)
{
    if (m_pEq == nullptr)
        return;
    // Checks run in a fixed order: a crossover takes its own path, then come the handle, the left
    // edge and the right edge, with no edges for graphic-EQ filters. A drag keeps following the
    // pointer after it leaves the part's rectangle, and leaving the handle while dragging forces a
    // redraw. Only when no part of the current filter is hit are all handles scanned.
    CFilter* f = m_pCurFilter;
    if (f != nullptr && IsCrossover(*f)) {
        TrackCrossover(*f, p);
        return;
    }
    if (f != nullptr) {
        const bool inHandle = f->GetHandleRect().PtInRect(p);
        if (!inHandle && f->m_bDragHandle) {
            DragStep(f->OnDragHandle(p), true);
            m_bOnHandle = 0;
            return;
        }
        if (inHandle) {
            f->m_bOverHandle = 1;
            f->m_bOverLeftEdge = 0;
            f->m_bOverRightEdge = 0;
            if (f->m_bDragHandle)
                DragStep(f->OnDragHandle(p), false);
            // Checked again after the drag step, since the step can move the handle away from the
            // pointer.
            m_bOnHandle = f->GetHandleRect().PtInRect(p);
            return;
        }
        if (!f->IsGraphicEq()) {
            const bool inLeft = f->GetLeftEdgeRect().PtInRect(p);
            if (!inLeft && f->m_bDragLeftEdge) {
                DragStep(f->DragBandwidthEdge(p), false);
                m_bOnHandle = 0;
                return;
            }
            if (inLeft) {
                f->m_bOverHandle = 0;
                f->m_bOverLeftEdge = 1;
                f->m_bOverRightEdge = 0;
                // Hovering one edge clears the other edge's drag flag, so at most one edge drags.
                f->m_bDragRightEdge = 0;
                if (f->m_bDragLeftEdge)
                    DragStep(f->DragBandwidthEdge(p), false);
                m_bOnHandle = f->GetLeftEdgeRect().PtInRect(p);
                return;
            }
            const bool inRight = f->GetRightEdgeRect().PtInRect(p);
            if (!inRight && f->m_bDragRightEdge) {
                DragStep(f->DragBandwidthEdge(p), false);
                m_bOnHandle = 0;
                return;
            }
            if (inRight) {
                f->m_bOverHandle = 0;
                f->m_bOverRightEdge = 1;
                f->m_bOverLeftEdge = 0;
                f->m_bDragLeftEdge = 0;
                if (f->m_bDragRightEdge)
                    DragStep(f->DragBandwidthEdge(p), false);
                m_bOnHandle = f->GetRightEdgeRect().PtInRect(p);
                return;
            }
        }
    }
    m_bOnHandle = ScanHandles(p);
}

// Makes the hit filter current and marks it hovered; when nothing is hit, m_pCurFilter stays as it
// was and the result is false.
bool CFStatic::ScanHandles(CPoint p)
{
    // The lowest index wins where handles overlap (it is also drawn on top).
    const int i = m_pEq->HandleAt(p);
    CFilter* hit = m_pEq->GetAt(i);
    if (hit == nullptr)
        return false;
    m_pCurFilter = hit;
    hit->m_bOverHandle = 1;
    m_nItem = i;
    Redraw(-1);
    return true;
}

void CFStatic::TrackCrossover(CFilter& f, CPoint p)
{
    const bool inside = f.GetHandleRect().PtInRect(p);
    // With the pointer outside and no drag, the crossover stops being current, so the next move
    // scans all handles.
    if (!inside && !f.m_bDragHandle) {
        m_pCurFilter = nullptr;
        m_bOnHandle = 0;
        return;
    }
    if (f.m_bDragHandle) {
        // DragCutoffHandle gets the other crossover's frequency: for a high pass the low pass's,
        // or kFreqMax when there is none; for a low pass the high pass's, or kFreqMin. The plot is
        // redrawn even without a change while the pointer is outside the handle.
        CFilter* other = f.GetKind() == kHighPass ? m_pEq->GetLowPass() : m_pEq->GetHighPass();
        const int otherHz = other != nullptr ? other->GetFreq() : (f.GetKind() == kHighPass ? kFreqMax : kFreqMin);
        DragStep(f.DragCutoffHandle(p, otherHz), !inside);
    }
    m_bOnHandle = 1;
}
