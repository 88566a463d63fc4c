// Paths a file dialog can hand over that are not plain files: FIFOs, folders,
// symbolic links, read-only files, names at the length limit.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "platform/core/FileIo.h"

namespace
{
namespace fs = std::filesystem;

const std::vector<BYTE> kOld = { 1, 2, 3 };
const std::vector<BYTE> kNew = { 9, 8, 7, 6 };

// Reads the whole file back, or nullopt when the read is refused.
std::optional<std::vector<BYTE>> Contents(const fs::path& path)
{
    return fileio::ReadWholeFile(path.string(), 1000);
}

// The names in dir, sorted.
std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    // Lists only direct entries, so a leftover file beside the target shows up in the comparisons.
    for (const auto& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void MakeFile(const fs::path& path, const std::vector<BYTE>& bytes)
{
    // An ASSERT inside a void helper returns only from the helper, not from the calling test.
    ASSERT_TRUE(fileio::SaveWholeFile(path.string(), bytes));
}

TEST(FileIoPaths, LoadsRefuseWhatIsNoRegularFileWithoutBlocking)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path dir(temp.path().toStdString());
    MakeFile(dir / "a.dsps", kOld);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "a.dsps", dir / "link");
    fs::create_symlink("missing", dir / "dangling");

    struct Case {
        const char* name;
        std::optional<std::vector<BYTE>> result;
        const char* error;
    };
    // A FIFO and a folder are refused without blocking, a link is followed to its file, and a
    // dangling link fails at open.
    const Case cases[] = {
        { "fifo", std::nullopt, "not a regular file" },
        { "folder", std::nullopt, "folder" },
        { "link", kOld, "" },
        { "dangling", std::nullopt, "cannot open" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(fileio::ReadWholeFile((dir / c.name).string(), 1000, &error), c.result);
        // An empty expected text matches any error, including none, so for the link only the
        // result is checked.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(FileIoPaths, SavesWriteTheLinkTargetAndRefuseReadOnlyFiles)
{
    // 250 + 5 = 255 bytes.
    const std::string longName = std::string(250, 'n').append(".dsps"); // 255 bytes, the limit
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> make; // lays out the folder, answers the path to save
        bool saved;
        const char* error; // part of the reason when refused
        std::function<void(const fs::path& dir)> after;
    };
    const Case cases[] = {
        { "through a link, the target is written and the link stays",
            [&](const fs::path& dir) {
                fs::create_directory(dir / "real");
                MakeFile(dir / "real" / "a.dsps", kOld);
                fs::create_symlink(dir / "real" / "a.dsps", dir / "link");
                return dir / "link";
            },
            true, "",
            [](const fs::path& dir) {
                EXPECT_TRUE(fs::is_symlink(dir / "link"));
                EXPECT_EQ(Contents(dir / "real" / "a.dsps"), kNew);
                EXPECT_EQ(Names(dir), std::vector<std::string>({ "link", "real" }));
                EXPECT_EQ(Names(dir / "real"), std::vector<std::string>({ "a.dsps" }));
            } },
        { "through a chain of relative links",
            [&](const fs::path& dir) {
                fs::create_directory(dir / "real");
                MakeFile(dir / "real" / "a.dsps", kOld);
                // Relative targets resolve from the link's own folder: inner sits in real, so
                // a.dsps means real/a.dsps, and outer in dir points to real/inner.
                fs::create_symlink("a.dsps", dir / "real" / "inner");
                fs::create_symlink("real/inner", dir / "outer");
                return dir / "outer";
            },
            true, "",
            [](const fs::path& dir) {
                EXPECT_TRUE(fs::is_symlink(dir / "outer"));
                EXPECT_TRUE(fs::is_symlink(dir / "real" / "inner"));
                EXPECT_EQ(Contents(dir / "real" / "a.dsps"), kNew);
            } },
        { "through a dangling link, the file is created where it points",
            [](const fs::path& dir) {
                fs::create_directory(dir / "real");
                // The save must create real/new.dsps and leave the link as a link.
                fs::create_symlink("real/new.dsps", dir / "dangling");
                return dir / "dangling";
            },
            true, "",
            [](const fs::path& dir) {
                EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
                EXPECT_EQ(Contents(dir / "real" / "new.dsps"), kNew);
                EXPECT_EQ(Names(dir / "real"), std::vector<std::string>({ "new.dsps" }));
            } },
        { "a link loop is refused",
            [](const fs::path& dir) {
                fs::create_symlink("b", dir / "a");
                fs::create_symlink("a", dir / "b");
                return dir / "a";
            },
            false, "cannot save",
            [](const fs::path& dir) {
                // After the refusal the folder holds only the two links; nothing was created.
                EXPECT_EQ(Names(dir), std::vector<std::string>({ "a", "b" }));
            } },
        { "a read-only file is refused and kept",
            [&](const fs::path& dir) {
                MakeFile(dir / "ro.dsps", kOld);
                // Owner and group can only read. The save must refuse, keeping both the contents
                // and the permissions.
                fs::permissions(dir / "ro.dsps", fs::perms::owner_read | fs::perms::group_read);
                return dir / "ro.dsps";
            },
            false, "ro.dsps: the file is read-only",
            [](const fs::path& dir) {
                EXPECT_EQ(Contents(dir / "ro.dsps"), kOld);
                EXPECT_EQ(fs::status(dir / "ro.dsps").permissions(), fs::perms::owner_read | fs::perms::group_read);
                EXPECT_EQ(Names(dir), std::vector<std::string>({ "ro.dsps" }));
            } },
        { "a FIFO is refused and stays",
            [](const fs::path& dir) {
                EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
                return dir / "fifo";
            },
            false, "not a regular file",
            [](const fs::path& dir) {
                EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
                EXPECT_EQ(Names(dir), std::vector<std::string>({ "fifo" }));
            } },
        { "a 255-byte name is saved, and saved over",
            [&](const fs::path& dir) {
                // A file with the long name already exists, so the save replaces it rather than
                // creating it.
                MakeFile(dir / longName, kOld);
                return dir / longName;
            },
            true, "",
            [&](const fs::path& dir) {
                EXPECT_EQ(Contents(dir / longName), kNew);
                EXPECT_EQ(Names(dir), std::vector<std::string>({ longName }));
            } },
    };
    // Each case gets its own temporary folder, so files from one case never show in another case's
    // name lists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const fs::path dir(temp.path().toStdString());
        const fs::path path = c.make(dir);
        std::string error;
        // The save result is checked as a bool, and error holds the reason when the save is
        // refused.
        EXPECT_EQ(static_cast<bool>(fileio::SaveWholeFile(path.string(), kNew, &error)), c.saved) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        c.after(dir);
    }
}

} // namespace
