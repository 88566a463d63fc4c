#pragma once
// A list of headings and rows standing in for a report list.

#include <string>
#include <vector>

#include "platform/xls/SheetExport.h"

namespace xlstest
{

struct ListTable : xls::ITextTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;

    std::optional<std::string> ColumnHeading(int col) const override
    {
        if (col < 0 || col >= static_cast<int>(headings.size()))
            return std::nullopt;
        return headings[static_cast<std::size_t>(col)];
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    std::string CellText(int row, int col) const override
    {
        return rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
    }
    // The sheet an export of this list holds: headings, then the rows.
    std::vector<std::vector<std::string>> SheetRows() const
    {
        std::vector<std::vector<std::string>> all { headings };
        all.insert(all.end(), rows.begin(), rows.end());
        return all;
    }
};

// A report of 172 rows by 7 columns, shaped like the parameter report: row
// labels, six outputs' values, blank separator rows and a blank last row.
inline ListTable ReportList(bool chinese)
{
    ListTable list;
    list.headings = chinese
        ? std::vector<std::string> { "参数", "前左", "前右", "后左", "后右", "中置", "超低" }
        : std::vector<std::string> { "Args", "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub" };
    const char* words[] = { "Type", "Gain", "Freq", "Q", "" };
    const char* wordsZh[] = { "类型", "增益", "频率", "Q值", "" };
    for (int r = 0; r < 172; ++r) {
        const int band = r / 5 + 1;
        const int kind = r % 5;
        std::vector<std::string> row(7);
        if (kind != 4 && r != 171) {
            row[0] = chinese ? "均衡" + std::to_string(band) + wordsZh[kind]
                             : "EQ" + std::to_string(band) + " " + words[kind];
            for (int c = 1; c < 7; ++c) {
                switch (kind) {
                case 0:
                    row[c] = chinese ? "峰值" : "Peak";
                    break;
                case 1:
                    row[c] = std::to_string(c - band % 7) + ".5dB";
                    break;
                case 2:
                    row[c] = std::to_string(20 * band + c) + "Hz";
                    break;
                default:
                    row[c] = "0." + std::to_string(10 + c);
                    break;
                }
            }
        }
        list.rows.push_back(std::move(row));
    }
    return list;
}

} // namespace xlstest
