/*
 * Writes tables and worksheets as .xls files and reads them back with xlrd through `ReadWithXlrd`.
 * Each result is compared with `ExpectedCells`, which gives what a reader should show of the rows
 * written. One test also rebuilds the workbook stream in memory and walks its records with
 * `Records`. That walk checks that each entry of the string-table index points at the right string
 * and at the start of a string-table record. Other tests cover the two report languages, the
 * container, surrogate pairs at a record boundary, and the format's size and name limits.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ListTable.h"
#include "XlsReadBack.h"
#include "platform/core/ByteOrder.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/XlsFile.h"

namespace
{

using xlstest::ExpectedCells;
using xlstest::ListTable;
using xlstest::ReadWithXlrd;

// Exports list to a fresh file and reads it back.
xlstest::ReadBack ExportAndRead(const ListTable& list, const QTemporaryDir& dir)
{
    const std::string path = dir.filePath("out.xls").toStdString();
    // Failing here only records the failure; the read-back still runs and reports its own error if
    // no file was written.
    EXPECT_EQ(xls::ExportTable(list, "CHS", [&] { return path; }), xls::ExportOutcome::Written);
    return ReadWithXlrd(path);
}

TEST(XlsFile, ReportsReadBackCellForCellInBothLanguages)
{
    for (const bool chinese : { false, true }) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        QTemporaryDir dir;
        const ListTable list = xlstest::ReportList(chinese);
        const xlstest::ReadBack book = ExportAndRead(list, dir);
        ASSERT_TRUE(book.ok) << book.failure;
        EXPECT_EQ(book.sheets, std::vector<std::string> { "CHS" });
        // 173 rows: the 172 rows of `ReportList` plus its heading row.
        EXPECT_EQ(book.nrows, 173);
        EXPECT_EQ(book.ncols, 7);
        EXPECT_EQ(book.cells, ExpectedCells(list.SheetRows()));
        // Row 171 of the report has only empty texts, so all seven cells read back as blank with
        // no text.
        EXPECT_EQ(book.cells.back(), std::vector<xlstest::Cell>(7, { xlstest::kBlank, "" }));
        EXPECT_EQ(book.warnings, std::vector<std::string> {});
    }
}

TEST(XlsFile, ContainerIsACompoundDocumentWithAPaddedWorkbookStream)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("small.xls").toStdString();
    // A one-row, one-cell sheet, so any size reached comes from the writer rather than from the
    // data.
    ASSERT_EQ(xls::SaveXlsFile(path, { "CHS", { { "x" } } }), xls::XlsSaveResult::Ok);
    const xlstest::ReadBack book = ReadWithXlrd(path);
    ASSERT_TRUE(book.ok) << book.failure;
    EXPECT_EQ(book.signature, "d0cf11e0a1b11ae1");
    // Even this one-cell book has a workbook stream of at least 4096 bytes.
    EXPECT_GE(book.workbookStreamSize, 4096);
    EXPECT_EQ(book.cells, ExpectedCells({ { "x" } }));
    EXPECT_EQ(book.warnings, std::vector<std::string> {});
}

struct BiffRecord {
    std::uint16_t type;
    // Points at the 4-byte header, which holds the type and the payload size; the payload starts 4
    // bytes later.
    std::size_t pos; // of the record's header in the stream
    std::span<const BYTE> payload;
};

std::vector<BiffRecord> Records(std::span<const BYTE> stream)
{
    std::vector<BiffRecord> records;
    std::size_t pos = 0;
    // Each record's header holds a 16-bit type followed by a 16-bit payload size.
    while (auto type = bytes::ReadU16(stream, pos)) {
        const auto size = bytes::ReadU16(stream, pos + 2);
        // The walk stops at a missing size, at type 0, or at a payload that would run past the
        // stream's end. Zero bytes after the last record therefore end it quietly.
        if (!size || *type == 0 || stream.size() - pos - 4 < *size)
            break;
        records.push_back({ *type, pos, stream.subspan(pos + 4, *size) });
        // Skips the 4-byte header plus the payload. A record with an 8-byte payload at position
        // 100 leads to the next header at 112.
        pos += 4u + *size;
    }
    return records;
}

TEST(XlsFile, AwkwardTextsReadBackEqual)
{
    ListTable list;
    list.headings = { "Text", "Note" };
    list.rows = {
        { "It's", "single quote" },
        { "say \"hi\"", "double quotes" },
        { "a,b", "comma" },
        { "a;b", "semicolon" },
        { "=1+1", "stays text" },
        { "  padded  ", "spaces at both ends" },
        { "参数值显示", "Chinese" },
        { std::string(255, 'x'), "255 characters" },
        { std::string(1000, 'y'), "1000 characters" },
        { "", "empty" },
    };
    // Distinct long strings that run the string table over several records.
    for (int i = 0; i < 40; ++i) {
        std::string s;
        while (s.size() < 1000)
            s += "段" + std::to_string(i) + "-" + std::to_string(s.size()) + ";";
        list.rows.push_back({ s, std::to_string(i) });
    }

    QTemporaryDir dir;
    const xlstest::ReadBack book = ExportAndRead(list, dir);
    ASSERT_TRUE(book.ok) << book.failure;
    EXPECT_EQ(book.cells, ExpectedCells(list.SheetRows()));
    EXPECT_EQ(book.warnings, std::vector<std::string> {});

    // The layout behind it: several CONTINUE records, and an index whose
    // entries each point at a string's length and option byte.
    const auto stream = xls::BuildWorkbookStream(xls::SheetFromTable(list, "CHS"));
    ASSERT_TRUE(stream);
    const std::vector<BiffRecord> records = Records(*stream);
    std::vector<std::size_t> sstRecordStarts;
    const BiffRecord* extSst = nullptr;
    for (const BiffRecord& r : records) {
        // Gathers the header positions of the string-table record and the records continuing it;
        // each index entry must point into one of these.
        if (r.type == 0x00FC || r.type == 0x003C)
            sstRecordStarts.push_back(r.pos);
        if (r.type == 0x00FF)
            extSst = &r;
    }
    // The string table has to span at least four records.
    EXPECT_GE(sstRecordStarts.size(), 4u);
    ASSERT_NE(extSst, nullptr);
    // The index payload starts with the number of strings covered by each of its entries.
    const std::size_t perBucket = *bytes::ReadU16(extSst->payload, 0);
    // Unique strings in order of first use; "" is no string.
    std::vector<std::string> unique;
    // Order of first use is row by row, left to right, starting with the headings.
    for (const auto& row : list.SheetRows())
        for (const auto& text : row)
            if (!text.empty() && std::find(unique.begin(), unique.end(), text) == unique.end())
                unique.push_back(text);
    // The payload after the first 2 bytes holds one 8-byte entry per group. Ceiling division gives
    // the expected group count; 50 strings at 8 per group would give 7.
    const std::size_t buckets = (extSst->payload.size() - 2) / 8;
    EXPECT_EQ(buckets, (unique.size() + perBucket - 1) / perBucket);
    for (std::size_t b = 0; b < buckets; ++b) {
        // The entry's first two 16-bit values form the absolute stream position, low half first.
        const std::size_t at = *bytes::ReadU16(extSst->payload, 2 + 8 * b)
            | std::size_t { *bytes::ReadU16(extSst->payload, 4 + 8 * b) } << 16;
        // The offset of that position from the start of its record's header, so `at - inRecord`
        // must land on a string-table record start.
        const std::size_t inRecord = *bytes::ReadU16(extSst->payload, 6 + 8 * b);
        const QString text = QString::fromStdString(unique[b * perBucket]);
        // `QString::size` counts UTF-16 units, which is how the string's length field counts the
        // first string of each group.
        EXPECT_EQ(bytes::ReadU16(*stream, at), text.size()) << "bucket " << b;
        EXPECT_EQ((*stream)[at + 2], 0x01) << "bucket " << b;
        EXPECT_NE(std::find(sstRecordStarts.begin(), sstRecordStarts.end(), at - inRecord), sstRecordStarts.end())
            << "bucket " << b;
    }
}

// Writes one cell holding "a" followed by 5000 characters from outside the basic plane, then reads
// it back whole. The cell's text is 10001 UTF-16 units long.
TEST(XlsFile, ASurrogatePairIsNeverCutAtARecordBoundary)
{
    // After the table's counts and this string's header, the first record has
    // room for 4106 UTF-16 units: one letter and half a pair too many.
    std::string text = "a";
    for (int i = 0; i < 5000; ++i)
        text += "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair in UTF-16
    QTemporaryDir dir;
    const std::string path = dir.filePath("pairs.xls").toStdString();
    ASSERT_EQ(xls::SaveXlsFile(path, { "S", { { text } } }), xls::XlsSaveResult::Ok);
    const xlstest::ReadBack book = ReadWithXlrd(path);
    ASSERT_TRUE(book.ok) << book.failure;
    EXPECT_EQ(book.cells, ExpectedCells({ { text } }));
}

// The three Ok cases must read back exactly; every other case must fail and must leave no file at
// the path.
TEST(XlsFile, LimitsOfTheFormat)
{
    struct Case {
        const char* name;
        xls::Worksheet sheet;
        xls::XlsSaveResult result;
    };
    // A heading row of 256 one-letter cells, the widest row the "largest" case accepts.
    const std::vector<std::string> columns256(256, "c");
    const Case cases[] = {
        { "largest", { std::string(31, 'n'), { columns256, { std::string(32767, 't') } } }, xls::XlsSaveResult::Ok },
        { "Chinese name", { "参数值", { { "v" } } }, xls::XlsSaveResult::Ok },
        { "no rows", { "S", {} }, xls::XlsSaveResult::Ok },
        { "empty name", { "", { { "v" } } }, xls::XlsSaveResult::WriteFailed },
        { "long name", { std::string(32, 'n'), { { "v" } } }, xls::XlsSaveResult::WriteFailed },
        { "colon in name", { "a:b", { { "v" } } }, xls::XlsSaveResult::WriteFailed },
        { "bracket in name", { "a[1]", { { "v" } } }, xls::XlsSaveResult::WriteFailed },
        { "apostrophe first", { "'a", { { "v" } } }, xls::XlsSaveResult::WriteFailed },
        { "257 columns", { "S", { std::vector<std::string>(257, "c") } }, xls::XlsSaveResult::WriteFailed },
        { "long text", { "S", { { std::string(32768, 't') } } }, xls::XlsSaveResult::WriteFailed },
        { "65537 rows", { "S", std::vector<std::vector<std::string>>(65537) }, xls::XlsSaveResult::WriteFailed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = dir.filePath("limits.xls").toStdString();
        std::string error;
        // On a mismatch the writer's error text is shown with the failure.
        ASSERT_EQ(xls::SaveXlsFile(path, c.sheet, &error), c.result) << error;
        if (c.result != xls::XlsSaveResult::Ok) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
            continue;
        }
        const xlstest::ReadBack book = ReadWithXlrd(path);
        ASSERT_TRUE(book.ok) << book.failure;
        EXPECT_EQ(book.sheets, std::vector<std::string> { c.sheet.name });
        // In "largest" the second row has one cell, so `ExpectedCells` pads it to 256 columns with
        // empty cells. In "no rows" both sides are empty.
        EXPECT_EQ(book.cells, ExpectedCells(c.sheet.rows));
        EXPECT_EQ(book.warnings, std::vector<std::string> {});
    }
}

} // namespace
