/*
 * Creates the child frame at the origin, 1204 by 70, without system menu, title prefix or borders.
 */
#include "app/ChildFrm.h"

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~(WS_SYSMENU | FWS_PREFIXTITLE | WS_BORDER | WS_THICKFRAME);
    cs.x = 0;
    cs.y = 0;
    cs.cx = 1204;
    cs.cy = 70;
    return TRUE;
}
