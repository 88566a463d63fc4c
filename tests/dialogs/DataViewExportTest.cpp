// The report's export button: the save dialog it asks, the file it writes
// read back by xlrd (a reader that shares no code with the writer), and what
// it shows and keeps when a file cannot be written or replaced.

#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

#include "dialogs/DataViewDlg.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommonDialogs.h"
#include "res/ResourceIds.h"
#include "res/UiResources.h"
#include "tests/dialogs/RecordingMainView.h"
#include "tests/platform/xls/ListTable.h"
#include "tests/platform/xls/XlsReadBack.h"
#include "tests/support/WindowHarness.h"

namespace
{

namespace fs = std::filesystem;

// Accepts the first limit bytes of the file being built, then fails every write.
class FailingBuffer : public xls::OutputBuffer
{
public:
    // The file content is built in this buffer instead of the default one; the test sets it
    // through m_pExportOutput.
    explicit FailingBuffer(std::uint64_t limit)
        : m_limit(limit)
    {
    }
    bool WriteAt(std::uint64_t offset, std::span<const BYTE> data) override
    {
        // A write ending past the limit fails; any other write goes to the base buffer. With a
        // limit of 3000, a 512-byte write at offset 2560 ends at 3072 and fails.
        return offset + data.size() <= m_limit && OutputBuffer::WriteAt(offset, data);
    }

private:
    std::uint64_t m_limit;
};

// Contains a zero byte, a 0xFF byte and a line feed, so the byte-for-byte check also covers bytes
// that are not text.
const std::vector<BYTE> kOldFile = { 'o', 'l', 'd', 0, 0xFF, '\n' };

// Every path below root, relative to it.
std::vector<std::string> Tree(const QTemporaryDir& root)
{
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root.path().toStdString()))
        paths.push_back(fs::relative(e.path(), root.path().toStdString()).string());
    // Sorted, because the directory iterator's order is unspecified.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class DataViewExportTest : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        // The global language is saved here and restored in TearDown, because Open changes it.
        m_chinese = g_bChineseUI.load();
        res::RegisterUiResources();
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        data = std::make_unique<CKTV_Data>();
        data->LoadFromImage(&g_DeviceImage, 0);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        data.reset();
        InitDefaultData();
        g_bChineseUI = m_chinese;
    }
    void Open(bool chinese)
    {
        // Destroys any earlier window first, so a test can open the report again in the other
        // language.
        dlg.DestroyWindow();
        g_bChineseUI = chinese ? 1 : 0;
        dlg.m_pView = &view;
        dlg.m_pData = data.get();
        ASSERT_TRUE(dlg.Create());
    }
    // Presses the export button, the save dialog answering path (nullopt: Cancel).
    void Export(std::optional<std::string> path)
    {
        // The answer is queued before the command is sent, because the export asks the save dialog
        // inside the SendMessage call.
        Services().AnswerFileDialog(std::move(path));
        dlg.SendMessage(WM_COMMAND, res::IDC_REPORT_EXPORT, 0);
    }
    // The list as the dialog shows it: headings, then every row.
    std::vector<std::vector<std::string>> ListRows() const
    {
        // Row 0 is kept for the headings, followed by one row per list item.
        std::vector<std::vector<std::string>> rows(1);
        for (int c = 0; c < dlg.m_listReport.GetColumnCount(); ++c) {
            LVCOLUMN column;
            column.mask = LVCF_TEXT;
            dlg.m_listReport.GetColumn(c, &column);
            rows[0].push_back(column.text);
        }
        for (int r = 0; r < dlg.m_listReport.GetItemCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < dlg.m_listReport.GetColumnCount(); ++c)
                rows.back().push_back(dlg.m_listReport.GetItemText(r, c));
        }
        return rows;
    }
    // The texts of every message box shown so far, oldest first.
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : Services().Boxes())
            texts.push_back(box.text);
        return texts;
    }

    int m_chinese = 0;
    std::unique_ptr<CKTV_Data> data;
    RecordingMainView view;
    CDataViewDlg dlg;
    QTemporaryDir dir;
};

TEST_F(DataViewExportTest, TheSheetHoldsTheListAsShownInBothLanguages)
{
    struct Case {
        bool chinese;
        const char* title;
        const char* fileName;
        const char* firstHeading;
    };
    for (const Case& c : { Case { false, "Load", "en.xls", "Args" }, Case { true, "导出", "zh.xls", "参数" } }) {
        SCOPED_TRACE(c.fileName);
        Open(c.chinese);
        const std::string path = dir.filePath(c.fileName).toStdString();
        Export(path);

        const FileDialogRequest& asked = Services().FileDialogs().back();
        EXPECT_FALSE(asked.open);
        EXPECT_EQ(asked.title, c.title);
        EXPECT_EQ(asked.defaultExt, "");
        EXPECT_EQ(asked.fileName, "CHS.xls");
        ASSERT_EQ(asked.filters.size(), 1u);
        EXPECT_EQ(asked.filters[0].label, "Excel(*.xls)");
        EXPECT_EQ(asked.filters[0].patterns, std::vector<std::string> { "*.xls" });
        EXPECT_EQ(asked.flags, static_cast<DWORD>(OFN_PATHMUSTEXIST)); // the question comes after the extension
        EXPECT_EQ(BoxTexts(), std::vector<std::string> {}); // success is silent

        const xlstest::ReadBack book = xlstest::ReadWithXlrd(path);
        ASSERT_TRUE(book.ok) << book.failure;
        // The compound-document signature that begins an .xls file, given in hex.
        EXPECT_EQ(book.signature, "d0cf11e0a1b11ae1");
        // 4096 bytes is the size from which a compound-file stream is stored outside the mini
        // stream.
        EXPECT_GE(book.workbookStreamSize, 4096);
        EXPECT_EQ(book.warnings, std::vector<std::string> {});
        EXPECT_EQ(book.sheets, std::vector<std::string> { "CHS" });
        // 173 rows: the headings plus the list's 172 rows.
        EXPECT_EQ(book.nrows, 173);
        EXPECT_EQ(book.ncols, 7);
        const std::vector<std::vector<std::string>> shown = ListRows();
        ASSERT_EQ(shown.size(), 173u);
        EXPECT_EQ(shown[0][0], c.firstHeading);
        // Cell for cell; empty texts are blank cells, every other cell text.
        EXPECT_EQ(book.cells, xlstest::ExpectedCells(shown));
        // The last list row is a blank separator, so all seven of its cells read back as blank.
        EXPECT_EQ(book.cells[172], std::vector<xlstest::Cell>(7, { xlstest::kBlank, "" }));
    }
}

TEST_F(DataViewExportTest, AwkwardTextsInTheListReadBackEqual)
{
    Open(false);
    xlstest::ListTable awkward;
    awkward.rows = {
        { "It's", "say \"hi\"", "a,b", "a;b", "=1+1", "  padded  ", "参数值显示" },
        { std::string(255, 'x'), std::string(1000, 'y'), "", "'); DROP TABLE CHS; --" },
    };
    // Distinct long strings that run the string table over several records.
    for (int i = 0; i < 40; ++i) {
        std::string s;
        // Each string includes its index and running length, so no two are equal. Forty strings of
        // at least 700 characters can't share entries in the string table.
        while (s.size() < 700)
            s += "段" + std::to_string(i) + "," + std::to_string(s.size()) + ";";
        awkward.rows.push_back({ std::to_string(i), s });
    }
    // The report's own rows are replaced by the awkward ones. The first cell of each row goes
    // through InsertItem and the rest through SetItemText.
    dlg.m_listReport.DeleteAllItems();
    for (size_t r = 0; r < awkward.rows.size(); ++r) {
        const auto& row = awkward.rows[r];
        const int item = dlg.m_listReport.InsertItem(static_cast<int>(r), row[0]);
        for (size_t c = 1; c < row.size(); ++c)
            dlg.m_listReport.SetItemText(item, static_cast<int>(c), row[c]);
    }
    const std::string path = dir.filePath("awkward.xls").toStdString();
    Export(path);

    // Every row has the list's seven cells; those not set are empty texts.
    std::vector<std::vector<std::string>> expected = awkward.rows;
    for (auto& row : expected)
        row.resize(7);
    expected.insert(expected.begin(), ListRows()[0]);
    const xlstest::ReadBack book = xlstest::ReadWithXlrd(path);
    ASSERT_TRUE(book.ok) << book.failure;
    EXPECT_EQ(book.cells, xlstest::ExpectedCells(expected));
    EXPECT_EQ(book.warnings, std::vector<std::string> {});
}

TEST_F(DataViewExportTest, AFailedExportShowsItsMessageAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        // Prepares the folder and returns the path the save dialog answers.
        std::function<std::string(const QTemporaryDir&)> prepare;
        std::uint64_t outputLimit; // bytes the file being built accepts
        std::vector<std::string> messages;
        std::vector<std::string> tree; // what the folder holds afterwards
        bool written;
    };
    // Writes kOldFile at report.xls and returns that path, so a case starts with an old file to
    // replace.
    const auto existingFile = [](const QTemporaryDir& d) {
        const std::string path = d.filePath("report.xls").toStdString();
        EXPECT_TRUE(fileio::SaveWholeFile(path, kOldFile));
        return path;
    };
    // The cases cover: an existing file replaced; an extension added when missing; an uppercase
    // .XLS kept; a write failing after 3000 bytes; a folder, and then a read-only file, blocking
    // the replacement; and a parent path that is a regular file.
    const Case cases[] = {
        { "an old file is replaced", existingFile, UINT64_MAX, {}, { "report.xls" }, true },
        { "a name without extension gets it", [](const QTemporaryDir& d) { return d.filePath("report").toStdString(); },
            UINT64_MAX, {}, { "report.xls" }, true },
        { "a name ending in .XLS keeps it",
            [](const QTemporaryDir& d) { return d.filePath("report.XLS").toStdString(); }, UINT64_MAX, {},
            { "report.XLS" }, true },
        { "the write fails halfway", existingFile, 3000, { "导出文件错误!" }, { "report.xls" }, false },
        { "a folder of that name",
            [](const QTemporaryDir& d) {
                fs::create_directory(d.filePath("report.xls").toStdString());
                return d.filePath("report.xls").toStdString();
            },
            UINT64_MAX, { "覆盖文件时出错!" }, { "report.xls" }, false },
        { "a read-only old file",
            [&](const QTemporaryDir& d) {
                const std::string path = existingFile(d);
                fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
                return path;
            },
            UINT64_MAX, { "覆盖文件时出错!" }, { "report.xls" }, false },
        { "a folder under a regular file",
            [](const QTemporaryDir& d) {
                EXPECT_TRUE(fileio::SaveWholeFile(d.filePath("plain").toStdString(), kOldFile));
                return d.filePath("plain/sub/report.xls").toStdString();
            },
            UINT64_MAX, { "导出文件错误!" }, { "plain" }, false },
    };
    Open(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir d;
        const std::string chosen = c.prepare(d);
        // The name the export actually writes, worked out the same way, so the old content can be
        // read before the export and compared after it.
        const std::string path = fileio::WithExtension(chosen, ".xls");
        // Read up to 1 MiB. If there is no file, `before` holds whatever the read returns for a
        // missing file, and the same call is compared afterwards.
        const auto before = fileio::ReadWholeFile(path, 1 << 20);
        // Whatever is there under the name written is replaced only after the question.
        std::vector<std::string> expected = c.messages;
        std::error_code ec;
        // The error_code overload is used because checking plain/sub/report.xls fails with an
        // error. In this form it returns false instead of throwing.
        if (fs::exists(path, ec)) {
            // Agrees to the replace question, whose text is put first among the expected messages.
            Services().AnswerMessageBox(IDOK);
            expected.insert(expected.begin(), "The file " + path + " exists. Replace it?");
        }
        FailingBuffer output(c.outputLimit);
        // Set for this export only and cleared right after, because `output` is destroyed at the
        // end of each pass.
        dlg.m_pExportOutput = &output;
        const size_t boxes = Services().Boxes().size();
        Export(chosen);
        dlg.m_pExportOutput = nullptr;

        std::vector<std::string> shown = BoxTexts();
        // Removes the boxes left over from earlier cases, keeping only those this export showed.
        shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(boxes));
        EXPECT_EQ(shown, expected);
        if (!c.messages.empty()) {
            // Each failure message is a plain OK box.
            EXPECT_EQ(Services().Boxes().back().type, MB_OK);
        }
        EXPECT_EQ(Tree(d), c.tree); // no temporary file left beside the target
        if (c.written) {
            const xlstest::ReadBack book = xlstest::ReadWithXlrd(path);
            ASSERT_TRUE(book.ok) << book.failure;
            EXPECT_EQ(book.cells, xlstest::ExpectedCells(ListRows()));
        } else {
            EXPECT_EQ(fileio::ReadWholeFile(path, 1 << 20), before); // byte for byte, or still no file
        }
    }
}

TEST_F(DataViewExportTest, CancelAndAnEmptyListWriteNothing)
{
    Open(true);
    Export(std::nullopt);
    // Cancel ends after the save dialog, writing nothing and showing nothing.
    EXPECT_EQ(Services().FileDialogs().size(), 1u);

    dlg.m_listReport.DeleteAllItems();
    Export(dir.filePath("empty.xls").toStdString());
    // With no items, the export returns before opening the save dialog. The queued answer
    // therefore stays pending, and the folder stays empty.
    EXPECT_EQ(Services().FileDialogs().size(), 1u); // an empty list asks nothing
    EXPECT_EQ(Services().PendingAnswers(), 1u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string> {});
    EXPECT_EQ(Tree(dir), std::vector<std::string> {});
}

} // namespace
