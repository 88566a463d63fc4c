/*
 * Passes backspace, ASCII digits and ASCII letters to the edit and drops every other typed
 * character.
 */
#include "controls/PassWordEdit.h"

void CPassWordEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    const bool allowed
        = ch == VK_BACK || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (allowed)
        CEdit::OnChar(ch, repeat, flags);
}
