#pragma once
// Reads an .xls file back with xlrd, a reader that shares no code with the writer.

#include <string>
#include <vector>

namespace xlstest
{

// xlrd's cell types.
enum CellType { kEmpty = 0, kText = 1, kBlank = 6 };

struct Cell {
    int type = kEmpty;
    std::string text;
    bool operator==(const Cell&) const = default;
};

struct ReadBack {
    bool ok = false; // the reader ran and printed its result
    std::string failure; // why not
    std::string signature; // the first eight bytes, in hex
    long long workbookStreamSize = -1;
    std::vector<std::string> sheets;
    int nrows = 0;
    int ncols = 0;
    std::vector<std::vector<Cell>> cells;
    std::vector<std::string> warnings; // xlrd's warnings and notes of faults
};

ReadBack ReadWithXlrd(const std::string& path);

// What a reader shows of the rows written: texts, empty texts as blank cells,
// and short rows filled up with empty cells.
std::vector<std::vector<Cell>> ExpectedCells(const std::vector<std::vector<std::string>>& rows);

} // namespace xlstest
