/*
 * Checks that exporting a table to an .xls path leaves the target folder as expected. The first
 * test covers a replaced file, newly made folders, a half-failed write and two kinds of replace
 * failure, all through an output buffer that can be made to fail after a byte limit. The other
 * tests cover the cases that write nothing, and how `EnsureFolders` creates the folders along a
 * path. Each case runs in its own `QTemporaryDir`, and `Tree` lists that folder afterwards, so
 * stray or partly written files show up as a mismatch.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "ListTable.h"
#include "XlsReadBack.h"
#include "platform/core/FileIo.h"
#include "platform/xls/SheetExport.h"

namespace
{

namespace fs = std::filesystem;

// Every path below root, relative to it.
std::vector<std::string> Tree(const QTemporaryDir& root)
{
    // Paths are made relative to the temporary root so the expected listings do not depend on
    // where the folder was created.
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root.path().toStdString()))
        paths.push_back(fs::relative(e.path(), root.path().toStdString()).string());
    // Directory iteration order is unspecified, so the list is sorted to compare equal with the
    // literal listings in the cases.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Accepts the first limit bytes, then fails every write.
class FailingBuffer : public xls::OutputBuffer
{
public:
    // With `UINT64_MAX` as the limit no write is refused, so the buffer behaves like its base
    // class.
    explicit FailingBuffer(std::uint64_t limit)
        : m_limit(limit)
    {
    }
    bool WriteAt(std::uint64_t offset, std::span<const BYTE> data) override
    {
        // A write that ends exactly at the limit still passes; only one that reaches past it
        // fails. With a limit of 3000, a 512-byte write at offset 2560 would end at 3072 and
        // return false.
        if (offset + data.size() > m_limit)
            return false;
        // Writes within the limit are handed to the base class, which does the actual storing.
        return OutputBuffer::WriteAt(offset, data);
    }

private:
    std::uint64_t m_limit;
};

// Holds a zero byte, a 0xFF byte and a newline, so the byte-for-byte check at the end of each
// failing case also covers bytes that text handling could alter.
const std::vector<BYTE> kOldFile = { 'o', 'l', 'd', 0, 0xFF, '\n' };

TEST(SheetExport, AnOldFileStaysUntilTheNewOneIsComplete)
{
    struct Case {
        const char* name;
        // Prepares the folder and returns the path to export to.
        std::function<std::string(const QTemporaryDir&)> prepare;
        // `UINT64_MAX` means no limit; 3000 makes the export fail partway through.
        std::uint64_t outputLimit; // bytes the output accepts
        xls::ExportOutcome outcome;
        const char* message;
        // Only final names appear here, so any leftover temporary file beside the target makes the
        // case fail.
        std::vector<std::string> tree; // what the folder holds afterwards
    };
    // Writes `kOldFile` as `report.xls` first, so the cases that use it can check whether the old
    // bytes survive.
    const auto existingFile = [](const QTemporaryDir& dir) {
        const std::string path = dir.filePath("report.xls").toStdString();
        EXPECT_TRUE(fileio::SaveWholeFile(path, kOldFile));
        return path;
    };
    const Case cases[] = {
        { "replaced", existingFile, UINT64_MAX, xls::ExportOutcome::Written, nullptr, { "report.xls" } },
        { "new file in new folders", [](const QTemporaryDir& dir) { return dir.filePath("a/b/report").toStdString(); },
            UINT64_MAX, xls::ExportOutcome::Written, nullptr, { "a", "a/b", "a/b/report" } },
        { "output fails halfway", existingFile, 3000, xls::ExportOutcome::WriteFailed, "导出文件错误!",
            { "report.xls" } },
        { "folder in the way",
            [](const QTemporaryDir& dir) {
                // A directory with the target's name makes replacing it fail rather than writing
                // into it.
                fs::create_directory(dir.filePath("report.xls").toStdString());
                return dir.filePath("report.xls").toStdString();
            },
            UINT64_MAX, xls::ExportOutcome::ReplaceFailed, "覆盖文件时出错!", { "report.xls" } },
        { "read-only file",
            [&](const QTemporaryDir& dir) {
                const std::string path = existingFile(dir);
                // Removing every write bit makes the old file one that cannot be replaced. The
                // lambda captures by reference only to reuse `existingFile`.
                fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
                return path;
            },
            UINT64_MAX, xls::ExportOutcome::ReplaceFailed, "覆盖文件时出错!", { "report.xls" } },
        { "folder under a regular file",
            [](const QTemporaryDir& dir) {
                // A regular file named `plain` sits where a folder is needed, so the folders under
                // it can never be made.
                EXPECT_TRUE(fileio::SaveWholeFile(dir.filePath("plain").toStdString(), kOldFile));
                return dir.filePath("plain/sub/report.xls").toStdString();
            },
            UINT64_MAX, xls::ExportOutcome::WriteFailed, "导出文件错误!", { "plain" } },
    };
    const xlstest::ListTable list = xlstest::ReportList(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = c.prepare(dir);
        // Taken before the export so the failing cases can compare afterwards. Reads are capped at
        // 1 MiB (`1 << 20`).
        const auto before = fileio::ReadWholeFile(path, 1 << 20);
        FailingBuffer output(c.outputLimit);
        const auto askFileName = [&] { return std::optional<std::string>(path); };
        // The table name "CHS" becomes the sheet name, and `&output` replaces the default output
        // so the byte limit applies.
        const xls::ExportOutcome outcome = xls::ExportTable(list, "CHS", askFileName, &output);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_STREQ(xls::ExportMessage(outcome), c.message);
        EXPECT_EQ(Tree(dir), c.tree);
        if (outcome == xls::ExportOutcome::Written) {
            const xlstest::ReadBack book = xlstest::ReadWithXlrd(path);
            ASSERT_TRUE(book.ok) << book.failure;
            EXPECT_EQ(book.cells, xlstest::ExpectedCells(list.SheetRows()));
        } else {
            // For the case where the folders could not be made, both reads see the same missing
            // file, so equality still holds.
            EXPECT_EQ(fileio::ReadWholeFile(path, 1 << 20), before); // byte for byte, or still no file
        }
    }
}

// Checks that a cancelled file prompt and a list with headings but no rows both end without a
// file, and that neither outcome has a message.
TEST(SheetExport, CancelAndAnEmptyListWriteNothing)
{
    QTemporaryDir dir;
    int asked = 0;
    const auto cancel = [&]() -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    };
    const xls::ExportOutcome cancelled = xls::ExportTable(xlstest::ReportList(true), "CHS", cancel);
    EXPECT_EQ(cancelled, xls::ExportOutcome::Cancelled);
    // The cancel callback runs exactly once, because the export asks for a file name only one
    // time.
    EXPECT_EQ(asked, 1);

    xlstest::ListTable empty;
    empty.headings = { "Args" };
    const std::string path = dir.filePath("empty.xls").toStdString();
    // The counter must stay at 1 after this call, which shows an empty list is rejected before any
    // file name is asked for.
    const xls::ExportOutcome nothing = xls::ExportTable(empty, "CHS", [&] {
        ++asked;
        return path;
    });
    EXPECT_EQ(nothing, xls::ExportOutcome::NothingToExport);
    EXPECT_EQ(asked, 1);

    EXPECT_EQ(xls::ExportMessage(cancelled), nullptr);
    EXPECT_EQ(xls::ExportMessage(nothing), nullptr);
    EXPECT_EQ(xls::ExportMessage(xls::ExportOutcome::Written), nullptr);
    // The folder stays empty, so neither outcome left a file, not even the `empty.xls` path that
    // was offered.
    EXPECT_EQ(Tree(dir), std::vector<std::string> {});
}

// The second argument says whether the last path component is a file name (only its parents are
// made) or a folder (it is made too). The result says whether the full path exists afterwards.
TEST(SheetExport, EnsureFoldersMakesEveryFolderAlongThePath)
{
    struct Case {
        const char* path;
        bool isFile;
        bool exists;
        std::vector<std::string> tree;
    };
    // `a/b/c.xls` gets its folders but returns false because the file itself is absent. `a//b/`
    // shows that doubled and trailing separators add no extra entries. A file given as `plain`
    // already exists, so true. Under `plain` nothing can be created, so false and an unchanged
    // tree.
    const Case cases[] = {
        { "a/b/c.xls", true, false, { "a", "a/b", "plain" } },
        { "a/b/c", false, true, { "a", "a/b", "a/b/c", "plain" } },
        { "a//b/", false, true, { "a", "a/b", "plain" } },
        { "plain", true, true, { "plain" } },
        { "plain/sub/c.xls", true, false, { "plain" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QTemporaryDir dir;
        // Each case starts with the same regular file so the last two cases have something to
        // collide with.
        ASSERT_TRUE(fileio::SaveWholeFile(dir.filePath("plain").toStdString(), kOldFile));
        EXPECT_EQ(xls::EnsureFolders(dir.filePath(c.path).toStdString(), c.isFile), c.exists);
        EXPECT_EQ(Tree(dir), c.tree);
    }
}

} // namespace
