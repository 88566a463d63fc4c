/*
 * Runs the all-outputs source choice as a six-radio dialog. The message map sends every radio's
 * click to one handler, which reads the group back into m_nChoice, so the value is current even
 * before OK. Chinese texts replace the template's texts only when the shared language flag is set.
 */
#include "dialogs/AllLinkDlg.h"

#include "image/SharedGlobals.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageMap.h"
#include "res/ChannelLinkTemplates.h"

namespace lnk = res::chlink;

CAll_Link_Dlg::CAll_Link_Dlg(CWnd* parent)
    : CDialog(lnk::kAllTemplate, parent)
{
}

const MessageMap* CAll_Link_Dlg::GetMessageMap() const
{
    // The map is built once and chained to the base dialog's map; the range covers exactly
    // kSources consecutive radio ids, starting at the first source radio.
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommandRange(
                lnk::kFirstSourceRadio, lnk::kFirstSourceRadio + lnk::kSources - 1, &CAll_Link_Dlg::OnRadio),
        });
    return &map;
}

void CAll_Link_Dlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The group starts at the first source radio; reading stores the checked radio's offset in
    // m_nChoice, and writing checks the radio at that offset.
    DDX_Radio(dx, static_cast<int>(lnk::kFirstSourceRadio), m_nChoice);
}

BOOL CAll_Link_Dlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without the language flag the template's own texts stay.
    if (g_bChineseUI.load() == 0)
        return TRUE;
    static const char* const kRadios[lnk::kSources] = {
        "以CH1前左为基准?",
        "以CH2前右为基准?",
        "以CH3后左为基准?",
        "以CH4后右为基准?",
        "以CH5中置为基准?",
        "以CH6超低为基准?",
    };
    // Each control is renamed only if GetDlgItem finds it; a missing one is skipped.
    for (int i = 0; i < lnk::kSources; ++i)
        if (CWnd* radio = GetDlgItem(static_cast<int>(lnk::kFirstSourceRadio) + i))
            radio->SetWindowText(kRadios[i]);
    if (CWnd* prompt = GetDlgItem(static_cast<int>(lnk::kAllPrompt)))
        prompt->SetWindowText("选择哪个通道为基准?");
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->SetWindowText("确定");
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowText("取消");
    SetWindowText("整车联调");
    return TRUE;
}

void CAll_Link_Dlg::OnChoiceClicked()
{
    UpdateData(TRUE);
}
