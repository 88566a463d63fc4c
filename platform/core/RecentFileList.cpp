/*
 * Keeps the list in memory and mirrors it to the settings store as numbered values under one key,
 * read and written whole.
 */
#include "platform/core/RecentFileList.h"

#include <algorithm>

#include "platform/core/Settings.h"

CRecentFileList::CRecentFileList(int size, std::string key, std::string entryFormat)
    : m_size(std::max(1, size))
    , m_key(std::move(key))
    , m_entryFormat(std::move(entryFormat))
{
}

std::string CRecentFileList::EntryName(int index) const
{
    // The format holds one "%d": the 1-based entry number.
    std::string name = m_entryFormat;
    const size_t at = name.find("%d");
    const std::string number = std::to_string(index + 1);
    if (at == std::string::npos)
        return name + number;
    // With the default "File%d", index 0 gives "File1"; a format without "%d" gets the number
    // appended, so "Entry" gives "Entry1".
    return name.replace(at, 2, number);
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    // Removing before inserting keeps each path once: [a, b, c] at size 3 with Add(b) gives [b, a,
    // c], then Add(d) gives [d, b, a].
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (static_cast<int>(m_entries.size()) > m_size)
        m_entries.resize(static_cast<size_t>(m_size));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(m_entries.size()))
        m_entries.erase(m_entries.begin() + index);
}

void CRecentFileList::ReadList(const SettingsStore& store)
{
    m_entries.clear();
    for (int i = 0; i < m_size; ++i) {
        const std::optional<std::string> value = store.GetString(m_key, EntryName(i));
        if (value && !value->empty() && std::find(m_entries.begin(), m_entries.end(), *value) == m_entries.end())
            m_entries.push_back(*value);
    }
}

bool CRecentFileList::WriteList(SettingsStore& store) const
{
    // Clearing first drops values numbered past the current length. Putting ok last in the &&
    // keeps every later write running after one fails.
    store.DeleteKey(m_key);
    bool ok = true;
    for (size_t i = 0; i < m_entries.size(); ++i)
        ok = store.SetString(m_key, EntryName(static_cast<int>(i)), m_entries[i]) && ok;
    return ok;
}
