/*
 * Reads a list control's headings, row count and cell texts on demand for the spreadsheet export.
 */
#include "dialogs/ListCtrlTextTable.h"

std::optional<std::string> ListCtrlTextTable::ColumnHeading(int col) const
{
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    // This gives nullopt when the list has no column at col.
    if (!m_list.GetColumn(col, &column))
        return std::nullopt;
    return column.text;
}

int ListCtrlTextTable::RowCount() const
{
    return m_list.GetItemCount();
}

std::string ListCtrlTextTable::CellText(int row, int col) const
{
    return m_list.GetItemText(row, col);
}
