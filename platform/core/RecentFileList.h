#pragma once
// The most recently used files, newest first, kept in the settings store as
// values "File1".."FileN" of a key ("...\\Recent File List").

#include <string>
#include <vector>

class SettingsStore;

class CRecentFileList
{
public:
    // size: the most entries kept (at least 1); key: the key path of the list.
    CRecentFileList(int size, std::string key, std::string entryFormat = "File%d");

    int GetSize() const { return m_size; }
    // The entries, newest first, at most GetSize().
    const std::vector<std::string>& Entries() const { return m_entries; }
    // Puts path first; an equal entry further down moves up, the oldest falls
    // off when the list is full. An empty path is ignored.
    void Add(const std::string& path);
    // Removes the entry at index (ignored when out of range).
    void Remove(int index);
    // Replaces the list with the stored entries (missing or empty values skipped).
    void ReadList(const SettingsStore& store);
    // Replaces the stored list with this one; false when the store cannot be written.
    bool WriteList(SettingsStore& store) const;

private:
    std::string EntryName(int index) const;

    int m_size;
    std::string m_key;
    std::string m_entryFormat;
    std::vector<std::string> m_entries;
};
