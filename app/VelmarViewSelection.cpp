// The edited output: its selection on the surface's marks and the graph, and
// the speaker map from role codes to places.

#include "app/AppGlobals.h"
#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "image/DeviceImage.h"

namespace
{

// The speaker map: the place of each role code 1..24.
struct Place {
    int button;
    int spin;
};
constexpr Place kRolePlaces[25] = {
    { 0, 0 }, // 0: no role
    { 2700, 2610 }, { 2702, 2611 }, { 2704, 2612 }, { 2700, 2610 }, { 2704, 2612 }, { 2704, 2612 }, // 1..6 front left
    { 2701, 2613 }, { 2703, 2614 }, { 2705, 2615 }, { 2701, 2613 }, { 2705, 2615 }, { 2705, 2615 }, // 7..12 front right
    { 2706, 2616 }, { 2708, 2618 }, { 2708, 2618 }, // 13..15 rear left
    { 2709, 2619 }, { 2711, 2621 }, { 2711, 2621 }, // 16..18 rear right
    { 2717, 2627 }, { 2715, 2625 }, { 2716, 2626 }, // 19..21 centre
    { 2712, 2622 }, { 2714, 2624 }, { 2713, 2623 }, // 22..24 subwoofers
};

const Place& PlaceOf(int code)
{
    const auto byte = static_cast<BYTE>(code);
    return byte < std::size(kRolePlaces) ? kRolePlaces[byte] : kRolePlaces[0];
}

// The first active joint pair holding output n, or null.
const JointPair* PairOf(int n)
{
    for (const JointPair& pair : g_JointPairs)
        if (pair.active && (pair.a == n || pair.b == n))
            return &pair;
    return nullptr;
}

} // namespace

int CVelmarView::RoleToDelaySpin(int code)
{
    return PlaceOf(code).spin;
}

int CVelmarView::RoleToChButton(int code)
{
    return PlaceOf(code).button;
}

void CVelmarView::SelectOutput(int n)
{
    if (g_nViewMode == 1 || g_nViewMode == 2)
        ShowOutput(n);
}

void CVelmarView::ShowOutput(int n)
{
    // Only the ten outputs of the model (the hidden eleventh and twelfth select buttons select nothing).
    if (n < 0 || n >= static_cast<int>(image::kOutputCount))
        return;
    const auto selectButton = [this](int output) -> CXPButton* {
        return output >= 0 && output < static_cast<int>(std::size(m_btnSelect)) ? &m_btnSelect[output] : nullptr;
    };
    const bool linkAll = m_btnLinkAll.GetCheck() != FALSE;
    const bool joint = m_btnJointTuning.GetCheck() != FALSE;
    // 1.
    for (CBtnPng& place : m_btnPlace)
        place.SetCheck(FALSE);
    // 2. The previous output's marks.
    const int p = m_nCurOut;
    if (p >= 0 && p < static_cast<int>(std::size(m_btnCurve))) {
        const bool overlay = p < static_cast<int>(g_bShowOutputCurve.size()) && g_bShowOutputCurve[p] != 0;
        m_btnCurve[p].SetCheck(overlay ? TRUE : FALSE);
    }
    if (!linkAll)
        if (CXPButton* previous = selectButton(p))
            previous->SetCheck(FALSE);
    if (joint)
        if (const JointPair* pair = PairOf(p))
            for (const int output : { pair->a, pair->b })
                if (CXPButton* button = selectButton(output))
                    button->SetCheck(FALSE);
    // 3.
    m_nCurOut = n;
    // 4.
    if (const int place = RoleToChButton(g_SystemBlock[image::sys::kRoles + n]); place != 0)
        m_btnPlace[place - 2700].SetCheck(TRUE);
    // 5.
    m_btnCurve[n].SetCheck(TRUE);
    // 6.
    if (!linkAll)
        m_btnSelect[n].SetCheck(TRUE);
    if (joint)
        if (const JointPair* pair = PairOf(n))
            if (CXPButton* partner = selectButton(pair->a == n ? pair->b : pair->a))
                partner->SetCheck(TRUE);
    // 7. The equaliser panel and the crossover panel follow with their parts of the surface.
    g_nPanelKind = 3;
    g_nCurChannel = n;
    m_graph.ShowOutputChannel(n);
    m_graph.SetMode(4);
    RefreshCrossoverPanel();
    ShowPanelOutput();
}
