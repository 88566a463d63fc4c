#pragma once
// The fixed texts of the parameter report in both languages: the 172 row
// labels (five rows for each of the 31 bands, then the filters and the
// output's settings, blank rows empty) and the seven column headings.

#include <array>
#include <string>

namespace report
{

constexpr int kRows = 172;
constexpr int kColumns = 7; // the labels, then outputs 0 to 5
constexpr int kBands = 31;
constexpr int kOutputs = 6;

// Rows after the bands.
constexpr int kRowHighPass = 155, kRowLowPass = 159, kRowPolarity = 163, kRowDelay = 164, kRowGain = 165,
              kRowMute = 166, kRowThreshold = 168, kRowAttack = 169, kRowRelease = 170;

std::array<std::string, kRows> RowLabels(bool chinese);
std::array<std::string, kColumns> ColumnHeadings(bool chinese);

struct DialogTexts {
    std::string caption, print, exportExcel;
};
DialogTexts Texts(bool chinese);

} // namespace report
