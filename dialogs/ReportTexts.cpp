/*
 * Builds the report's fixed texts in the chosen language. Row labels come from a per-band loop
 * plus a table for the filter, output and limiter rows. Column headings and the dialog's caption
 * and button texts are literal pairs.
 */
#include "dialogs/ReportTexts.h"

namespace report
{

std::array<std::string, kRows> RowLabels(bool chinese)
{
    std::array<std::string, kRows> rows;
    // Band n fills rows 5n-5 to 5n-2 and leaves its fifth row empty. For example, band 2 gets rows
    // 5 to 8 and row 9 stays blank. Band 31 ends at row 153, so row 154 is blank before the
    // high-pass rows.
    for (int n = 1; n <= kBands; ++n) {
        const std::string band = std::to_string(n);
        const auto first = static_cast<size_t>(5 * n - 5);
        if (chinese) {
            rows[first] = "均衡" + band + "类型";
            rows[first + 1] = "均衡" + band + "增益";
            rows[first + 2] = "均衡" + band + "频率";
            rows[first + 3] = "均衡" + band + "Q值";
        } else {
            rows[first] = "EQ" + band + " Type";
            rows[first + 1] = "EQ" + band + " Gain";
            rows[first + 2] = "EQ" + band + " Freq";
            rows[first + 3] = "EQ" + band + " Q";
        }
    }
    struct Label {
        int row;
        const char* english;
        const char* chinese;
    };
    static constexpr Label kLabels[] = {
        { 155, "HPF_Type", "低切类型" },
        { 156, "HPF_Freq", "低切频率" },
        { 157, "HPF_Oct", "低切斜率" },
        { 159, "LPF_Type", "高切类型" },
        { 160, "LPF_Freq", "高切频率" },
        { 161, "LPF_Oct", "高切斜率" },
        { 163, "POL", "相  位" },
        { 164, "Delay", "延  时" },
        { 165, "Gain", "增益" },
        { 166, "Mute", "静  音" },
        { 168, "Threshold", "限幅电平" },
        { 169, "Attach", "响应时间" },
        { 170, "Release", "释放时间" },
    };
    // The table writes by row index. Rows absent from it (158, 162, 167, 171) keep their empty
    // strings.
    for (const Label& l : kLabels)
        rows[static_cast<size_t>(l.row)] = chinese ? l.chinese : l.english;
    return rows;
}

std::array<std::string, kColumns> ColumnHeadings(bool chinese)
{
    if (chinese)
        return { "参数", "前左", "前右", "后左", "后右", "中置", "超低" };
    return { "Args", "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub" };
}

DialogTexts Texts(bool chinese)
{
    if (chinese)
        return { "参数值显示", "打印", "导出Excel" };
    return { "Report", "Print", "Export Excel" };
}

} // namespace report
