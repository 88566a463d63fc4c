// The view as the link's owner window.

#include "app/VelmarView.h"
#include "link/LinkGlobals.h"

void CVelmarView::PostLinkMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window destroyed meanwhile, or one whose handle is cleared, drops the message.
    ::PostMessage(m_hLinkWnd.load(), message, wParam, lParam);
}

BOOL CVelmarView::StopLink(BOOL full)
{
    // No worker runs until the link starts one; a full stop leaves the link closed.
    if (!full)
        return FALSE;
    g_bHidOpen = 0;
    m_bConnected = 0;
    return TRUE;
}

void CVelmarView::ClearUsbNameReg()
{
    // The claim is the open device's lock, which goes with the device: nothing is kept to delete.
}
