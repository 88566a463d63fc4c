#pragma once
// CKTV_Route<T>: an ordered array of channel objects that owns its elements.
// The three routes of the parameter set derive from it; the array's length is
// fixed once the route's constructor has built it.
//
// Threads: built and archived on the user-interface thread. GetAt may be
// called from any thread; the elements never move or change count.

#include <memory>
#include <vector>

#include "platform/core/Archive.h"

template <typename T> class CKTV_Route
{
public:
    CKTV_Route() = default;
    virtual ~CKTV_Route() = default;
    CKTV_Route(const CKTV_Route&) = delete;
    CKTV_Route& operator=(const CKTV_Route&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Element n, owned by the route; null when n is outside 0..count - 1.
    T* GetAt(int n) { return Valid(n) ? m_items[static_cast<std::size_t>(n)].get() : nullptr; }
    const T* GetAt(int n) const { return Valid(n) ? m_items[static_cast<std::size_t>(n)].get() : nullptr; }

    // Every element's Serialize in order, no count. A failed load
    // (CArchiveException) leaves the elements before the failing one loaded.
    void Serialize(CArchive& ar)
    {
        for (auto& item : m_items)
            item->Serialize(ar);
    }

protected:
    T& Append()
    {
        m_items.push_back(std::make_unique<T>());
        return *m_items.back();
    }

private:
    bool Valid(int n) const { return n >= 0 && n < GetCount(); }

    std::vector<std::unique_ptr<T>> m_items;
};
