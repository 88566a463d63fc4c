#pragma once
// A status text as the link sees it (ILinkStatusText): the latest text is
// kept here and a message tells the window that holds the text to take it,
// sent at once on the user-interface thread, posted from any other. The
// window is reached only by its handle, so a copy held after the window is
// gone changes nothing and touches no freed memory.

#include <mutex>
#include <string>

#include "link/LinkOwner.h"
#include "platform/ui/Messages.h"

// The holding window takes the text with Take (wParam, lParam 0).
constexpr UINT WM_STATUSTEXT_CHANGED = WM_APP + 0x123;

class CStatusTextLink : public ILinkStatusText
{
public:
    explicit CStatusTextLink(HWND window)
        : m_window(window)
    {
    }
    void SetText(const std::string& text) override;
    // The latest text (UTF-8).
    std::string Take() const;

private:
    const HWND m_window;
    mutable std::mutex m_mutex;
    std::string m_text;
};
