/*
 * Add moves ownership in at the tail. GetAt lends a pointer that the queue still owns. RemoveAt
 * moves the record back out, and the vector shifts later records forward, so the next one becomes
 * element 0, the head.
 */
#include "protocol/SendDataQueue.h"

int CSendDataQueue::Add(std::unique_ptr<CSendData> record)
{
    if (!record)
        return -1;
    m_records.push_back(std::move(record));
    return GetSize() - 1;
}

CSendData* CSendDataQueue::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_records[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<CSendData> CSendDataQueue::RemoveAt(int index)
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    auto it = m_records.begin() + index;
    std::unique_ptr<CSendData> record = std::move(*it);
    m_records.erase(it);
    return record;
}
