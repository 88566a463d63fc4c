/*
 * A static control shown as a hyperlink: it tracks hover by capturing the mouse and shows a hand
 * cursor. On a click, it opens its trimmed window text if that text is an http or https address
 * with a host. The address goes through the opener installed with SetLinkOpener, or through the
 * desktop handler when no opener is set.
 */
#include "controls/HyLink.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

#include "controls/LabelSupport.h"
#include "controls/SharedDrawing.h"
#include "platform/core/Text.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/WindowDC.h"

namespace
{
LinkOpener& Opener()
{
    // A function-local static, created on first use and shared by every link.
    static LinkOpener opener;
    return opener;
}

bool OpenWithDesktop(const std::string& url)
{
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}
} // namespace

LinkOpener SetLinkOpener(LinkOpener opener)
{
    // Returns the previous opener so a caller can put it back.
    return std::exchange(Opener(), std::move(opener));
}

bool IsWebAddress(const std::string& text)
{
    const QUrl url(QString::fromStdString(text::Trim(text)), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

CHyLink::CHyLink()
{
    m_fontUnderline.CreateFont(20, 300, "Arial", false, true);
    m_fontPlain.CreateFont(20, 300, "Arial");
    LoadHandCursor();
}

void CHyLink::LoadHandCursor()
{
    m_hCursor = labels::LoadHandCursor();
}

BOOL CHyLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_hCursor != nullptr)
        ::SetCursor(m_hCursor);
    else
        LoadHandCursor();
    return TRUE;
}

void CHyLink::OnMouseMove(UINT flags, CPoint point)
{
    // The handle is kept before the base call so the check below can see whether this object still
    // owns the window before its members are used.
    const HWND self = GetSafeHwnd();
    CStatic::OnMouseMove(flags, point);
    if (CWnd::FromHandle(self) != this)
        return;
    // Capture keeps mouse moves arriving after the pointer leaves, which lets the outside test
    // below run.
    SetCapture();
    if (!m_bHover) {
        m_bHover = TRUE;
        RedrawWindow();
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Once the pointer is outside the client area, hover ends and capture is released.
    if (!client.PtInRect(point)) {
        m_bHover = FALSE;
        ReleaseCapture();
    }
    RedrawWindow();
}

void CHyLink::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, m_crBk);
    dc.SetTextColor(CurrentTextColor());
    dc.SetBkMode(TRANSPARENT);
    CFont* old = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
    std::string text = GetWindowText();
    dc.DrawText(&text, &client, labels::TextFormat(GetStyle()));
    if (old != nullptr)
        dc.SelectObject(old);
}

HBRUSH CHyLink::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(CurrentTextColor());
    dc->SetBkMode(TRANSPARENT);
    return &g_brBackground;
}

BOOL CHyLink::OnReflectedCommand(UINT code)
{
    if (code != STN_CLICKED)
        return CStatic::OnReflectedCommand(code);
    // Capture is released and hover redrawn before anything is opened.
    ReleaseCapture();
    RedrawWindow();
    const std::string address = text::Trim(GetWindowText());
    // Text that is not a web address still consumes the click.
    if (!IsWebAddress(address))
        return TRUE;
    const LinkOpener opener = Opener();
    if (opener)
        opener(address);
    else
        OpenWithDesktop(address);
    return TRUE;
}
