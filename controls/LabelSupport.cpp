/*
 * Free helpers for the label controls. TextFormat builds DrawText flags one style test at a time.
 * RepaintParentArea invalidates the control's rectangle after converting it into the parent's
 * client coordinates. NoteFontFailure posts a message to the control instead of showing a box, so
 * nothing modal runs inside a paint handler.
 */
#include "controls/LabelSupport.h"

#include "image/SharedGlobals.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Wnd.h"
#include "res/MessageIds.h"

namespace labels
{

UINT TextFormat(DWORD style)
{
    UINT format = 0;
    if (style & SS_RIGHT)
        format |= DT_RIGHT;
    if (style & SS_CENTER)
        format |= DT_CENTER;
    if (style & SS_CENTERIMAGE)
        format |= DT_VCENTER | DT_SINGLELINE;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_ELLIPSISMASK) {
        format |= DT_WORD_ELLIPSIS;
        if (style & SS_ENDELLIPSIS)
            format |= DT_END_ELLIPSIS;
        if (style & SS_PATHELLIPSIS)
            format |= DT_PATH_ELLIPSIS;
    }
    if ((style & 0xC20C) == 0)
        format |= DT_WORDBREAK;
    return format;
}

void RepaintParentArea(CWnd* wnd, int growX)
{
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr)
        return;
    CWnd* parent = wnd->GetParent();
    if (parent == nullptr)
        return;
    CRect rc;
    wnd->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, but the parent's InvalidateRect needs its client
    // coordinates, so the rectangle is converted before it is widened.
    parent->ScreenToClient(&rc);
    rc.left -= growX;
    rc.right += growX;
    parent->InvalidateRect(&rc, TRUE);
}

HCURSOR LoadHandCursor()
{
    constexpr UINT kHandCursorId = 213;
    if (!ResourceExists(ResourceKind::Cursor, kHandCursorId))
        return nullptr;
    return LoadCursorResource(kHandCursorId);
}

std::string FontFailureText()
{
    return g_bChineseMsg.load() != 0 ? "字体不能创建!" : "Font could not be created!";
}

void NoteFontFailure(CWnd* wnd, bool* reported)
{
    // The flag is tested and set before the post. Every later failing paint therefore posts
    // nothing until the owner clears *reported.
    if (*reported || wnd == nullptr || wnd->GetSafeHwnd() == nullptr)
        return;
    *reported = true;
    wnd->PostMessage(WM_LABEL_FONT_FAILED);
}

} // namespace labels
