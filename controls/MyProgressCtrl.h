#pragma once
// A progress bar drawn from two bitmaps: the background at its own size, and
// over it the bar bitmap cut to the position's share of the common control's
// range (GetRange), held within 0..1, so a position outside the range or an
// empty range never draws past either end.
// User-interface thread, except SetPos (see there).

#include <atomic>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ProgressCtrl.h"

class CDC;

class CMyProgressCtrl : public CProgressCtrl
{
public:
    CMyProgressCtrl() = default;

    // Each frees the previous bitmap and loads the resource; FALSE (and no
    // bitmap) when the id does not load.
    BOOL SetBkBitmap(UINT id);
    BOOL SetBarBitmap(UINT id);
    // Stores the position and has the bar redrawn. Callable from any thread
    // while the control exists: off the user-interface thread the redraw is
    // posted to the control.
    void SetPos(int pos);
    int GetPos() const { return m_nPos.load(); }
    // Position := 0; returns TRUE.
    virtual BOOL Reset();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    CBitmap m_bmBk;
    CBitmap m_bmBar;
    std::atomic<int> m_nPos { 0 };
};
