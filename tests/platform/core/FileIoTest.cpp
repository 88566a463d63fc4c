/*
 * Tests the file helpers: saving and reading a whole file under a size cap, the error text for
 * each failure, and WithExtension's rule for when it appends an extension. In these tests
 * SaveWholeFile's result is used as a boolean. ReadWholeFile's result compares equal to a byte
 * vector and tests false when the read fails.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "platform/core/FileIo.h"

namespace
{

TEST(FileIo, SaveThenReadAndReplace)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("preset.dsps").toStdString();
    const std::vector<BYTE> first = { 1, 2, 3 };
    const std::vector<BYTE> second(5000, 0xAB);
    std::string error;
    ASSERT_TRUE(fileio::SaveWholeFile(path, first, &error)) << error;
    EXPECT_EQ(fileio::ReadWholeFile(path, 100), first);
    // The second save replaces 3 bytes with 5000, so the read cap is raised to 10000 to let the
    // larger contents through.
    ASSERT_TRUE(fileio::SaveWholeFile(path, second, &error)) << error;
    EXPECT_EQ(fileio::ReadWholeFile(path, 10000), second);
    // Nothing but the target is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                  std::filesystem::directory_iterator {}),
        1);
}

TEST(FileIo, FailuresAreReported)
{
    QTemporaryDir dir;
    std::string error;
    EXPECT_FALSE(fileio::ReadWholeFile(dir.filePath("missing").toStdString(), 100, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    const std::string path = dir.filePath("big").toStdString();
    ASSERT_TRUE(fileio::SaveWholeFile(path, std::vector<BYTE>(101, 1)));
    // A file one byte over the cap of 100 is refused with a "too large" error rather than being
    // cut short.
    EXPECT_FALSE(fileio::ReadWholeFile(path, 100, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);

    // Missing parent folders are not created, so the save fails with "cannot create".
    EXPECT_FALSE(
        fileio::SaveWholeFile(dir.filePath("no/such/folder/x").toStdString(), std::vector<BYTE> { 1 }, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

// The rows show that the match ignores case, looks only at the end of the whole path, and needs
// the full extension with its dot. So "second.dsp", "seconddsps" and "second.dsps.bak" still get
// ".dsps" appended, and so does a name that is only ".dsps".
TEST(FileIo, AnExtensionIsAddedOnlyWhenTheNameDoesNotEndWithIt)
{
    const struct {
        const char* chosen;
        const char* ext;
        const char* written;
    } rows[] = {
        { "/m/second", ".dsps", "/m/second.dsps" },
        { "/m/second.dsps", ".dsps", "/m/second.dsps" },
        { "/m/second.DSPS", ".dsps", "/m/second.DSPS" },
        { "/m/Second.DsPs", ".dsps", "/m/Second.DsPs" },
        { "/m/second.dsp", ".dsps", "/m/second.dsp.dsps" },
        { "/m/second.dsps.bak", ".dsps", "/m/second.dsps.bak.dsps" },
        { "/m/seconddsps", ".dsps", "/m/seconddsps.dsps" },
        { "/m/.dsps", ".dsps", "/m/.dsps.dsps" },
        { "/m/old.dsps/second", ".dsps", "/m/old.dsps/second.dsps" },
        { "bank.SXBA", ".sxba", "bank.SXBA" },
        { "bank.dspa", ".sxba", "bank.dspa.sxba" },
        { "room.Klac", ".klac", "room.Klac" },
        { "report.XLS", ".xls", "report.XLS" },
        { "report.xlsx", ".xls", "report.xlsx.xls" },
        { "音效.dsps", ".dsps", "音效.dsps" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(fileio::WithExtension(row.chosen, row.ext), row.written) << row.chosen;
}

} // namespace
