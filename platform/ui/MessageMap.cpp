/*
 * Looks up handlers in a chain of message maps and runs them for a CCmdTarget. Each Find walks
 * from a class's own table to each base table through m_base and returns the first matching entry.
 * OnCmdMsg and the two Dispatch methods ask the virtual GetMessageMap for the most derived table,
 * find an entry and run its stored call with the target, the id and the message's parameters. The
 * maps are only read here.
 */
#include "platform/ui/MessageMap.h"

MessageMap::MessageMap(const MessageMap* base, std::vector<MessageEntry> entries)
    : m_base(base)
    , m_entries(std::move(entries))
{
}

const MessageEntry* MessageMap::FindMessage(UINT message) const
{
    // The derived table is searched to its end before its base is tried, so a derived entry for a
    // message hides any base entry for it.
    for (const MessageMap* map = this; map != nullptr; map = map->m_base)
        for (const MessageEntry& e : map->m_entries)
            if (e.kind == MessageEntry::Kind::Message && e.message == message)
                return &e;
    return nullptr;
}

const MessageEntry* MessageMap::FindCommand(UINT id, UINT code) const
{
    for (const MessageMap* map = this; map != nullptr; map = map->m_base)
        for (const MessageEntry& e : map->m_entries) {
            if (!e.HasId(id))
                continue;
            // Command entries take only codes 0 and 1; any other code, such as EN_CHANGE, passes
            // them by and is taken only by a notification entry of that exact code.
            if (e.kind == MessageEntry::Kind::Command && code <= 1)
                return &e;
            if (e.kind == MessageEntry::Kind::Notification && e.code == code)
                return &e;
        }
    return nullptr;
}

const MessageEntry* MessageMap::FindNotify(UINT id, UINT code) const
{
    for (const MessageMap* map = this; map != nullptr; map = map->m_base)
        for (const MessageEntry& e : map->m_entries)
            if (e.kind == MessageEntry::Kind::Notify && e.code == code && e.HasId(id))
                return &e;
    return nullptr;
}

std::vector<MessageEntry> JoinEntries(std::initializer_list<std::vector<MessageEntry>> parts)
{
    std::vector<MessageEntry> out;
    // Parts are copied in the order given, so for the same message an earlier part's entry wins,
    // because every Find returns the first match.
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    // The default map has no entries and no base, so every lookup on a class without its own map
    // finds nothing and dispatch goes on to the virtual handlers.
    static const MessageMap empty(nullptr, {});
    return &empty;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code)
{
    const MessageMap* map = GetMessageMap();
    const MessageEntry* e = map != nullptr ? map->FindCommand(id, code) : nullptr;
    if (e == nullptr)
        return FALSE;
    // The handler gets wParam rebuilt as WM_COMMAND carries it, with the id in the low word and
    // the code in the high word, each cut to 16 bits; lParam is 0.
    e->call(*this, id, MAKEWPARAM(static_cast<int>(id), static_cast<int>(code)), 0);
    return TRUE;
}

bool CCmdTarget::DispatchMappedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const MessageMap* map = GetMessageMap();
    const MessageEntry* e = map != nullptr ? map->FindMessage(message) : nullptr;
    if (e == nullptr)
        return false;
    *result = e->call(*this, 0, wParam, lParam);
    return true;
}

bool CCmdTarget::DispatchMappedNotify(NMHDR* header, LRESULT* result)
{
    if (header == nullptr)
        return false;
    const MessageMap* map = GetMessageMap();
    const auto id = static_cast<UINT>(header->idFrom);
    const MessageEntry* e = map != nullptr ? map->FindNotify(id, header->code) : nullptr;
    if (e == nullptr)
        return false;
    *result = e->call(*this, id, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
    return true;
}
