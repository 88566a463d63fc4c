/*
 * Turns a text table into a one-sheet Worksheet and saves it as an .xls file, mapping each save
 * result to an export outcome and each outcome to a message. ExportTable checks that there are
 * rows, asks for the path, creates its folders, then builds the sheet with SheetFromTable and
 * hands it to SaveXlsFile.
 */
#include "platform/xls/SheetExport.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/xls/XlsFile.h"

namespace xls
{

Worksheet SheetFromTable(const ITextTable& table, const std::string& sheetName)
{
    Worksheet sheet;
    sheet.name = sheetName;
    std::vector<std::string> headings;
    // Headings are asked for at 0, 1, 2 and so on until the first nullopt. Their count fixes the
    // width of every row, so 3 headings and 2 table rows give a sheet of 3 rows of 3 cells.
    while (std::optional<std::string> heading = table.ColumnHeading(static_cast<int>(headings.size())))
        headings.push_back(std::move(*heading));
    const int columns = static_cast<int>(headings.size());
    sheet.rows.push_back(std::move(headings));
    for (int r = 0; r < table.RowCount(); ++r) {
        std::vector<std::string> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(table.CellText(r, c));
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

bool EnsureFolders(const std::string& path, bool isFile)
{
    // Starting at 1 skips a leading slash, so "/a/b/f" creates "/a" and "/a/b" and never the empty
    // path.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0777);
    }
    if (!isFile && !path.empty())
        ::mkdir(path.c_str(), 0777);
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

ExportOutcome ExportTable(const ITextTable& table, const std::string& sheetName,
    const std::function<std::optional<std::string>()>& askFileName, OutputBuffer* output)
{
    // This is checked before askFileName, so an empty table never shows a file prompt.
    if (table.RowCount() <= 0)
        return ExportOutcome::NothingToExport;
    const std::optional<std::string> path = askFileName();
    if (!path)
        return ExportOutcome::Cancelled;
    // An existing file stays until the new one is complete: SaveXlsFile replaces it.
    EnsureFolders(*path, true);
    // The result of EnsureFolders above is not used; only the save result decides the outcome.
    switch (SaveXlsFile(*path, SheetFromTable(table, sheetName), nullptr, output)) {
    case XlsSaveResult::Ok:
        return ExportOutcome::Written;
    case XlsSaveResult::WriteFailed:
        return ExportOutcome::WriteFailed;
    case XlsSaveResult::ReplaceFailed:
        return ExportOutcome::ReplaceFailed;
    }
    // Reached only for a value outside the listed enumerators.
    return ExportOutcome::WriteFailed;
}

const char* ExportMessage(ExportOutcome outcome)
{
    switch (outcome) {
    case ExportOutcome::WriteFailed:
        return "导出文件错误!";
    case ExportOutcome::ReplaceFailed:
        return "覆盖文件时出错!";
    case ExportOutcome::NothingToExport:
    case ExportOutcome::Cancelled:
    case ExportOutcome::Written:
        break;
    }
    // Every outcome that is not a failure shows nothing.
    return nullptr;
}

} // namespace xls
