// The level grid's cells: loading them from the outputs and writing their
// changes back.

#include <algorithm>

#include "dialogs/LimiterDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "model/KTV_Data.h"

namespace grid = res::grid;

namespace
{
// Positions that UpdateGrid loads; 10 and 11 keep what the grid showed.
constexpr int kLoadedPositions = 10;
constexpr int kMaxLevel = 100;
// Positions 0..7 travel in level group A, 8..11 in group B.
constexpr int kFirstGroupB = 8;

int Shown(BYTE level)
{
    return std::min<int>(level, kMaxLevel);
}
} // namespace

void CLimiterDlg::UpdateGrid()
{
    if (m_pData == nullptr || GetSafeHwnd() == nullptr)
        return;
    for (int g = 0; g < grid::kOutputColumns; ++g) {
        const CKTV_OutData* out = m_pData->GetOutput(g);
        if (out == nullptr)
            continue;
        const CKTV_OutData::Levels levels = out->GetLevels();
        for (int p = 0; p < kLoadedPositions; ++p) {
            const int i = grid::CellIndex(g, p);
            const int v = Shown(levels[static_cast<std::size_t>(p)]);
            m_sliders[i].SetValue(v);
            m_spins[i].SetPos(v);
        }
    }
}

void CLimiterDlg::OnLevelChanged(UINT sliderId)
{
    if (sliderId < grid::kFirstSlider || sliderId >= grid::kFirstSlider + kCells || m_pData == nullptr)
        return;
    const int i = static_cast<int>(sliderId - grid::kFirstSlider);
    const int g = i / grid::kPositions, p = i % grid::kPositions;
    if (g >= grid::kOutputColumns)
        return;
    CKTV_OutData* out = m_pData->GetOutput(g);
    if (out == nullptr)
        return;
    CKTV_OutData::Levels levels = out->GetLevels();
    const int v = m_sliders[i].GetValue();
    BYTE& level = levels[static_cast<std::size_t>(p)];
    // A slider that still shows the byte (a larger byte shows as 100) keeps it.
    if (v != Shown(level))
        level = static_cast<BYTE>(v);
    if (p < kFirstGroupB)
        out->SetLevelsA(levels);
    else
        out->SetLevelsB(levels);
    m_spins[i].SetPos(v);
    if (m_pView != nullptr)
        m_pView->UpdateMixButtons();
}

void CLimiterDlg::OnCellCommand(UINT id)
{
    int i = -1;
    if (id >= grid::kFirstSpin && id < grid::kFirstSpin + kCells)
        i = static_cast<int>(id - grid::kFirstSpin);
    else if (id >= grid::kFirstBox && id < grid::kFirstBox + kCells)
        i = static_cast<int>(id - grid::kFirstBox);
    if (i < 0 || i / grid::kPositions >= grid::kOutputColumns)
        return;
    const int v = m_spins[i].GetPos();
    if (v == m_sliders[i].GetValue())
        return; // nothing changed (an untouched or refused text)
    m_sliders[i].SetPos(v);
    OnLevelChanged(grid::kFirstSlider + static_cast<UINT>(i));
}
