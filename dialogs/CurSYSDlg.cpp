/*
 * Edits the limiter threshold, attack and release of each output. Controls are bound by
 * consecutive ids, set up, and then filled from m_pData. Each edit writes one output's field and
 * redisplays, from the data, the other outputs that share its link group. m_shownThreshold and
 * m_shownAttack hold the positions last shown or written, so a notification carrying an unchanged
 * position is ignored. Texts come from one of two tables, chosen by the shared language flag at
 * each call; without m_pData or the output, loaders and handlers do nothing.
 */
#include "dialogs/CurSYSDlg.h"

#include <algorithm>

#include "controls/SharedDrawing.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageMap.h"

namespace lim = res::limiter;

namespace
{
constexpr int kLabelFontHeight = 15;
// Threshold boxes show the spin position through this step and offset, both handed to CNumEdit in
// InitControls.
constexpr double kThresholdStep = 0.1, kThresholdOffset = 30.0;

struct Texts {
    const char* caption;
    const char* source;
    std::array<const char*, 2> sources;
    std::array<const char*, 3> moreSources; // FillSourceList's three entries
    std::array<const char*, lim::kOutputs> groups;
    std::array<const char*, lim::kLabels> labels;
};
// Sources fill the source list at start; moreSources is used only by FillSourceList.
constexpr Texts kChinese { "设置", "音源", { "AUX", "高电平" }, { "AUX", "高电平", "蓝牙" },
    { "前左", "前右", "后左", "后右", "中置", "超低" },
    { "限幅电平", "响应时间", "释放时间", "限幅电平", "响应时间", "释放时间" } };
constexpr Texts kEnglish { "Limiter", "Source", { "AUX", "Hi.Level" }, { "AUX", "Hi.Level", "Phone" },
    { "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub" },
    { "DBu", "At.Time", "Re.Time", "DBu", "At.Time", "Re.Time" } };

// Read at each call, so the texts follow the flag's value at that moment.
const Texts& Language()
{
    return g_bChineseUI != 0 ? kChinese : kEnglish;
}

// The spin's position nearest to v.
int InRange(CNumSpin& spin, int v)
{
    // Example: with a range of 0..100, 150 gives 100 and -5 gives 0.
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    return std::clamp(v, lower, upper);
}
} // namespace

CCurSYSDlg::CCurSYSDlg(CWnd* parent)
    : CDialog(lim::kTemplate, parent)
{
}

const MessageMap* CCurSYSDlg::GetMessageMap() const
{
    // Each range spans kOutputs consecutive ids, so the box and the spin of one output reach the
    // same handler.
    constexpr UINT last = lim::kOutputs - 1;
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommandRange(lim::kFirstThresholdBox, lim::kFirstThresholdBox + last, &CCurSYSDlg::OnThresholdChanged),
            MapCommandRange(lim::kFirstThresholdSpin, lim::kFirstThresholdSpin + last, &CCurSYSDlg::OnThresholdChanged),
            MapCommandRange(lim::kFirstAttackBox, lim::kFirstAttackBox + last, &CCurSYSDlg::OnAttackChanged),
            MapCommandRange(lim::kFirstAttackSpin, lim::kFirstAttackSpin + last, &CCurSYSDlg::OnAttackChanged),
            MapNotificationRange(
                lim::kFirstReleaseList, lim::kFirstReleaseList + last, CBN_SELCHANGE, &CCurSYSDlg::OnReleaseChanged),
        });
    return &map;
}

void CCurSYSDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, lim::kSourceLabel, m_stSource);
    DDX_Control(dx, lim::kSourceList, m_cbSource);
    // Every control family uses consecutive ids from its first id, so output k's controls sit at
    // that first id plus k.
    for (int k = 0; k < kOutputs; ++k) {
        DDX_Control(dx, static_cast<int>(lim::kFirstGroup) + k, m_groups[k]);
        DDX_Control(dx, static_cast<int>(lim::kFirstThresholdBox) + k, m_thresholdBoxes[k]);
        DDX_Control(dx, static_cast<int>(lim::kFirstThresholdSpin) + k, m_thresholdSpins[k]);
        DDX_Control(dx, static_cast<int>(lim::kFirstAttackBox) + k, m_attackBoxes[k]);
        DDX_Control(dx, static_cast<int>(lim::kFirstAttackSpin) + k, m_attackSpins[k]);
    }
    for (int i = 0; i < lim::kLabels; ++i)
        DDX_Control(dx, static_cast<int>(lim::kFirstLabel) + i, m_labels[static_cast<std::size_t>(i)]);
}

BOOL CCurSYSDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Only the first three labels get the font height and left alignment.
    for (int i = 0; i < 3; ++i) {
        m_labels[static_cast<std::size_t>(i)].SetFontSize(kLabelFontHeight);
        m_labels[static_cast<std::size_t>(i)].SetLeftAlign(TRUE);
    }
    m_stSource.SetFontSize(kLabelFontHeight);
    // InitControls must run before LoadValues: the spin ranges bound what InRange shows, and the
    // release lists need their entries before a stored index can be selected.
    ApplyLanguage();
    InitControls();
    LoadValues();
    return TRUE;
}

void CCurSYSDlg::ApplyLanguage()
{
    const Texts& t = Language();
    SetWindowText(t.caption);
    m_stSource.SetText(t.source);
    // Refilling from empty keeps the list at exactly the table's entries when this is called
    // again.
    m_cbSource.ResetContent();
    for (const char* entry : t.sources)
        m_cbSource.AddString(entry);
    for (int k = 0; k < kOutputs; ++k)
        m_groups[k].SetText(t.groups[static_cast<std::size_t>(k)]);
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].SetText(t.labels[i]);
}

void CCurSYSDlg::FillSourceList(BOOL withNull)
{
    m_cbSource.ResetContent();
    for (const char* entry : Language().moreSources)
        m_cbSource.AddString(entry);
    // The optional "NULL" entry goes last, after the three sources.
    if (withNull)
        m_cbSource.AddString("NULL");
}

void CCurSYSDlg::InitControls()
{
    for (int k = 0; k < kOutputs; ++k) {
        CNumEdit& threshold = m_thresholdBoxes[k];
        m_thresholdSpins[k].SetBuddy(&threshold);
        threshold.SetKind(NEK_LEVEL_DBU, {});
        threshold.SetOffset(kThresholdOffset);
        threshold.SetStep(kThresholdStep);
        // This range bounds both what InRange lets LoadValues show and what the spin can hand to
        // the handlers.
        m_thresholdSpins[k].SetRange(0, lim::kThresholdMax);
        CNumEdit& attack = m_attackBoxes[k];
        m_attackSpins[k].SetBuddy(&attack);
        attack.SetKind(NEK_TIME_MS, {});
        m_attackSpins[k].SetRange(0, lim::kAttackMax);
        threshold.EnableColours(FALSE);
        attack.EnableColours(FALSE);
        // The release list is found by id and cast; if the control is missing or has another type,
        // it is skipped.
        if (CComboBox* release = ReleaseList(k)) {
            release->ResetContent();
            for (const char* entry : lim::kReleaseEntries)
                release->AddString(entry);
        }
    }
}

CComboBox* CCurSYSDlg::ReleaseList(int k)
{
    return dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(lim::kFirstReleaseList) + k));
}

template <typename F> void CCurSYSDlg::ForEachShownPeer(int k, F&& f)
{
    // An out-of-range k does nothing. Otherwise f gets every other output whose link group equals
    // k's. Example: groups 1,1,2,2,3,3 with k 2 call f(3) only.
    if (k < 0 || k >= kOutputs)
        return;
    for (int i = 0; i < kOutputs; ++i)
        if (i != k && g_nLinkGroup[static_cast<std::size_t>(i)] == g_nLinkGroup[static_cast<std::size_t>(k)])
            f(i);
}

// ---------------------------------------------------------------- values

void CCurSYSDlg::LoadValues()
{
    for (int k = 0; k < kOutputs; ++k) {
        ShowThreshold(k);
        ShowAttack(k);
        ShowRelease(k);
    }
}

void CCurSYSDlg::ShowThreshold(int k)
{
    const CKTV_OutData* out = m_pData != nullptr ? m_pData->GetOutput(k) : nullptr;
    if (out == nullptr)
        return;
    // The data's value is clamped to the spin range and recorded as shown, so a later notification
    // at that position is not taken as an edit.
    m_shownThreshold[k] = InRange(m_thresholdSpins[k], out->GetLimitThreshold());
    m_thresholdSpins[k].SetPos(m_shownThreshold[k]);
}

void CCurSYSDlg::ShowAttack(int k)
{
    const CKTV_OutData* out = m_pData != nullptr ? m_pData->GetOutput(k) : nullptr;
    if (out == nullptr)
        return;
    m_shownAttack[k] = InRange(m_attackSpins[k], out->GetLimitAttack());
    m_attackSpins[k].SetPos(m_shownAttack[k]);
}

void CCurSYSDlg::ShowRelease(int k)
{
    const CKTV_OutData* out = m_pData != nullptr ? m_pData->GetOutput(k) : nullptr;
    CComboBox* list = ReleaseList(k);
    if (out == nullptr || list == nullptr)
        return;
    const int release = out->GetLimitRelease();
    // A stored release past the list's entries clears the selection; e.g. with five entries, a
    // stored 7 shows none.
    list->SetCurSel(release < list->GetCount() ? release : -1);
}

void CCurSYSDlg::OnThresholdChanged(int k)
{
    CKTV_OutData* out = m_pData != nullptr ? m_pData->GetOutput(k) : nullptr;
    // The spin's position is the value read, not the box text.
    const int v = m_thresholdSpins[k].GetPos();
    // A position equal to the shown value means nothing changed, e.g. a second notification for
    // the same edit.
    if (out == nullptr || v == m_shownThreshold[k])
        return;
    m_shownThreshold[k] = v;
    // Written to this output only; the peers are then redisplayed from the data, not written here.
    out->SetLimitThreshold(static_cast<WORD>(v));
    ShowGroupThresholds(k);
}

void CCurSYSDlg::OnAttackChanged(int k)
{
    CKTV_OutData* out = m_pData != nullptr ? m_pData->GetOutput(k) : nullptr;
    const int v = m_attackSpins[k].GetPos();
    if (out == nullptr || v == m_shownAttack[k])
        return;
    m_shownAttack[k] = v;
    // Stored as a BYTE on this output only; the peers are then redisplayed from the data.
    out->SetLimitAttack(static_cast<BYTE>(v));
    ShowGroupAttacks(k);
}

void CCurSYSDlg::OnReleaseChanged(int k)
{
    CKTV_OutData* out = m_pData != nullptr ? m_pData->GetOutput(k) : nullptr;
    CComboBox* list = ReleaseList(k);
    // With no list or no selection (-1), the data is left alone; otherwise the selection index
    // itself is the stored release.
    const int sel = list != nullptr ? list->GetCurSel() : -1;
    if (out == nullptr || sel < 0)
        return;
    out->SetLimitRelease(static_cast<BYTE>(sel));
    ShowGroupReleases(k);
}

void CCurSYSDlg::ShowGroupThresholds(int k)
{
    ForEachShownPeer(k, [this](int i) { ShowThreshold(i); });
}

void CCurSYSDlg::ShowGroupAttacks(int k)
{
    ForEachShownPeer(k, [this](int i) { ShowAttack(i); });
}

void CCurSYSDlg::ShowGroupReleases(int k)
{
    ForEachShownPeer(k, [this](int i) { ShowRelease(i); });
}

// ---------------------------------------------------------------- keys and colours

BOOL CCurSYSDlg::PreTranslateMessage(MSG* msg)
{
    // Returning FALSE without calling the base lets these two keys go on to normal dispatch, so
    // the base dialog's handling of them is bypassed.
    if (msg != nullptr && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        SetFocus(); // the box that had the focus commits its value
        return FALSE;
    }
    return CDialog::PreTranslateMessage(msg);
}

HBRUSH CCurSYSDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Only the dialog's own background takes the shared brush; controls keep the base colours.
    if (ctlColor == CTLCOLOR_DLG || wnd == this)
        return &g_brBackground;
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
