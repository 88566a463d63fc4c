/*
 * Sets up the about window. DoDataExchange ties the four labels to their controls. OnInitDialog
 * loads the background, picks the caption by language and gives every label its colour, size and
 * text. Painting draws the background bitmap, and erasing is left undone.
 */
#include "app/AboutSoftDlg.h"

#include "controls/SharedDrawing.h"
#include "image/SharedGlobals.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WindowDC.h"
#include "res/AboutTemplates.h"

namespace
{
// Dark text: the labels stand on the background's light panel.
constexpr COLORREF kDarkText = RGB(30, 30, 40);
constexpr int kTextHeight = 16;
} // namespace

CAboutSoftDlg::CAboutSoftDlg(CWnd* parent)
    : CDialog(res::IDD_ABOUT_SOFT, parent)
{
}

void CAboutSoftDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(res::IDC_ABOUT_SOFT_VERSION), m_lblSoftVersion);
    DDX_Control(dx, static_cast<int>(res::IDC_ABOUT_DEVICE_VERSION), m_lblDeviceVersion);
    DDX_Control(dx, static_cast<int>(res::IDC_ABOUT_SOFT_LABEL), m_lblSoftLabel);
    DDX_Control(dx, static_cast<int>(res::IDC_ABOUT_DEVICE_LABEL), m_lblDeviceLabel);
}

BOOL CAboutSoftDlg::OnInitDialog()
{
    // 1.
    CDialog::OnInitDialog();
    // Loaded during initialisation, so the bitmap is there before the first OnPaint draws it.
    m_bmpBackground.LoadBitmap(res::IDB_ABOUT_SOFT);
    // 2.
    SetWindowText(g_bChineseUI.load() ? "关于" : "About");
    // 3.
    for (CFontStatic* label : { &m_lblSoftLabel, &m_lblDeviceLabel, &m_lblSoftVersion, &m_lblDeviceVersion })
        label->SetTextColor(kDarkText);
    for (CFontStatic* label : { &m_lblSoftLabel, &m_lblDeviceLabel, &m_lblSoftVersion, &m_lblDeviceVersion })
        label->SetFontSize(kTextHeight);
    // 4.
    m_lblSoftVersion.SetText(kSoftwareVersion);
    // The opener must set m_strDeviceVersion before DoModal, because the label takes its text only
    // here.
    m_lblDeviceVersion.SetText(m_strDeviceVersion);
    return TRUE;
}

void CAboutSoftDlg::OnPaint()
{
    // Erasing is suppressed, so this paint alone fills the window with the bitmap.
    CPaintDC dc(this);
    DrawBitmap(dc, m_bmpBackground);
}

BOOL CAboutSoftDlg::OnEraseBkgnd(CDC*)
{
    return TRUE; // the background bitmap covers the window
}
