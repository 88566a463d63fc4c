// The output select buttons, the speaker places' CH buttons, the curve
// overlay toggles and the hidden mix toggle grid.

#include <initializer_list>

#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "res/ResourceIds.h"

namespace
{
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
constexpr int kMixColumns = 12;
constexpr int kLevelsBFirstColumn = 8;
constexpr BYTE kMixOn = 100;

// What CH button 2700 + k looks for: the first role of its place; 0 for a
// button without a place.
constexpr int kChButtonRoles[18] = { 1, 7, 2, 8, 3, 9, 13, 0, 14, 16, 0, 17, 22, 24, 23, 20, 21, 19 };
// CH8 (2707) has no place and selects this output directly.
constexpr int kChButtonWithoutPlace = 7;
constexpr int kChButtonWithoutPlaceOutput = 5;

// The places that serve several roles, by their first role.
struct Family {
    int first;
    std::initializer_list<int> roles;
};
const Family kFamilies[] = {
    { 1, { 1, 4 } },
    { 3, { 3, 5, 6 } },
    { 7, { 7, 10 } },
    { 9, { 9, 11, 12 } },
    { 14, { 14, 15 } },
    { 17, { 17, 18 } },
};

int RoleOf(int output)
{
    return g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(output)];
}
} // namespace

std::vector<MessageEntry> CVelmarView::RoleMessages()
{
    return {
        MapCommandRange(6703, 6714, &CVelmarView::OnOutputButton),
        MapCommandRange(2103, 2114, &CVelmarView::ToggleCurve),
        MapCommandRange(2700, 2717, &CVelmarView::OnChButton),
        MapCommandRange(3400, 3411, &CVelmarView::OnRoleButton),
        MapCommandRange(ID_ROLE_NONE, ID_ROLE_LAST, &CVelmarView::OnRoleCommand),
        MapCommandRange(7001, 7144, &CVelmarView::OnMixGridToggle),
    };
}

void CVelmarView::OnOutputButton(int n)
{
    if (n < 0 || n >= kOutputs)
        return;
    // Output 1 is selected again even when it is already the current output; any other output is
    // selected only when it changes.
    if (n != m_nCurOut || n == 1)
        SelectOutput(n);
}

void CVelmarView::ToggleCurve(int n)
{
    // The current output's curve toggle does nothing here, because ShowOutput keeps that output's
    // curve checked.
    if (n < 0 || n >= kOutputs || n == m_nCurOut)
        return;
    int& shown = g_bShowOutputCurve[static_cast<std::size_t>(n)];
    shown = shown ? 0 : 1;
    m_btnCurve[n].SetCheck(shown ? TRUE : FALSE);
    m_graph.Redraw(-1);
}

void CVelmarView::OnChButton(int k)
{
    // This check comes before the range test because CH8's entry in kChButtonRoles is 0, which
    // would otherwise reject it.
    if (k == kChButtonWithoutPlace) {
        SelectOutput(kChButtonWithoutPlaceOutput);
        return;
    }
    if (k < 0 || k >= static_cast<int>(std::size(kChButtonRoles)) || kChButtonRoles[k] == 0)
        return;
    if (const int output = FindOutputForRole(kChButtonRoles[k]); output != kNoOutput)
        SelectOutput(output);
}

int CVelmarView::FindOutputForRole(int role) const
{
    // A family role searches outputs from 0 upward and takes the first output holding any member
    // role: with role 3 on output 5 and role 6 on output 2, CH button 4 selects output 2.
    for (const Family& family : kFamilies) {
        if (family.first != role)
            continue;
        for (int i = 0; i < kOutputs; ++i)
            for (const int member : family.roles)
                if (RoleOf(i) == member)
                    return i;
        return kNoOutput;
    }
    // A role outside every family is searched from the last output down, so when outputs 2 and 4
    // both hold role 2, output 4 is selected.
    for (int i = kOutputs - 1; i >= 0; --i)
        if (RoleOf(i) == role)
            return i;
    return kNoOutput;
}

void CVelmarView::OnMixGridToggle(int index)
{
    // The grid index splits into row and column, twelve cells to a row: index 26 is output 2,
    // column 2.
    const int row = index / kMixColumns;
    const int column = index % kMixColumns;
    // A row past the last output rejects indices beyond the grid.
    if (index < 0 || row >= kOutputs || m_pData == nullptr)
        return;
    CKTV_OutData* output = m_pData->GetOutput(row);
    if (output == nullptr)
        return;
    CKTV_OutData::Levels levels = output->GetLevels();
    CXPButton& button = m_btnMix[index];
    // The new state comes from the button's check, not from the stored level byte; a cell turned
    // on writes kMixOn.
    const bool on = !button.GetCheck();
    button.SetCheck(on ? TRUE : FALSE);
    levels[static_cast<std::size_t>(column)] = on ? kMixOn : 0;
    // Columns 0 to 7 are stored through SetLevelsA and columns 8 and up through SetLevelsB, each
    // with the whole levels array.
    if (column < kLevelsBFirstColumn)
        output->SetLevelsA(levels);
    else
        output->SetLevelsB(levels);
    RefreshLevelGrid();
}
