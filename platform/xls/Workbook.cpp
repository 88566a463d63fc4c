#include "platform/xls/Workbook.h"

#include <QString>
#include <algorithm>
#include <cstdint>

#include "platform/xls/BiffWriter.h"
#include "platform/xls/SharedStrings.h"

namespace xls
{
namespace
{

enum RecordType : std::uint16_t {
    kEof = 0x000A,
    kFont = 0x0031,
    kWindow1 = 0x003D,
    kCodepage = 0x0042,
    kBoundsheet = 0x0085,
    kXf = 0x00E0,
    kLabelSst = 0x00FD,
    kDimensions = 0x0200,
    kBlank = 0x0201,
    kWindow2 = 0x023E,
    kStyle = 0x0293,
    kBof = 0x0809,
};

constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
constexpr std::uint16_t kCellXf = 15; // the one cell format, after the 15 style formats
constexpr std::size_t kMaxRows = 65536;
constexpr std::size_t kMaxColumns = 256;
constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxCellText = 32767;

std::u16string ToUtf16(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

bool CheckSheetName(const std::u16string& name, std::string* error)
{
    if (name.empty() || name.size() > kMaxSheetName)
        return Fail(error, "a sheet name has 1 to 31 characters");
    if (name.find_first_of(u":\\/?*[]") != std::u16string::npos)
        return Fail(error, "a sheet name holds none of : \\ / ? * [ ]");
    if (name.front() == u'\'' || name.back() == u'\'')
        return Fail(error, "a sheet name neither starts nor ends with an apostrophe");
    return true;
}

void Bof(BiffWriter& out, std::uint16_t substream)
{
    RecordPayload p;
    p.U16(0x0600).U16(substream).U16(0x0DBB).U16(0x07CC).U32(0).U32(0x06);
    out.Record(kBof, p);
}

void Eof(BiffWriter& out)
{
    out.Record(kEof, RecordPayload());
}

void Fonts(BiffWriter& out)
{
    // Font 4 is never written: format records skip that index.
    for (int i = 0; i < 4; ++i) {
        RecordPayload p;
        p.U16(200) // height in twips: 10 points
            .U16(0) // no attributes
            .U16(0x7FFF) // window text colour
            .U16(400) // normal weight
            .U16(0) // no super- or subscript
            .U8(0) // no underline
            .U8(0) // family
            .U8(0) // character set
            .U8(0)
            .ShortUnicode(u"Arial");
        out.Record(kFont, p);
    }
}

void Xf(BiffWriter& out, std::uint16_t font, std::uint16_t typeAndParent, std::uint8_t usedAttributes)
{
    RecordPayload p;
    p.U16(font)
        .U16(0) // number format: General
        .U16(typeAndParent)
        .U8(0x20) // aligned to the bottom
        .U8(0) // no rotation
        .U8(0) // no indent
        .U8(usedAttributes)
        .U32(0) // no borders
        .U32(0)
        .U16(0x20C0); // pattern colours: system foreground and background
    out.Record(kXf, p);
}

void Formats(BiffWriter& out)
{
    // Style formats: "Normal", then the outline level styles.
    constexpr std::uint16_t kStyleXf = 0xFFF5; // locked, style, no parent
    Xf(out, 0, kStyleXf, 0x00);
    for (std::uint16_t i = 1; i < 15; ++i) {
        const std::uint16_t font = i <= 2 ? 1 : i <= 4 ? 2 : 0;
        Xf(out, font, kStyleXf, 0xF4);
    }
    Xf(out, 0, 0x0001, 0x00); // the cell format: locked, parent "Normal"

    RecordPayload normal;
    normal.U16(0x8000).U8(0).U8(0xFF); // built-in style "Normal" on format 0
    out.Record(kStyle, normal);
}

void Window1(BiffWriter& out)
{
    RecordPayload p;
    p.U16(0)
        .U16(0)
        .U16(0x4000)
        .U16(0x2000) // position and size
        .U16(0x0038) // scroll bars and sheet tabs shown
        .U16(0) // active sheet
        .U16(0) // first tab shown
        .U16(1) // selected sheets
        .U16(0x0258); // tab bar width ratio
    out.Record(kWindow1, p);
}

void Window2(BiffWriter& out)
{
    RecordPayload p;
    p.U16(0x06B6) // grid, headers, zeros, outline shown; selected, active
        .U16(0) // top row
        .U16(0) // left column
        .U16(0x40) // grid line colour: default
        .U16(0)
        .U16(0) // page break preview zoom: default
        .U16(0) // normal view zoom: default
        .U32(0);
    out.Record(kWindow2, p);
}

} // namespace

std::optional<std::vector<BYTE>> BuildWorkbookStream(const Worksheet& sheet, std::string* error)
{
    const std::u16string name = ToUtf16(sheet.name);
    if (!CheckSheetName(name, error))
        return std::nullopt;
    if (sheet.rows.size() > kMaxRows) {
        Fail(error, "a sheet holds at most 65536 rows");
        return std::nullopt;
    }

    // Cells as shared string indices; nullopt for an empty cell.
    SharedStrings strings;
    std::vector<std::vector<std::optional<std::uint32_t>>> cells(sheet.rows.size());
    std::size_t usedRows = 0;
    std::size_t usedColumns = 0;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        if (row.size() > kMaxColumns) {
            Fail(error, "a sheet holds at most 256 columns");
            return std::nullopt;
        }
        for (const std::string& text : row) {
            if (text.empty()) {
                cells[r].push_back(std::nullopt);
                continue;
            }
            const std::u16string utf16 = ToUtf16(text);
            if (utf16.size() > kMaxCellText) {
                Fail(error, "a cell holds at most 32767 characters");
                return std::nullopt;
            }
            cells[r].push_back(strings.Add(utf16));
        }
        if (!row.empty())
            usedRows = r + 1;
        usedColumns = std::max(usedColumns, row.size());
    }

    BiffWriter out;
    Bof(out, kGlobalsSubstream);
    RecordPayload codepage;
    codepage.U16(1200); // UTF-16
    out.Record(kCodepage, codepage);
    Window1(out);
    Fonts(out);
    Formats(out);
    const std::size_t sheetPosAt = out.Size() + 4;
    RecordPayload boundsheet;
    boundsheet
        .U32(0) // the sheet's BOF position, filled in below
        .U8(0) // visible
        .U8(0) // worksheet
        .ShortUnicode(name);
    out.Record(kBoundsheet, boundsheet);
    strings.Write(out);
    Eof(out);

    if (out.Size() > UINT32_MAX) {
        Fail(error, "the workbook is too large");
        return std::nullopt;
    }
    out.PatchU32(sheetPosAt, static_cast<std::uint32_t>(out.Size()));
    Bof(out, kWorksheetSubstream);
    RecordPayload dimensions;
    dimensions.U32(0)
        .U32(static_cast<std::uint32_t>(usedRows))
        .U16(0)
        .U16(static_cast<std::uint16_t>(usedColumns))
        .U16(0);
    out.Record(kDimensions, dimensions);
    Window2(out);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            RecordPayload cell;
            cell.U16(static_cast<std::uint16_t>(r)).U16(static_cast<std::uint16_t>(c)).U16(kCellXf);
            if (cells[r][c]) {
                cell.U32(*cells[r][c]);
                out.Record(kLabelSst, cell);
            } else {
                out.Record(kBlank, cell);
            }
        }
    }
    Eof(out);
    out.PadTo(kMinWorkbookStreamSize);
    return out.Stream();
}

} // namespace xls
