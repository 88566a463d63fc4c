#pragma once
// CCurSYSDlg: the limiter settings (template 108), a modal dialog for the
// limiters of the first six outputs and an input source list. Only the
// source label and list show; choosing a source changes nothing. Each output
// has a hidden group: a threshold box and spin (steps 0..360, -30.0..+6.0
// dBu), an attack box and spin (steps 0..106) and a release list (index
// 0..5). A change goes into the output at once through its limiter setter,
// which copies it to the output's link group and stamps it pending; the
// dialog then shows the new value in the other group members' controls
// (outputs 0..5 only).
//
// Opening shows each output's current values; a value outside its control's
// range shows as the nearest end (a release index above 5 leaves its list
// unselected) and the output keeps it until that control is changed.
//
// Keys: Enter and Escape move the focus to the dialog (committing the box
// that had it) and never close it; the caption's close box does.
//
// The opener sets m_pData and runs it modally. User-interface thread only.

#include <array>

#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SxGroupBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "res/LimiterSettingsTemplate.h"

class CKTV_Data;

class CCurSYSDlg : public CDialog
{
public:
    explicit CCurSYSDlg(CWnd* parent = nullptr);

    // The texts of the caption, the source label and list, the group titles
    // and the labels, by g_bChineseUI.
    void ApplyLanguage();
    // Pairs the spins with their boxes, sets kinds and ranges, fills the release lists.
    void InitControls();
    // Refills the source list with three entries, or with a fourth "NULL".
    void FillSourceList(BOOL withNull);

    // Output k's threshold, attack or release control changed.
    void OnThresholdChanged(int k);
    void OnAttackChanged(int k);
    void OnReleaseChanged(int k);
    // Shows output k's group peers among outputs 0..5 (not k itself) from the model.
    void ShowGroupThresholds(int k);
    void ShowGroupAttacks(int k);
    void ShowGroupReleases(int k);

    BOOL PreTranslateMessage(MSG* msg) override;

    CKTV_Data* m_pData = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    const MessageMap* GetMessageMap() const override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    static constexpr int kOutputs = res::limiter::kOutputs;

    // Shows every output's current values.
    void LoadValues();
    void ShowThreshold(int k);
    void ShowAttack(int k);
    void ShowRelease(int k);
    CComboBox* ReleaseList(int k);
    // Outputs 0..5 other than k in k's link group.
    template <typename F> void ForEachShownPeer(int k, F&& f);

    CFontStatic m_stSource;
    CComboBox m_cbSource;
    std::array<CSxGroupBox, kOutputs> m_groups;
    std::array<CFontStatic, res::limiter::kLabels> m_labels;
    std::array<CNumEdit, kOutputs> m_thresholdBoxes;
    std::array<CNumSpin, kOutputs> m_thresholdSpins;
    std::array<CNumEdit, kOutputs> m_attackBoxes;
    std::array<CNumSpin, kOutputs> m_attackSpins;
    // The step each spin shows: a command that leaves it there changes nothing.
    std::array<int, kOutputs> m_shownThreshold {};
    std::array<int, kOutputs> m_shownAttack {};
};
