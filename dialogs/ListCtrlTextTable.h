#pragma once
// A report-style list control read as a table of texts for the spreadsheet
// export: its column headings in order, its rows, every cell exactly as the
// list holds it.

#include "platform/ui/ListCtrl.h"
#include "platform/xls/SheetExport.h"

class ListCtrlTextTable : public xls::ITextTable
{
public:
    explicit ListCtrlTextTable(const CListCtrl& list)
        : m_list(list)
    {
    }
    std::optional<std::string> ColumnHeading(int col) const override;
    int RowCount() const override;
    std::string CellText(int row, int col) const override;

private:
    const CListCtrl& m_list;
};
