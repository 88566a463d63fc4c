// What the preset dialogs ask of the view: the link's state, the queue and
// the batch numbering, the progress display and the document.

#include "app/VelmarView.h"
#include "dialogs/MainViewForDialogs.h"
#include "link/UsbLink.h"
#include "model/VelmarDoc.h"
#include "platform/gdi/Diagnostics.h"

bool CVelmarView::IsConnected() const
{
    return m_bConnected && m_usbLink;
}

void CVelmarView::QueuePacket(std::unique_ptr<CSendData> frame)
{
    if (frame)
        m_command.QueuePacket(std::move(frame));
}

int CVelmarView::GetBatchSequence() const
{
    return m_usbLink ? m_usbLink->GetBatchCount() : 0;
}

void CVelmarView::SetBatchSequence(int next)
{
    if (m_usbLink)
        m_usbLink->SetBatchCount(next);
}

CVelmarDoc& CVelmarView::GetVelmarDoc()
{
    CVelmarDoc* document = GetDocument();
    SABRELI_ASSERT(document != nullptr);
    return *document;
}
