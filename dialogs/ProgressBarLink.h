#pragma once
// The progress window's bar as the link sees it (ILinkProgressBar): every
// call becomes a message to the window that holds the bar, by the window's
// handle: sent at once on the user-interface thread, posted from any other.
// A handle outlives nothing, so a copy of this object held after the window
// is gone changes nothing and touches no freed memory.

#include "link/LinkOwner.h"
#include "platform/ui/Messages.h"

// The messages that the holding window answers (wParam, lParam as below).
constexpr UINT WM_PROGRESSBAR_SETRANGE = WM_APP + 0x120; // lower, upper
constexpr UINT WM_PROGRESSBAR_SETPOS = WM_APP + 0x121; // position, 0
constexpr UINT WM_PROGRESSBAR_OFFSETPOS = WM_APP + 0x122; // delta, 0

class CProgressBarLink : public ILinkProgressBar
{
public:
    explicit CProgressBarLink(HWND window)
        : m_window(window)
    {
    }
    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void OffsetPos(int delta) override;

private:
    void Deliver(UINT message, int wParam, int lParam) const;
    const HWND m_window;
};
