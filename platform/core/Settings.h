#pragma once
// Settings that outlive a run, per user: values (strings and integers) by
// name under key paths such as "Software\\Local AppWizard-Generated Applications\\ORVANTA-Pro\\Recent File List".
// They live in one INI file (QSettings), each key path a group; value names
// may hold any character (a device path names a value). Key paths accept '\\'
// or '/' between their parts; names compare with case.
//
// Every call opens the file afresh and writes through at once, so two running
// copies of the program see each other's values. Any thread, one call at a
// time per store object; failures are results (nullopt, false), never thrown.

#include <optional>
#include <string>
#include <vector>

class SettingsStore
{
public:
    // A store in this INI file (created on the first write, folders included).
    explicit SettingsStore(std::string iniPath);
    // The program's store: "sabreli/settings.ini" in the user's configuration
    // folder, or the path given to OverrideDefaultPath (tests).
    static std::string DefaultPath();
    static void OverrideDefaultPath(const std::string& iniPath); // empty: back to the user's folder

    const std::string& Path() const { return m_path; }

    std::optional<std::string> GetString(const std::string& key, const std::string& name) const;
    // An integer value, or nullopt when missing or not an integer.
    std::optional<int> GetInt(const std::string& key, const std::string& name) const;
    // False when the file cannot be written.
    bool SetString(const std::string& key, const std::string& name, const std::string& value);
    bool SetInt(const std::string& key, const std::string& name, int value);
    // True when the value existed and is gone.
    bool DeleteValue(const std::string& key, const std::string& name);
    // Removes the key with its values and subkeys; true when something was removed.
    bool DeleteKey(const std::string& key);
    // True when the key holds a value or a subkey.
    bool KeyExists(const std::string& key) const;
    // The names of the key's values, sorted.
    std::vector<std::string> ValueNames(const std::string& key) const;

private:
    std::string m_path;
};
