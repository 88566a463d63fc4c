#pragma once
// The spin button of a numeric edit. Its buddy window must be a CNumEdit (set
// by the owner with SetBuddy); the spin pushes its range into the buddy, moves
// the buddy's step on each click or arrow key (frequency kinds to the
// neighbouring point of the frequency table) and writes the buddy's text.
//
// The owner hears of a step by WM_COMMAND sent to the parent (wParam the
// spin's control id, notification code 0; lParam the spin's handle) and reads
// the buddy's value: at once for a keyboard step, every kNoticeTimer period
// (400 ms) while the button is held and the step changed, and once at the
// release when a change is still untold. A click that moves nothing tells
// nobody.
//
// A position outside the range (SetPos) changes nothing and is reported once
// through ShowControlMessage ("<buddy id>:Data err", or "数据错误" with
// g_bChineseMsg): a burst of such calls (a whole panel loaded with bad values)
// gives one message until the event loop runs again. Callers that load values
// from the model clamp them first where a value may be out of range.
//
// Set the buddy's kind before the range: SetRange takes the kind. All
// members run on the user-interface thread.

#include "controls/NumEdit.h"
#include "platform/ui/SpinButtonCtrl.h"

class CNumSpin : public CSpinButtonCtrl
{
public:
    CNumSpin();
    ~CNumSpin() override;

    // Makes w the buddy window; returns the previous one.
    virtual CWnd* SetBuddy(CWnd* w);
    virtual CWnd* GetBuddy() const;
    // The control's range.
    virtual void GetRange(int& lower, int& upper) const;
    // Stores the range, sets the buddy's range (its step goes to min, its
    // text stays), takes the buddy's kind and sets the control's range.
    virtual void SetRange(int min, int max);
    // The buddy's value (a text typed into it is read first), or the last
    // position without a buddy.
    virtual int GetPos();
    // Moves to p and shows it in the buddy; p outside the range changes
    // nothing and is reported (see above).
    virtual void SetPos(int p);
    // The buddy has a typed text not read yet.
    virtual BOOL IsBuddyModified() const;
    // Moves the step just made to the neighbouring frequency-table point in
    // its direction and shows it (frequency kinds).
    void StepFrequency();

    static constexpr UINT_PTR kNoticeTimer = 550;

protected:
    BOOL OnReflectedNotify(NMHDR* header, LRESULT* result) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;

private:
    CNumEdit* Buddy() const;
    // One step of delta from the control (click, repeat or arrow key).
    void Step(int delta);
    void NotifyOwner();

    CNumEdit* m_pBuddy = nullptr; // refreshed from the buddy window before each use
    int m_nPos = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    CWnd* m_pParent = nullptr;
    int m_nNoticePeriod = 400;
    BOOL m_bHeld = FALSE;
    BOOL m_bChanged = FALSE;
    int m_nBuddyKind = 0;

    static bool s_bRangeReported; // a range message was shown since the event loop last ran
};
