#pragma once
// A hidden child window through which the link's failure handlers tell the
// user what happened: ShowMessage starts the window's one-second timer 100
// and shows a modal message box (OK) through the message-box service; the
// first timer message stops the timer, and the box stays until the user
// closes it or CloseMessage does. While its box shows, a further message
// shows no second box over it. The owner creates the window once.
// User-interface thread only.

#include <string>

#include "platform/ui/Wnd.h"

class CMsgBox : public CWnd
{
public:
    static constexpr UINT kControlId = 1000;
    static constexpr UINT_PTR kTimerId = 100;
    static constexpr UINT kTimerMs = 1000;
    static constexpr const char* kWindowName = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";

    CMsgBox() = default;
    // Creates the window at once (as Create).
    explicit CMsgBox(CWnd* parent);

    // Creates the hidden child (id 1000, empty rectangle) of parent the first
    // time it succeeds; later calls do nothing. FALSE when no window exists.
    BOOL Create(CWnd* parent);
    BOOL IsCreated() const { return m_bCreated; }
    // Starts timer 100, then shows the text in a modal box with OK; returns
    // when it is closed. Nothing while this window's box shows already.
    void ShowMessage(const std::string& text);
    // Closes the box ShowMessage shows, as the user would; nothing without one.
    void CloseMessage();
    BOOL IsShowing() const { return m_bShowing; }
    // Presses and releases Enter (VK_RETURN) at the window that has the keyboard focus.
    static void PressEnter();

protected:
    void OnTimer(UINT_PTR id) override;

private:
    BOOL m_bCreated = FALSE;
    BOOL m_bShowing = FALSE;
    int m_nBox = -1; // the box's place among the service's open boxes while it shows
};
