/*
 * Turns each progress-bar call of the link into one of the three holding-window messages through
 * Deliver, which sends or posts depending on the calling thread.
 */
#include "dialogs/ProgressBarLink.h"

#include "platform/ui/Wnd.h"

void CProgressBarLink::SetRange(int lower, int upper)
{
    Deliver(WM_PROGRESSBAR_SETRANGE, lower, upper);
}

void CProgressBarLink::SetPos(int pos)
{
    Deliver(WM_PROGRESSBAR_SETPOS, pos, 0);
}

void CProgressBarLink::OffsetPos(int delta)
{
    Deliver(WM_PROGRESSBAR_OFFSETPOS, delta, 0);
}

void CProgressBarLink::Deliver(UINT message, int wParam, int lParam) const
{
    // Passing through LPARAM first sign-extends negative values, such as an offset of -1, before
    // they become unsigned.
    const auto w = static_cast<WPARAM>(static_cast<LPARAM>(wParam));
    const auto l = static_cast<LPARAM>(lParam);
    if (IsUiThread())
        ::SendMessage(m_window, message, w, l);
    else
        ::PostMessage(m_window, message, w, l);
}
