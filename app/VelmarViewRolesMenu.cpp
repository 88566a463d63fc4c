// The speaker-role menu of the hidden role buttons: which roles it offers an
// output, and what choosing one does.

#include <mutex>

#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "platform/ui/Menu.h"
#include "res/ResourceIds.h"

namespace
{
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
// The role menu looks at the roles of outputs 0..7 only.
constexpr int kMenuOutputs = 8;
constexpr int kLastRole = 24;
// The role menu: popup 1 of the Chinese surface menu.
constexpr int kRolePopup = 1;

// The roles that another output's role r rules out (index r; 0 none).
struct Conflicts {
    std::initializer_list<int> roles;
};
// The table is indexed by role code, with 25 entries for codes 0 to 24. For example, role 1 on
// another output greys roles 4, 6, 10 and 12 in this menu.
const Conflicts kConflicts[kLastRole + 1] = {
    { {} }, // 0
    { { 4, 6, 10, 12 } }, // 1
    { { 4, 5, 6, 10, 11, 12 } }, // 2
    { { 5, 6, 11, 12 } }, // 3
    { { 1, 2, 5, 6, 7, 8, 11, 12 } }, // 4
    { { 2, 3, 4, 6, 8, 9, 10, 12 } }, // 5
    { { 1, 2, 3, 4, 5, 7, 8, 9, 10, 11 } }, // 6
    { { 4, 6, 10, 12 } }, // 7
    { { 4, 5, 6, 10, 11, 12 } }, // 8
    { { 5, 6, 11, 12 } }, // 9
    { { 1, 2, 5, 6, 7, 8, 11, 12 } }, // 10
    { { 2, 3, 4, 6, 8, 9, 10, 12 } }, // 11
    { { 1, 2, 3, 4, 5, 7, 8, 9, 10, 11 } }, // 12
    { { 15, 18 } }, // 13
    { { 15, 18 } }, // 14
    { { 13, 14, 16, 17 } }, // 15
    { { 15, 18 } }, // 16
    { { 15, 18 } }, // 17
    { { 13, 14, 16, 17 } }, // 18
    { { 21 } }, // 19
    { { 21 } }, // 20
    { { 19, 20 } }, // 21
    { { 24 } }, // 22
    { { 24 } }, // 23
    { { 22, 23 } }, // 24
};

UINT RoleCommand(int code)
{
    return ID_ROLE_NONE + static_cast<UINT>(code);
}
} // namespace

void CVelmarView::OnRoleButton(int n)
{
    if (n < 0 || n >= kOutputs)
        return;
    // OnRoleCommand writes to g_nCurChannel, which SelectOutput updates through ShowOutput only in
    // view modes 1 and 2.
    if (n != m_nCurOut)
        SelectOutput(n);
    CMenu menu;
    // The menu is loaded fresh on each opening, so checks and greys from an earlier opening never
    // carry over.
    if (!menu.LoadMenu(res::IDR_MENU_CHINESE))
        return;
    CMenu* popup = menu.GetSubMenu(kRolePopup);
    if (popup == nullptr)
        return;
    UpdateOutputRoleMenu(popup, n);
    CRect button;
    m_btnRole[n].GetWindowRect(&button);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom, this);
}

void CVelmarView::UpdateOutputRoleMenu(CMenu* popup, int n) const
{
    if (popup == nullptr)
        return;
    // Roles held by outputs 8 and up neither check nor rule out anything in this menu.
    for (int i = 0; i < kMenuOutputs; ++i) {
        const int role = g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(i)];
        // Codes 0 and above 24 are skipped, which also keeps the kConflicts index in range.
        if (role == 0 || role > kLastRole)
            continue;
        // Every role in use is checked and greyed, including output n's own role, so it cannot be
        // chosen again.
        popup->CheckMenuItem(RoleCommand(role), MF_BYCOMMAND | MF_CHECKED);
        popup->EnableMenuItem(RoleCommand(role), MF_BYCOMMAND | MF_GRAYED);
        // An output's own role rules nothing out for itself; only the other outputs' roles grey
        // their conflicts.
        if (i == n)
            continue;
        for (const int other : kConflicts[role].roles)
            popup->EnableMenuItem(RoleCommand(other), MF_BYCOMMAND | MF_GRAYED);
    }
}

void CVelmarView::OnRoleCommand(int code)
{
    const int output = g_nCurChannel;
    if (code < 0 || code > kLastRole || output < 0 || output >= kOutputs)
        return;
    {
        // The role byte is written under g_csLink because the system block is shared.
        std::lock_guard lock(g_csLink);
        g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(output)] = static_cast<BYTE>(code);
    }
    // The role byte is sent first, then the role's crossover and mix load into the output, then
    // every control is refreshed, and that refresh also unlinks the outputs.
    SendSystemItem(image::sys::kItemRoles, 0);
    ApplySpeakerRolePreset(code, output);
    UpdateAllControls();
}
