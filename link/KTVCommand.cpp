// The engine's queue and its posting to the owner window.

#include "link/KTVCommand.h"

#include "image/SharedGlobals.h"
#include "link/LinkMessages.h"
#include "protocol/LinkGlobals.h"

int CKTVCommand::QueuePacket(std::unique_ptr<CSendData> record)
{
    if (!record)
        return -1;
    if (record->GetTries() > kMaxTries)
        Post(WM_LINK_DATA_ERROR);
    return m_queue.Add(std::move(record));
}

void CKTVCommand::ClearQueue()
{
    g_pSerialRecord = nullptr; // before the record it may point to is deleted
    m_queue.RemoveAll();
    m_nResends = 0;
    ResetReceiver();
}

void CKTVCommand::OnAckPopHead()
{
    if (m_queue.IsEmpty())
        return;
    g_pSerialRecord = nullptr; // before the record it may point to is deleted
    m_queue.RemoveHead();
    m_nResends = 0;
    ClearLinkFlags();
}

void CKTVCommand::RewindHead()
{
    if (CSendData* head = m_queue.GetHead())
        head->ResetChunk();
}

void CKTVCommand::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (m_pOwner)
        m_pOwner->PostLinkMessage(message, wParam, lParam);
}
