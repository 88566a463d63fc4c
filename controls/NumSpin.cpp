/*
 * Implements the spin button that drives a CNumEdit buddy, fetching the buddy again from the
 * window before each use so that a buddy changed by SetBuddy is picked up. Clicks and arrow keys
 * arrive as reflected UDN_DELTAPOS notifications and go through Step, which clamps the position,
 * moves frequency kinds to a neighbouring table point and writes the buddy. The owner is told at
 * once when the button is not held, by the notice timer while it is held, and at release if a
 * change is still untold. m_bHeld and m_bChanged carry this state between the mouse, timer and
 * step handlers.
 */
#include "controls/NumSpin.h"

#include <QTimer>
#include <algorithm>

#include "controls/ControlMessages.h"
#include "controls/NumSpinStep.h"
#include "image/SharedGlobals.h"

// Static and shared by every spin, so a burst of bad positions across a whole panel shows one
// message.
bool CNumSpin::s_bRangeReported = false;

CNumSpin::CNumSpin() = default;

CNumSpin::~CNumSpin() = default;

CNumEdit* CNumSpin::Buddy() const
{
    return dynamic_cast<CNumEdit*>(CSpinButtonCtrl::GetBuddy());
}

CWnd* CNumSpin::SetBuddy(CWnd* w)
{
    CWnd* old = CSpinButtonCtrl::SetBuddy(w);
    m_pBuddy = Buddy();
    return old;
}

CWnd* CNumSpin::GetBuddy() const
{
    return CSpinButtonCtrl::GetBuddy();
}

void CNumSpin::GetRange(int& lower, int& upper) const
{
    CSpinButtonCtrl::GetRange(lower, upper);
}

void CNumSpin::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    m_pBuddy = Buddy();
    if (m_pBuddy != nullptr) {
        m_pBuddy->SetRange(min, max);
        // The kind is read only here, so the buddy's kind must be set before SetRange or Step
        // picks its stepping from a stale kind.
        m_nBuddyKind = m_pBuddy->GetKind();
    }
    SetRange32(min, max);
}

int CNumSpin::GetPos()
{
    m_pBuddy = Buddy();
    if (m_pBuddy != nullptr)
        m_nPos = m_pBuddy->GetValue();
    return m_nPos;
}

void CNumSpin::SetPos(int p)
{
    m_pBuddy = Buddy();
    // The check uses the stored m_nMin and m_nMax rather than asking the control for its range.
    if (p < m_nMin || p > m_nMax) {
        // Nothing changes: the buddy keeps its value, so a later GetPos cannot
        // write a made-up value back into the model.
        if (!s_bRangeReported) {
            s_bRangeReported = true;
            ShowControlMessage(
                NumSpinRangeMessage(m_pBuddy != nullptr ? m_pBuddy->GetDlgCtrlID() : 0, g_bChineseMsg.load() != 0));
            // Re-armed once the current burst of calls has returned to the event loop.
            QTimer::singleShot(0, [] { s_bRangeReported = false; });
        }
        return;
    }
    m_nPos = p;
    if (m_pBuddy != nullptr)
        m_pBuddy->SetValue(p);
}

BOOL CNumSpin::IsBuddyModified() const
{
    const CNumEdit* buddy = Buddy();
    return buddy != nullptr && buddy->IsModified();
}

void CNumSpin::StepFrequency()
{
    m_pBuddy = Buddy();
    if (m_pBuddy == nullptr)
        return;
    const int cur = m_pBuddy->GetValue();
    // Step has already moved m_nPos while the buddy still shows the old step, so comparing them
    // gives the direction; if they are equal the step was clamped at an end and nothing moves.
    if (m_nPos == cur)
        return;
    // For example, buddy showing 1000 and a click up gives m_nPos 1001, which moves to 1030; a
    // click down gives 999, which moves to 972.
    m_nPos = NumSpinStepFrequency(m_nPos, cur, m_nMin, m_nMax);
    SetPos(m_nPos);
}

void CNumSpin::Step(int delta)
{
    // A typed but unread text becomes the base, so an arrow moves on from what the user typed.
    if (IsBuddyModified())
        m_nPos = GetPos();
    const int p = NumSpinStep(m_nPos, delta, m_nMin, m_nMax);
    if (p != m_nPos) {
        m_nPos = p;
        m_bChanged = TRUE;
    }
    if (NumEditIsFrequencyKind(m_nBuddyKind))
        StepFrequency();
    m_pBuddy = Buddy();
    if (m_pBuddy != nullptr)
        m_pBuddy->SetValue(m_nPos);
    if (!m_bHeld) {
        // A keyboard step is told at once; nothing is left for a later release.
        m_bChanged = FALSE;
        NotifyOwner();
    }
}

void CNumSpin::NotifyOwner()
{
    NotifyParent(0);
}

BOOL CNumSpin::OnReflectedNotify(NMHDR* header, LRESULT* result)
{
    if (header == nullptr || header->code != UDN_DELTAPOS)
        return CSpinButtonCtrl::OnReflectedNotify(header, result);
    // The header is the first member of NMUPDOWN, so the notification can be read as one.
    const auto* record = reinterpret_cast<const NMUPDOWN*>(header);
    Step(record->iDelta);
    if (result != nullptr)
        *result = 0;
    return TRUE;
}

void CNumSpin::OnLButtonDown(UINT flags, CPoint point)
{
    // The timer starts before the base handler so that steps repeated while the button is held are
    // told every m_nNoticePeriod milliseconds.
    SetTimer(kNoticeTimer, static_cast<UINT>(m_nNoticePeriod));
    m_bHeld = TRUE;
    CSpinButtonCtrl::OnLButtonDown(flags, point);
}

void CNumSpin::OnLButtonUp(UINT flags, CPoint point)
{
    const HWND self = GetSafeHwnd();
    m_bHeld = FALSE;
    KillTimer(kNoticeTimer);
    if (m_bChanged) {
        m_bChanged = FALSE;
        NotifyOwner();
        // The owner may destroy this window while handling the notice; if the handle no longer
        // maps to this object, the base handler must not run.
        if (CWnd::FromHandle(self) != this)
            return;
    }
    CSpinButtonCtrl::OnLButtonUp(flags, point);
}

void CNumSpin::OnTimer(UINT_PTR id)
{
    const HWND self = GetSafeHwnd();
    if (id == kNoticeTimer && m_bChanged && GetParent() != nullptr) {
        m_pParent = GetParent();
        m_bChanged = FALSE;
        NotifyOwner();
        if (CWnd::FromHandle(self) != this)
            return;
    }
    CSpinButtonCtrl::OnTimer(id);
}
