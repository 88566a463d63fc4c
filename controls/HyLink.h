#pragma once
// A hyperlink label: its window text on a filled background, in the normal
// colour, or the hover colour while the mouse is over it (it captures the
// mouse while hovering and lets go when the pointer leaves); the program's
// hand cursor over it when there is one. A click (STN_CLICKED, so the window
// needs SS_NOTIFY) opens the text when it is an http or https address with a
// host, through the link opener (QDesktopServices::openUrl unless replaced);
// any other text opens nothing. User-interface thread only.

#include <functional>
#include <string>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Resources.h"
#include "platform/ui/Static.h"

// Opens an address; returns whether it was handed on. Tests replace it so nothing is opened.
using LinkOpener = std::function<bool(const std::string& url)>;
// Replaces the opener; returns the previous one. An empty one restores the default.
LinkOpener SetLinkOpener(LinkOpener opener);
// True for an http or https address with a host (white space around it allowed).
bool IsWebAddress(const std::string& text);

class CHyLink : public CStatic
{
public:
    CHyLink();
    // Keeps the hand cursor when it can be had; otherwise none.
    void LoadHandCursor();
    BOOL IsHovering() const { return m_bHover; }

protected:
    void OnPaint() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
    BOOL OnReflectedCommand(UINT code) override;

private:
    COLORREF CurrentTextColor() const { return m_bHover ? m_crHover : m_crNormal; }

    CFont m_fontUnderline;
    CFont m_fontPlain;
    BOOL m_bHover = FALSE;
    COLORREF m_crNormal = RGB(0, 0, 0);
    COLORREF m_crHover = RGB(255, 0, 0);
    COLORREF m_crBk = RGB(229, 229, 229);
    HCURSOR m_hCursor = nullptr;
};
