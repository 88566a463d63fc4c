#pragma once
// One worksheet of text cells, the content of a workbook file.

#include <string>
#include <vector>

namespace xls
{

struct Worksheet {
    // UTF-8; 1 to 31 characters, none of : \ / ? * [ ] and no apostrophe at
    // either end.
    std::string name;
    // Rows from the top, cells from the left, UTF-8 texts of at most 32767
    // UTF-16 units; an empty text is an empty cell. At most 65536 rows of at
    // most 256 cells.
    std::vector<std::vector<std::string>> rows;
};

} // namespace xls
