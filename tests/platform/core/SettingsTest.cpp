// The settings store: values under registry-like key paths in an INI file.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/core/Settings.h"

namespace
{

// Each test gets a fresh temporary folder. Path() points into a "conf" subfolder that does not
// exist yet, so the first write has to create it.
class SettingsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::string Path() const { return (dir.path() + QStringLiteral("/conf/settings.ini")).toStdString(); }
};

const std::string kApp = "Software\\Local AppWizard-Generated Applications\\ORVANTA-Pro";

TEST_F(SettingsTest, ValuesRoundTripUnderKeyPathsAcrossStoreObjects)
{
    ASSERT_TRUE(dir.isValid());
    {
        SettingsStore store(Path());
        EXPECT_FALSE(store.KeyExists(kApp));
        EXPECT_TRUE(store.SetString(kApp + "\\Recent File List", "File1", "/home/u/房间 1.dsps"));
        EXPECT_TRUE(store.SetInt(kApp + "\\Settings", "PreviewPages", -3));
        // This value name holds a backslash and a percent sign, and it must read back unchanged
        // instead of being taken as a key separator or an escape.
        EXPECT_TRUE(store.SetString("Software/KALDREX.exe/USB", "/dev/hidraw3\\x%41", "0"));
    }
    {
        // A plain value name stands in the file as it is, as earlier runs wrote it.
        QFile file(QString::fromStdString(Path()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("PreviewPages=-3"));
    }
    // A second store object reads the file, which shows the values were written to disk and not
    // only held in memory.
    SettingsStore store(Path()); // another object reads the file afresh
    EXPECT_TRUE(store.KeyExists(kApp));
    // A forward slash is accepted in place of a backslash as the key separator.
    EXPECT_EQ(store.GetString(kApp + "/Recent File List", "File1"), "/home/u/房间 1.dsps");
    EXPECT_EQ(store.GetInt(kApp + "\\Settings", "PreviewPages"), -3);
    EXPECT_EQ(store.GetString("Software\\KALDREX.exe\\USB", "/dev/hidraw3\\x%41"), "0");
    EXPECT_EQ(store.ValueNames("Software\\KALDREX.exe\\USB"), (std::vector<std::string> { "/dev/hidraw3\\x%41" }));
    EXPECT_EQ(store.GetString(kApp + "\\Settings", "Missing"), std::nullopt);
    EXPECT_EQ(store.GetString(kApp, "Settings"), std::nullopt); // a key is no value

    // The second delete of the same value returns false. Once its only value is gone the USB key
    // no longer exists, so empty keys are not kept.
    EXPECT_TRUE(store.DeleteValue("Software\\KALDREX.exe\\USB", "/dev/hidraw3\\x%41"));
    EXPECT_FALSE(store.DeleteValue("Software\\KALDREX.exe\\USB", "/dev/hidraw3\\x%41"));
    EXPECT_FALSE(store.KeyExists("Software\\KALDREX.exe\\USB"));
    // Deleting a key also removes its subkeys, as the Settings check below shows.
    EXPECT_TRUE(store.DeleteKey(kApp));
    EXPECT_FALSE(store.KeyExists(kApp + "\\Settings"));
    EXPECT_FALSE(store.DeleteKey(kApp));
}

TEST_F(SettingsTest, IntegersAreReadStrictly)
{
    SettingsStore store(Path());
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[]
        = { { "42", 42 }, { "-7", -7 }, { "4x", std::nullopt }, { "", std::nullopt }, { "99999999999", std::nullopt } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(store.SetString("Software\\T", "v", c.text));
        EXPECT_EQ(store.GetInt("Software\\T", "v"), c.value);
    }
}

TEST_F(SettingsTest, UnwritableFileAndEmptyKeyFail)
{
    SettingsStore store(Path());
    // A key path that is empty, or that is nothing but a separator, is refused.
    EXPECT_FALSE(store.SetString("", "v", "x"));
    EXPECT_FALSE(store.SetString("\\", "v", "x"));
    // This store's path is the conf folder itself, so its writes must fail once that folder
    // exists.
    SettingsStore blocked((dir.path() + QStringLiteral("/conf")).toStdString()); // a folder, not a file
    // This must come before the blocked write so that conf already exists as a folder when that
    // write is tried.
    ASSERT_TRUE(store.SetString("Software\\T", "v", "x")); // creates conf/
    EXPECT_FALSE(blocked.SetString("Software\\T", "v", "x"));
}

TEST(SettingsDefaultPath, OverrideForTests)
{
    // An empty override brings back the built-in default path, which ends in
    // "sabreli/settings.ini".
    SettingsStore::OverrideDefaultPath("/tmp/x/settings.ini");
    EXPECT_EQ(SettingsStore::DefaultPath(), "/tmp/x/settings.ini");
    SettingsStore::OverrideDefaultPath({});
    EXPECT_NE(SettingsStore::DefaultPath(), "/tmp/x/settings.ini");
    EXPECT_NE(SettingsStore::DefaultPath().find("sabreli/settings.ini"), std::string::npos);
}

} // namespace

#include "platform/core/RecentFileList.h"

namespace
{

TEST_F(SettingsTest, RecentFilesKeepTheNewestFourAndRoundTrip)
{
    const std::string key = kApp + "\\Recent File List";
    SettingsStore store(Path());
    // File9 lies past the four slots that WriteList writes.
    ASSERT_TRUE(store.SetString(key, "File9", "/stale")); // beyond the list: removed by the write
    CRecentFileList list(4, key);
    // The repeated "/a.dsps" moves to the front instead of appearing twice, and the empty path is
    // ignored. Of the five distinct paths only the newest four stay, so "/b.dsps" drops out.
    for (const char* path : { "/a.dsps", "/b.dsps", "/c.dsps", "/a.dsps", "", "/d.dsps", "/e.dsps" })
        list.Add(path);
    EXPECT_EQ(list.Entries(), (std::vector<std::string> { "/e.dsps", "/d.dsps", "/a.dsps", "/c.dsps" }));
    ASSERT_TRUE(list.WriteList(store));
    EXPECT_EQ(store.GetString(key, "File1"), "/e.dsps");
    EXPECT_EQ(store.GetString(key, "File4"), "/c.dsps");
    EXPECT_EQ(store.GetString(key, "File9"), std::nullopt);

    // Gaps, empty values and repeats in the store are skipped when reading.
    ASSERT_TRUE(store.SetString(key, "File2", ""));
    ASSERT_TRUE(store.SetString(key, "File3", "/e.dsps"));
    CRecentFileList read(4, key);
    read.ReadList(store);
    EXPECT_EQ(read.Entries(), (std::vector<std::string> { "/e.dsps", "/c.dsps" }));
    // An index past the end (7) changes nothing, while index 0 removes the newest entry.
    read.Remove(7);
    read.Remove(0);
    EXPECT_EQ(read.Entries(), (std::vector<std::string> { "/c.dsps" }));
}

} // namespace
