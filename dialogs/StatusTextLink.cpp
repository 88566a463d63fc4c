/*
 * Keeps the latest link status text under a mutex and notifies the holding window, which copies
 * the text out with Take.
 */
#include "dialogs/StatusTextLink.h"

#include "platform/ui/Wnd.h"

void CStatusTextLink::SetText(const std::string& text)
{
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
    }
    if (IsUiThread())
        ::SendMessage(m_window, WM_STATUSTEXT_CHANGED, 0, 0);
    else
        ::PostMessage(m_window, WM_STATUSTEXT_CHANGED, 0, 0);
}

std::string CStatusTextLink::Take() const
{
    std::lock_guard lock(m_mutex);
    return m_text;
}
