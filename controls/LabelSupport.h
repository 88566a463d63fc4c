#pragma once
// Helpers shared by the label controls (FontStatic, TransparentStatic,
// MuteStatic, HyLink). User-interface thread only.

#include <string>

#include "platform/core/Types.h"
#include "platform/gdi/Resources.h"

class CWnd;

namespace labels
{

// The DT_ format of a label's text from its window style: DT_RIGHT for
// SS_RIGHT, DT_CENTER for SS_CENTER, DT_VCENTER | DT_SINGLELINE for
// SS_CENTERIMAGE, DT_NOPREFIX for SS_NOPREFIX, DT_WORD_ELLIPSIS for any
// ellipsis bit plus DT_END_ELLIPSIS (SS_ENDELLIPSIS bit) and DT_PATH_ELLIPSIS
// (SS_PATHELLIPSIS bit), DT_WORDBREAK when none of the bits 0xC20C is set.
UINT TextFormat(DWORD style);

// Invalidates (with erasing) the window's rectangle, widened by growX pixels
// on the left and on the right, in its parent, so that the skin under it is
// drawn again before it. Nothing without a window or a parent.
void RepaintParentArea(CWnd* wnd, int growX = 0);

// The program's hand cursor (resource 213), or null when it is missing.
HCURSOR LoadHandCursor();

// "字体不能创建!" or "Font could not be created!" by g_bChineseMsg.
std::string FontFailureText();

// Tells a label once that its font could not be created: when *reported is
// clear, sets it and posts WM_LABEL_FONT_FAILED to the window, whose handler
// shows FontFailureText() through the message-box service outside the paint.
void NoteFontFailure(CWnd* wnd, bool* reported);

} // namespace labels
