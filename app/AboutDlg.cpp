/*
 * Fills the about box when it opens: the caption in Chinese or English by g_bChineseUI, and the
 * program's title in the static control.
 */
#include "app/AboutDlg.h"

#include "model/SharedGlobals.h"
#include "platform/ui/DataExchange.h"
#include "res/ResourceIds.h"

CAboutDlg::CAboutDlg()
    : CDialog(res::IDD_ABOUTBOX)
{
}

void CAboutDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(res::IDC_ABOUT_TITLE), m_title);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(g_bChineseUI ? "帮助" : "About");
    m_title.SetWindowText(g_strAppTitle);
    return TRUE;
}
