// The level grid's hidden setup controls: bytes 0..2 of g_LimiterSystem.

#include <algorithm>
#include <mutex>

#include "dialogs/LimiterDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "protocol/DeviceFrame.h"

namespace grid = res::grid;

namespace
{
// The link's reply to a setup read writes these bytes on the worker, under the link lock.
BYTE SetupByte(int b)
{
    std::lock_guard lock(g_csLink);
    return g_LimiterSystem[static_cast<std::size_t>(b)];
}
} // namespace

void CLimiterDlg::LoadSetupControls()
{
    for (int b = 0; b < grid::kSetupBytes; ++b) {
        int lower = 0, upper = 0;
        m_setupSpins[b].GetRange(lower, upper);
        m_setupSpins[b].SetPos(std::clamp<int>(SetupByte(b), lower, upper));
    }
    // A byte the list has no entry for leaves it unselected.
    const int attack = SetupByte(2);
    if (attack < m_cbAttack.GetCount())
        m_cbAttack.SetCurSel(attack);
}

void CLimiterDlg::OnSetupByte(int b)
{
    const int v = m_setupSpins[b].GetPos();
    if (v == SetupByte(b))
        return;
    m_setupBoxes[b].SetValue(v);
    m_setupSpins[b].SetPos(v);
    StoreSetupByte(b, static_cast<BYTE>(v));
}

void CLimiterDlg::OnAttackSelChange(UINT listId)
{
    if (listId != grid::kAttackListId)
        return;
    const int sel = m_cbAttack.GetCurSel();
    if (sel < 0 || sel == SetupByte(2))
        return;
    StoreSetupByte(2, static_cast<BYTE>(sel));
}

void CLimiterDlg::StoreSetupByte(int b, BYTE v)
{
    {
        std::lock_guard lock(g_csLink);
        g_LimiterSystem[static_cast<std::size_t>(b)] = v;
    }
    if (m_pView != nullptr)
        m_pView->SendSystemItem(SYS_SETUP, 0);
}
