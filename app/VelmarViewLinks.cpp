// Link groups on the surface: joint tuning of left/right role pairs, the pair
// buttons, linking all of outputs 0..5, the group lists, and the whole copy
// an output receives when it joins a group. Every operation that queues
// frames holds g_csLink from before its first frame to after its last, so
// the worker's own frames never fall between them; the dialogs run first.

#include <algorithm>
#include <mutex>

#include "app/AppGlobals.h"
#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "dialogs/AllLinkDlg.h"
#include "dialogs/CHLinkDlg.h"
#include "dialogs/DisplayDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/ui/UiServices.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"

namespace
{
// Outputs 0..5 take part in link-all and the group lists. The group lists have consecutive control
// IDs from kFirstGroupList, one for each of those six outputs.
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
constexpr int kLinkAllOutputs = 6;
constexpr int kRoleButtons = 8;
constexpr UINT kFirstGroupList = 8600;

// The left and right roles of each joint pair.
constexpr std::pair<int, int> kPairRoles[] = {
    { 1, 7 },
    { 2, 8 },
    { 3, 9 },
    { 4, 10 },
    { 5, 11 },
    { 6, 12 },
    { 13, 16 },
    { 14, 17 },
    { 15, 18 },
    { 22, 23 },
};
// The index of each entry in kPairRoles is also its slot in g_JointPairs, so BuildRolePairs can
// fill both with one index.
static_assert(std::size(kPairRoles) == std::tuple_size_v<decltype(g_JointPairs)>);

// This value goes to the pair dialog as its m_nType.
enum PairType { kJointPair = 0, kRearPair = 1, kSubPair = 2 };
} // namespace

std::vector<MessageEntry> CVelmarView::LinkGroupMessages()
{
    return {
        MapCommand(2247, &CVelmarView::OnJointTuning),
        MapCommand(2248, &CVelmarView::OnLink34),
        MapCommand(2249, &CVelmarView::OnLink56),
        MapCommand(2250, &CVelmarView::OnLinkAll),
        MapCommand(2382, &CVelmarView::OnLinkFrontPair),
        MapCommand(2383, &CVelmarView::OnLinkRearPair),
        MapNotificationRange(
            kFirstGroupList, kFirstGroupList + kLinkAllOutputs - 1, CBN_SELCHANGE, &CVelmarView::OnGroupCombo),
    };
}

// Both indices must be valid outputs. When source equals target, nothing is copied, but the
// target's record is still filled and queued. When edits cannot be sent, the model is changed
// locally and no frame is queued.
void CVelmarView::CopyChannel(int source, int target)
{
    if (m_pData == nullptr || source < 0 || source >= kOutputs || target < 0 || target >= kOutputs)
        return;
    CKTV_OutData* from = m_pData->GetOutput(source);
    CKTV_OutData* to = m_pData->GetOutput(target);
    if (from == nullptr || to == nullptr)
        return;
    if (from != to)
        to->CopyEqFrom(*from);
    if (!CanSendEdits())
        return;
    to->FillRecord();
    auto block = BuildBlockFrame(0, BLOCK_OUTPUT, target, 1, 1);
    if (!block)
        return;
    // Only a nonzero result marks the block as ending the resend, sets the batch as busy and shows
    // the busy state.
    if (const BOOL last = IsLastChannelOfMode(target)) {
        block->SetEndsResend(last);
        g_bBatchBusy = 1;
        if (g_pProgressDlg != nullptr && g_pProgressDlg->GetSafeHwnd() != nullptr)
            g_pProgressDlg->ShowBusy(1);
    }
    m_command.QueuePacket(std::move(block));
}

// A group is named by an output index, which is also the group's source. If the output is already
// in that group, nothing is copied. Otherwise every other member is copied into the output in
// index order, so the highest-indexed member's EQ is the one left. Example: groups {0,0,2,...} and
// AssignLinkGroup(0, 2) give output 2 a copy of output 0, then a copy of output 1.
void CVelmarView::AssignLinkGroup(int group, int output)
{
    if (output < 0 || output >= kOutputs || group < 0 || group >= kOutputs)
        return;
    std::lock_guard lock(g_csLink);
    auto& groups = g_nLinkGroup;
    if (groups[static_cast<std::size_t>(output)] == group)
        return;
    groups[static_cast<std::size_t>(output)] = group;
    for (int i = 0; i < kOutputs; ++i) {
        if (i == output || groups[static_cast<std::size_t>(i)] != group)
            continue;
        CopyChannel(i, output);
        if (output == m_nCurOut)
            RefreshCrossoverPanel();
        m_graph.Redraw(-1);
    }
}

void CVelmarView::RefreshStrip(int output)
{
    const CKTV_OutData* out
        = m_pData != nullptr && output >= 0 && output < kOutputs ? m_pData->GetOutput(output) : nullptr;
    if (out == nullptr)
        return;
    m_btnPolarity[output].SetCheck(out->GetPolarity() ? TRUE : FALSE);
    // Shown within the spin's range, as the full refresh does.
    int lower = 0, upper = 0;
    m_spinLevel[output].GetRange(lower, upper);
    // std::max keeps the upper bound at or above the lower one, so std::clamp gets a valid range
    // even if the spin's range is reversed. Example: range (10, 0) gives clamp(g, 10, 10), which
    // is 10.
    const int gain = std::clamp(static_cast<int>(out->GetDeviceGain()), lower, std::max(lower, upper));
    m_spinLevel[output].SetPos(gain);
    m_sliderLevel[output].SetValue(gain);
}

void CVelmarView::ShowLinkedOutputs()
{
    for (int n = 0; n < kOutputs; ++n)
        RefreshStrip(n);
    RefreshCrossoverPanel();
    RefreshPanelFromModel();
    m_graph.Redraw(-1);
}

// While scanning, members are stored as output + 1 so that 0 can mean "not found". Both members
// are then shifted back to output numbers, so a member of 0 is ambiguous afterwards. Only pairs
// flagged active, which had both roles present, can be trusted. Example: output 0 has role 1 and
// output 6 has role 7, so the pair becomes a=0, b=6, active.
int CVelmarView::BuildRolePairs()
{
    g_JointPairs.fill({});
    // Pair members as output number + 1 (0: none); a later output takes the place.
    for (int j = 0; j < kOutputs; ++j) {
        const int role = g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(j)];
        for (std::size_t e = 0; e < std::size(kPairRoles); ++e) {
            if (role == kPairRoles[e].first)
                g_JointPairs[e].a = j + 1;
            else if (role == kPairRoles[e].second)
                g_JointPairs[e].b = j + 1;
        }
    }
    int count = 0;
    for (JointPair& pair : g_JointPairs) {
        if (pair.a != 0 && pair.b != 0) {
            pair.active = 1;
            ++count;
        }
        if (pair.a != 0)
            --pair.a;
        if (pair.b != 0)
            --pair.b;
    }
    return count;
}

int CVelmarView::AskPairDirection(int type)
{
    CCH_Link_Dlg dialog;
    dialog.m_nType = type;
    // Returns -1 if the dialog is cancelled. Otherwise it returns the dialog's choice, where 0
    // means the pair's first member is the source.
    return dialog.DoModal() == IDOK ? dialog.m_nChoice : -1;
}

void CVelmarView::OnJointTuning()
{
    // While link-all is checked, this button does nothing. OnLinkAll checks this button too.
    if (m_btnLinkAll.GetCheck())
        return;
    if (m_btnJointTuning.GetCheck()) {
        // Off: every output its own group again, the pairs forgotten.
        for (const JointPair& pair : g_JointPairs)
            if (pair.active && (pair.a == m_nCurOut || pair.b == m_nCurOut))
                m_btnSelect[pair.a == m_nCurOut ? pair.b : pair.a].SetCheck(FALSE);
        if (m_pData != nullptr) {
            std::lock_guard lock(g_csLink);
            m_pData->InitLinkGroups();
        }
        g_JointPairs.fill({});
        for (int i = 0; i < kRoleButtons; ++i)
            m_btnRole[i].EnableWindow(TRUE);
        m_cbCrossoverMode.ShowWindow(SW_SHOW);
        m_btnJointTuning.SetCheck(FALSE);
        ShowLinkedOutputs();
        return;
    }
    // The dialog runs before the pairs are rebuilt, so cancelling leaves g_JointPairs untouched.
    const int choice = AskPairDirection(kJointPair);
    if (choice < 0)
        return;
    if (BuildRolePairs() == 0) {
        AfxMessageBox("无通道可以联调");
        return;
    }
    m_btnJointTuning.SetCheck(TRUE);
    // One hold covers every pair's copies and the redraw that follows, so none of the worker's
    // frames fall between them.
    std::lock_guard lock(g_csLink);
    bool marked = false;
    for (const JointPair& pair : g_JointPairs) {
        if (!pair.active)
            continue;
        if (choice == 0)
            AssignLinkGroup(pair.a, pair.b);
        else
            AssignLinkGroup(pair.b, pair.a);
        // Only the first active pair that contains the current output gets both select buttons
        // checked.
        if (!marked && (pair.a == m_nCurOut || pair.b == m_nCurOut)) {
            m_btnSelect[pair.a].SetCheck(TRUE);
            m_btnSelect[pair.b].SetCheck(TRUE);
            marked = true;
        }
    }
    for (int i = 0; i < kRoleButtons; ++i)
        m_btnRole[i].EnableWindow(FALSE);
    m_cbCrossoverMode.ShowWindow(SW_HIDE);
    ShowLinkedOutputs();
}

// Each output returns to its own group, which has the same number as the output. The current
// output keeps its select mark.
void CVelmarView::UnlinkPair(int first, int second)
{
    {
        std::lock_guard lock(g_csLink);
        g_nLinkGroup[static_cast<std::size_t>(first)] = first;
        g_nLinkGroup[static_cast<std::size_t>(second)] = second;
    }
    for (const int n : { first, second })
        if (n != m_nCurOut)
            m_btnSelect[n].SetCheck(FALSE);
    ShowLinkedOutputs();
}

void CVelmarView::TogglePairLink(CXPButton& button, int type, int first, int second, bool silence)
{
    if (m_btnLinkAll.GetCheck())
        return;
    if (button.GetCheck()) {
        UnlinkPair(first, second);
        button.SetCheck(FALSE);
        return;
    }
    const int choice = AskPairDirection(type);
    if (choice < 0)
        return;
    button.SetCheck(TRUE);
    // With choice 0, first is copied into second. With any other choice, second is copied into
    // first.
    const int source = choice == 0 ? first : second;
    const int joining = choice == 0 ? second : first;
    std::lock_guard lock(g_csLink);
    // The source's group is muted inside a full mute and unmuted in reverse order, around the
    // copies that AssignLinkGroup queues.
    if (silence) {
        SilenceAllOutputs(TRUE);
        SilenceLinkGroup(source, TRUE);
    }
    AssignLinkGroup(source, joining);
    if (m_nCurOut == first || m_nCurOut == second) {
        m_btnSelect[first].SetCheck(TRUE);
        m_btnSelect[second].SetCheck(TRUE);
    }
    if (silence) {
        SilenceLinkGroup(source, FALSE);
        SilenceAllOutputs(FALSE);
    }
    ShowLinkedOutputs();
}

void CVelmarView::OnLink34()
{
    TogglePairLink(m_btnLink34, kRearPair, 2, 3, true);
}

void CVelmarView::OnLink56()
{
    TogglePairLink(m_btnLink56, kSubPair, 4, 5, false);
}

// Unlike TogglePairLink, there is no dialog and no link-all check. The first output is always the
// source, and muting is always applied.
void CVelmarView::ToggleFixedPair(CBitButton& button, int first, int second)
{
    if (button.GetCheck()) {
        UnlinkPair(first, second);
        button.SetCheck(FALSE);
        return;
    }
    button.SetCheck(TRUE);
    std::lock_guard lock(g_csLink);
    SilenceAllOutputs(TRUE);
    SilenceLinkGroup(first, TRUE);
    AssignLinkGroup(first, second);
    if (m_nCurOut == first || m_nCurOut == second) {
        m_btnSelect[first].SetCheck(TRUE);
        m_btnSelect[second].SetCheck(TRUE);
    }
    SilenceLinkGroup(first, FALSE);
    SilenceAllOutputs(FALSE);
    ShowLinkedOutputs();
}

void CVelmarView::OnLinkFrontPair()
{
    ToggleFixedPair(m_btnFrontPair, 0, 1);
}

void CVelmarView::OnLinkRearPair()
{
    ToggleFixedPair(m_btnRearPair, 2, 3);
}

void CVelmarView::OnLinkAll()
{
    if (m_btnLinkAll.GetCheck()) {
        UnlinkAllOutputs(); // also unchecks the other outputs' select buttons
        ShowLinkedOutputs();
        return;
    }
    CAll_Link_Dlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    const int source = dialog.m_nChoice;
    if (source < 0 || source >= kLinkAllOutputs)
        return;
    // Checking the joint and pair buttons makes their own handlers take their unlink path if
    // clicked while link-all is on.
    for (CXPButton* button : { &m_btnLinkAll, &m_btnJointTuning, &m_btnLink34, &m_btnLink56 })
        button->SetCheck(TRUE);
    {
        std::lock_guard lock(g_csLink);
        SilenceAllOutputs(TRUE);
        // The groups are set directly rather than through AssignLinkGroup, whose early return
        // would skip outputs already in the source's group. The copy below is therefore made
        // explicitly for each output, including the source itself, whose frame is still queued.
        for (int i = 0; i < kLinkAllOutputs; ++i)
            g_nLinkGroup[static_cast<std::size_t>(i)] = source;
        SilenceLinkGroup(source, TRUE);
        for (int i = 0; i < kLinkAllOutputs; ++i) {
            CopyChannel(source, i);
            if (i == m_nCurOut) {
                RefreshCrossoverPanel();
                RefreshPanelFromModel();
            }
            RefreshStrip(i);
        }
        SilenceLinkGroup(source, FALSE);
        SilenceAllOutputs(FALSE);
    }
    ShowLinkedOutputs();
    for (int n = 0; n < kLinkAllOutputs; ++n)
        if (n != m_nCurOut)
            m_btnSelect[n].SetCheck(TRUE);
}

void CVelmarView::OnGroupCombo(int n)
{
    if (n < 0 || n >= kLinkAllOutputs)
        return;
    // The selected index is the group's source output. If nothing is selected, CB_ERR (-1) is
    // returned, and AssignLinkGroup's bounds check ignores it.
    const int group = m_listGroup[n].GetCurSel();
    {
        std::lock_guard lock(g_csLink);
        AssignLinkGroup(group, n);
    }
    ShowLinkedOutputs();
}
