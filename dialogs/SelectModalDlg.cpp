/*
 * Shows two picture buttons over a bitmap chosen by the interface language, with the button
 * matching the view's current variant checked. Each button's command goes through Choose, which
 * hands the new variant to the view and records its word; the handler then ends the dialog. A
 * click that Choose refuses leaves the dialog open.
 */
#include "dialogs/SelectModalDlg.h"

#include "controls/SharedDrawing.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/WindowDC.h"
#include "res/StandbyDialogTemplates.h"

namespace
{
constexpr WORD kVariant0Word = 255;
constexpr WORD kVariant1Word = 0;
} // namespace

CSelectModalDlg::CSelectModalDlg(CWnd* parent)
    : CDialog(res::IDD_SELECT_MODEL, parent)
{
}

const MessageMap* CSelectModalDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommand(res::IDC_MODEL_VARIANT0, &CSelectModalDlg::OnVariant0),
            MapCommand(res::IDC_MODEL_VARIANT1, &CSelectModalDlg::OnVariant1),
        });
    return &map;
}

void CSelectModalDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, res::IDC_MODEL_VARIANT0, m_btnVariant0);
    DDX_Control(dx, res::IDC_MODEL_VARIANT1, m_btnVariant1);
}

BOOL CSelectModalDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bmpBackCN.LoadBitmap(res::IDB_SELECT_MODEL_CN);
    m_bmpBackEN.LoadBitmap(res::IDB_SELECT_MODEL_EN);
    m_btnVariant0.SetBitmaps(res::IDB_VARIANT0_NORMAL, res::IDB_VARIANT0_HOVER, res::IDB_VARIANT0_PRESSED,
        res::IDB_VARIANT0_PRESSED, res::IDB_VARIANT0_PRESSED, res::IDB_VARIANT0_PRESSED);
    m_btnVariant1.SetBitmaps(res::IDB_VARIANT1_NORMAL, res::IDB_VARIANT1_HOVER, res::IDB_VARIANT1_PRESSED,
        res::IDB_VARIANT1_PRESSED, res::IDB_VARIANT1_PRESSED, res::IDB_VARIANT1_PRESSED);
    SetWindowText(g_bChineseUI ? "机型选择" : "Select Modal");
    // Any nonzero variant from the view counts as variant 1. With no view, variant 0 is shown
    // checked.
    const bool variant1 = m_pView != nullptr && m_pView->GetModelVariant() != 0;
    m_btnVariant0.SetCheck(variant1 ? FALSE : TRUE);
    m_btnVariant1.SetCheck(variant1 ? TRUE : FALSE);
    return TRUE;
}

bool CSelectModalDlg::Choose(int variant, CBitButton& button, WORD storedWord)
{
    // Returning false keeps the dialog open. This happens for a click on the already checked
    // button, or for any click without a view.
    if (button.GetCheck() || m_pView == nullptr)
        return false;
    // The view is told the variant and asked to apply it before the global word is written and the
    // button is checked.
    m_pView->SetModelVariant(variant);
    m_pView->ApplyModelVariant(variant);
    g_wModelVariant = storedWord;
    button.SetCheck(TRUE);
    return true;
}

void CSelectModalDlg::OnVariant0()
{
    if (Choose(0, m_btnVariant0, kVariant0Word))
        EndDialog(IDOK);
}

void CSelectModalDlg::OnVariant1()
{
    if (Choose(1, m_btnVariant1, kVariant1Word))
        EndDialog(IDCANCEL);
}

void CSelectModalDlg::OnPaint()
{
    // OnEraseBkgnd does no erasing, so this paint alone fills the client area with the bitmap for
    // the current language.
    CPaintDC dc(this);
    DrawBitmap(dc, g_bChineseUI ? m_bmpBackCN : m_bmpBackEN);
}

BOOL CSelectModalDlg::OnEraseBkgnd(CDC*)
{
    return TRUE; // the background bitmap covers the client area
}
