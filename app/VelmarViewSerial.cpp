// The serial link on the view: the link it owns beside the USB link, its open
// and close, and what it changes on the surface (ISerialLinkView).

#include "app/VelmarView.h"
#include "link/SerialLink.h"
#include "link/UsbLink.h"
#include "platform/ui/UiServices.h"

void CVelmarView::CreateSerialLink()
{
    if (m_serialLink || m_pData == nullptr)
        return;
    m_serialLink = std::make_unique<CSerialLink>(m_command, *m_pData, *this, *this);
}

int CVelmarView::OpenComLink(const std::string& portName)
{
    return m_serialLink ? m_serialLink->OpenComLink(portName) : 0;
}

int CVelmarView::CloseComLink()
{
    if (!m_serialLink)
        return 1;
    const int closed = m_serialLink->CloseComLink();
    SetConnectButtonImage(false);
    HideBusy();
    return closed;
}

// ---- ISerialLinkView ----

void CVelmarView::SetConnected(bool connected)
{
    // The USB link holds the view's link-up flag for every transport.
    if (m_usbLink)
        m_usbLink->SetConnected(connected);
    SetLinkUp(connected);
}

void CVelmarView::SetTransferText(const std::string& text)
{
    SetPresetNameText(text);
}

void CVelmarView::Redraw()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CVelmarView::ShowMessageBox(const std::string& text, const std::string& caption, bool stop)
{
    UiServices().MessageBox(
        this, text, caption.empty() ? std::string(AfxGetAppName()) : caption, MB_OK | (stop ? MB_ICONSTOP : 0u));
}
