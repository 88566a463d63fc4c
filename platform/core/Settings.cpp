/*
 * Maps key paths onto QSettings groups in one INI file. Each call builds a fresh QSettings on the
 * stored path, so nothing is cached between calls, and each write ends with sync and a status
 * check. Group normalizes key paths. EncodeName percent-escapes value names, so a name can never
 * split into a subgroup.
 */
#include "platform/core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/core/Text.h"

namespace
{

// Guards g_override, which DefaultPath and OverrideDefaultPath may touch from different threads.
std::mutex g_overrideMutex;
std::string g_override;

// "Software\\A\\B" -> "Software/A/B"; empty parts dropped.
QString Group(const std::string& key)
{
    QStringList parts;
    // Both separators split, and empty parts vanish: "Software\\A\\\\B/" becomes "Software/A/B".
    for (const QString& part : QString::fromStdString(key).split(QRegularExpression(QStringLiteral("[\\\\/]"))))
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char('/'));
}

// Value names may hold the group separators; they are kept percent-encoded.
QString EncodeName(const std::string& name)
{
    QString out;
    for (const QChar c : QString::fromStdString(name)) {
        // Escaping '%' itself keeps decoding unambiguous: "/dev/ttyS0" is stored as
        // "%2Fdev%2FttyS0", and a literal "%2F" as "%252F".
        if (c == QLatin1Char('%') || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

std::string DecodeName(const QString& encoded)
{
    QString out;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        // Needs two characters after '%' that parse as hex; otherwise the '%' is copied as it
        // stands.
        if (encoded[i] == QLatin1Char('%') && i + 2 < encoded.size()) {
            bool ok = false;
            const int code = encoded.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += encoded[i];
    }
    return out.toStdString();
}

std::unique_ptr<QSettings> Open(const std::string& path)
{
    return std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat);
}

bool Commit(QSettings& settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

SettingsStore::SettingsStore(std::string iniPath)
    : m_path(std::move(iniPath))
{
}

std::string SettingsStore::DefaultPath()
{
    {
        std::lock_guard lock(g_overrideMutex);
        if (!g_override.empty())
            return g_override;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + QStringLiteral("/sabreli/settings.ini")).toStdString();
}

void SettingsStore::OverrideDefaultPath(const std::string& iniPath)
{
    std::lock_guard lock(g_overrideMutex);
    g_override = iniPath;
}

std::optional<std::string> SettingsStore::GetString(const std::string& key, const std::string& name) const
{
    auto settings = Open(m_path);
    settings->beginGroup(Group(key));
    const QVariant value = settings->value(EncodeName(name));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

std::optional<int> SettingsStore::GetInt(const std::string& key, const std::string& name) const
{
    const std::optional<std::string> text = GetString(key, name);
    if (!text)
        return std::nullopt;
    const std::optional<long long> value = text::ParseInteger(*text);
    // Range-checked before narrowing: "3000000000" gives nullopt rather than a wrapped number.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(*value);
}

bool SettingsStore::SetString(const std::string& key, const std::string& name, const std::string& value)
{
    // An empty key path would put the value at the file's top level, outside any group, so it is
    // refused.
    if (Group(key).isEmpty())
        return false;
    // Creates the file's folder before each write, so the first write to a new path can succeed.
    QDir().mkpath(QFileInfo(QString::fromStdString(m_path)).absolutePath());
    auto settings = Open(m_path);
    settings->beginGroup(Group(key));
    settings->setValue(EncodeName(name), QString::fromStdString(value));
    settings->endGroup();
    return Commit(*settings);
}

bool SettingsStore::SetInt(const std::string& key, const std::string& name, int value)
{
    // FormatC prints in the C locale, so the text is plain digits that ParseInteger reads back.
    return SetString(key, name, text::FormatC("%d", value));
}

bool SettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    auto settings = Open(m_path);
    settings->beginGroup(Group(key));
    const QString encoded = EncodeName(name);
    // An absent name returns false without writing the file.
    if (!settings->childKeys().contains(encoded))
        return false;
    settings->remove(encoded);
    settings->endGroup();
    return Commit(*settings);
}

bool SettingsStore::DeleteKey(const std::string& key)
{
    // Checking first makes the result false when nothing was there, and skips the write.
    if (!KeyExists(key))
        return false;
    auto settings = Open(m_path);
    settings->remove(Group(key));
    return Commit(*settings);
}

bool SettingsStore::KeyExists(const std::string& key) const
{
    const QString group = Group(key);
    // Without this check the empty group would stand for the whole file.
    if (group.isEmpty())
        return false;
    auto settings = Open(m_path);
    settings->beginGroup(group);
    return !settings->childKeys().isEmpty() || !settings->childGroups().isEmpty();
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& key) const
{
    auto settings = Open(m_path);
    settings->beginGroup(Group(key));
    std::vector<std::string> names;
    for (const QString& k : settings->childKeys())
        names.push_back(DecodeName(k));
    std::sort(names.begin(), names.end());
    return names;
}
