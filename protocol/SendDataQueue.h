#pragma once
// CSendDataQueue: the records waiting to be sent, in sending order; element 0
// is the head, sent until the processor accepts it. The queue owns its
// records; removing one hands it back to the caller. No lock of its own: every
// user holds g_csLink (the worker alone touches it during a firmware update).

#include <memory>
#include <vector>

#include "protocol/SendData.h"

class CSendDataQueue
{
public:
    // Appends at the tail and answers the record's index; a null record is
    // refused with -1.
    int Add(std::unique_ptr<CSendData> record);
    int GetSize() const { return static_cast<int>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    // Element index, or null when index is outside 0..size-1.
    CSendData* GetAt(int index) const;
    CSendData* GetHead() const { return GetAt(0); }
    // Takes element index out of the queue and gives it to the caller; null
    // when index is outside 0..size-1.
    std::unique_ptr<CSendData> RemoveAt(int index);
    std::unique_ptr<CSendData> RemoveHead() { return RemoveAt(0); }
    // Deletes every record.
    void RemoveAll() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<CSendData>> m_records;
};
