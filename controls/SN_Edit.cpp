/*
 * Handles Control+A, Control+C and Control+V key-downs meant for this edit before normal
 * translation.
 */
#include "controls/SN_Edit.h"

BOOL CSN_Edit::PreTranslateMessage(MSG* msg)
{
    // A negative GetKeyState value means Control is held down.
    if (msg->message == WM_KEYDOWN && msg->hwnd == GetSafeHwnd() && GetKeyState(VK_CONTROL) < 0) {
        switch (msg->wParam) {
        // Both the upper- and lower-case codes of each letter are accepted.
        case 65:
        case 97:
            SendMessage(EM_SETSEL, 0, -1);
            return TRUE;
        case 67:
        case 99:
            // Everything is selected first so that the copy takes the whole text, whatever was
            // selected before.
            SendMessage(EM_SETSEL, 0, -1);
            SendMessage(WM_COPY);
            return TRUE;
        case 86:
        case 118:
            SendMessage(WM_PASTE);
            return TRUE;
        default:
            break;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}
