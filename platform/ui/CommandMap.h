#pragma once
// A window's command handlers by id, in place of a message map's ON_COMMAND
// entries: Map(id, handler) for a command, MapRange for a run of ids. A
// command is WM_COMMAND with notification code 0 (a button click, a menu
// entry) or 1 (an accelerator).

#include <functional>
#include <map>

#include "platform/core/Types.h"

class CommandMap
{
public:
    void Map(UINT id, std::function<void()> handler) { m_single[id] = std::move(handler); }
    // Handler for ids first to last (inclusive); it receives the id.
    void MapRange(UINT first, UINT last, std::function<void(UINT)> handler)
    {
        m_ranges[first] = Range { last, std::move(handler) };
    }
    bool Handles(UINT id) const { return Find(id) != nullptr || FindRange(id) != nullptr; }
    // Runs the handler of the command; false when there is none (or code is a notification).
    bool Route(UINT id, UINT code = 0) const
    {
        if (code > 1)
            return false;
        if (const auto* h = Find(id)) {
            (*h)();
            return true;
        }
        if (const auto* r = FindRange(id)) {
            r->handler(id);
            return true;
        }
        return false;
    }

private:
    struct Range {
        UINT last;
        std::function<void(UINT)> handler;
    };
    const std::function<void()>* Find(UINT id) const
    {
        auto it = m_single.find(id);
        return it != m_single.end() && it->second ? &it->second : nullptr;
    }
    const Range* FindRange(UINT id) const
    {
        for (const auto& [first, range] : m_ranges)
            if (id >= first && id <= range.last && range.handler)
                return &range;
        return nullptr;
    }
    std::map<UINT, std::function<void()>> m_single;
    std::map<UINT, Range> m_ranges;
};
