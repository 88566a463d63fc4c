#pragma once
// Exporting a table of texts (a report list's headings and cells) to an
// ".xls" file, without windows: the caller asks for the file name and shows
// the message that the outcome calls for.

#include <functional>
#include <optional>
#include <string>

#include "platform/xls/CompoundDocument.h"
#include "platform/xls/Worksheet.h"

namespace xls
{

// What an export reads: a list's column headings and cell texts.
class ITextTable
{
public:
    virtual ~ITextTable() = default;
    // The heading of column col, or nullopt past the last column.
    virtual std::optional<std::string> ColumnHeading(int col) const = 0;
    virtual int RowCount() const = 0;
    // The text of a cell, exactly as the table holds it.
    virtual std::string CellText(int row, int col) const = 0;
};

// A sheet whose first row holds the headings, read from column 0 for as long
// as the table has one, and whose next rows hold the table's rows, one cell per
// heading.
Worksheet SheetFromTable(const ITextTable& table, const std::string& sheetName);

// Creates the folders along path ("/"-separated; a failure, such as a folder
// that already exists, is ignored); unless isFile, path itself as well. True
// when path exists afterwards, as a file or a folder.
bool EnsureFolders(const std::string& path, bool isFile);

enum class ExportOutcome {
    NothingToExport, // the table has no rows: nothing asked, nothing written
    Cancelled, // no file name was chosen
    Written,
    WriteFailed, // the file could not be written; an old file stays as it was
    ReplaceFailed, // the complete file could not replace the old one, which stays
};

// Exports table as one sheet: asks askFileName for the path (nullopt cancels),
// creates its folders, then writes the file. output is SaveXlsFile's.
ExportOutcome ExportTable(const ITextTable& table, const std::string& sheetName,
    const std::function<std::optional<std::string>()>& askFileName, OutputBuffer* output = nullptr);

// The message to show for an outcome (the same in every language), or nullptr
// when nothing is shown.
const char* ExportMessage(ExportOutcome outcome);

} // namespace xls
