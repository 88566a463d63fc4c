/*
 * Finds the run of siblings that contains wnd and is bounded by WS_GROUP windows, and lists the
 * rest of that run starting after wnd.
 */
#include "platform/ui/WindowGroup.h"

#include <algorithm>

#include "platform/ui/Styles.h"
#include "platform/ui/Wnd.h"

std::vector<CWnd*> OthersInGroup(const CWnd* wnd)
{
    CWnd* parent = wnd->GetParent();
    if (parent == nullptr)
        return {};
    const std::vector<CWnd*> siblings = parent->GetChildren();
    const auto self = std::find(siblings.begin(), siblings.end(), wnd);
    if (self == siblings.end())
        return {};
    const std::size_t pos = static_cast<std::size_t>(self - siblings.begin());
    std::size_t first = pos;
    // The backward search stops at a WS_GROUP window or at index 0.
    while (first > 0 && !(siblings[first]->GetStyle() & WS_GROUP))
        --first;
    std::size_t end = pos + 1;
    while (end < siblings.size() && !(siblings[end]->GetStyle() & WS_GROUP))
        ++end;
    const std::size_t count = end - first;
    std::vector<CWnd*> others;
    for (std::size_t k = 1; k < count; ++k)
        others.push_back(siblings[first + (pos - first + k) % count]);
    return others;
}
