#pragma once
// The up-down control (spin button): two arrow buttons that step a position
// within a range, optionally beside a buddy window.
//
// A press on an arrow (or the up and down arrow keys in the buddy with
// UDS_ARROWKEYS) makes a step: UDN_DELTAPOS (NMUPDOWN: the position and the
// proposed delta; a nonzero answer refuses the step) to the parent, then the
// position moves by the delta (clamped to the range, or wrapping with
// UDS_WRAP), the buddy shows it with UDS_SETBUDDYINT, and the parent gets
// WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and the
// position. Held down, the arrow repeats (first after 500 ms, then every
// 100 ms) with the acceleration table (default: 1 per step, 5 after 2 s, 20
// after 5 s); the release sends SB_ENDSCROLL. The up arrow moves toward the
// upper end of the range.
// The stepping is the default processing of WM_LBUTTONDOWN, WM_LBUTTONUP and
// WM_TIMER (timer kRepeatTimer), so a derived control that handles them
// passes them on to the base.

#include <vector>

#include "platform/ui/Wnd.h"

constexpr DWORD UDS_ALIGNLEFT = 0x8, UDS_HORZ = 0x40, UDS_NOTHOUSANDS = 0x80;

struct UDACCEL {
    UINT nSec = 0;
    UINT nInc = 1;
};

class CSpinButtonCtrl : public CWnd
{
public:
    CSpinButtonCtrl();
    ~CSpinButtonCtrl() override;

    // Makes wnd the buddy (null for none); returns the previous buddy. With
    // UDS_ALIGNRIGHT / UDS_ALIGNLEFT the control moves to the buddy's edge and
    // the buddy gives up the control's width.
    CWnd* SetBuddy(CWnd* wnd);
    CWnd* GetBuddy() const;
    // 16-bit range (lower may exceed upper: the arrows then run backwards).
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const { GetRange(lower, upper); }
    // The position (with UDS_SETBUDDYINT read back from the buddy's text first).
    int GetPos() const { return GetPos32(); }
    int GetPos32(BOOL* error = nullptr) const;
    // Sets the position, clamped to the range; returns the previous one.
    int SetPos(int pos) { return SetPos32(pos); }
    int SetPos32(int pos);
    // Replaces the acceleration table (at least one entry, in rising seconds).
    BOOL SetAccel(int count, const UDACCEL* accel);
    UINT GetAccel(int count, UDACCEL* accel) const;
    // Radix of the buddy's number: 10 or 16; returns the previous one, 0 for other values.
    int SetBase(int base);
    int GetBase() const { return m_base; }

    static constexpr UINT_PTR kRepeatTimer = 0x7F01;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    class ArrowKeys;
    // One step toward the upper end (up) or the lower end.
    void Step(bool up);
    // The arrow under point: 1 up, -1 down, 0 none.
    int ArrowAt(CPoint point) const;
    void WriteBuddy();
    void AttachBuddy(CWnd* buddy);

    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_base = 10;
    HWND m_buddy = nullptr;
    std::vector<UDACCEL> m_accel;
    int m_pressed = 0; // the held arrow: 1 up, -1 down
    int m_ticks = 0; // repeat ticks since the press
    ArrowKeys* m_filter = nullptr;
};
