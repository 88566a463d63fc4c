/*
 * Runs a modal name entry that starts from the caller's string and copies the edit's text back
 * into that string only on OK.
 */
#include "dialogs/InputSourceNameDlg.h"

#include "image/SharedGlobals.h"

CInputSourceNameDlg::CInputSourceNameDlg(CWnd* parent)
    : CDialog(IDD, parent)
{
}

void CInputSourceNameDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_btnOK);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
    DDX_Control(dx, static_cast<int>(res::preset::kNameLabel), m_stLabel);
    DDX_Control(dx, static_cast<int>(res::preset::kNameEdit), m_editName);
}

BOOL CInputSourceNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_stLabel.SetWindowText(g_bChineseUI ? "音效组名:" : "Source Name:");
    m_btnOK.SetWindowText("确定");
    m_btnCancel.SetWindowText("取消");
    m_editName.SetLimitText(kNameBytes);
    m_editName.SetCp936Only(TRUE);
    // With no buffer the edit starts empty.
    m_editName.SetWindowText(m_pszName != nullptr ? *m_pszName : std::string());
    m_editName.SetFocus();
    // FALSE keeps the focus that SetFocus put on the edit, instead of letting the dialog move it
    // to the first control.
    return FALSE;
}

void CInputSourceNameDlg::OnOK()
{
    // With no buffer, OK still ends the dialog but hands nothing back.
    if (m_pszName != nullptr)
        *m_pszName = m_editName.GetWindowText();
    EndDialog(IDOK);
}

void CInputSourceNameDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}
