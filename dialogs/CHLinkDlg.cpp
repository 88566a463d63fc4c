/*
 * Runs the pair-copy-direction dialog with four picture buttons bound by DDX. The left and right
 * buttons are kept mutually exclusive by hand through their check states, and OK and Cancel are
 * pictures that call the dialog's own OnOK and OnCancel. A background bitmap is loaded for each
 * language at start. On every repaint, the one matching the shared language flag is painted and
 * erasing is suppressed. The close box and Escape both end as Cancel.
 */
#include "dialogs/CHLinkDlg.h"

#include "controls/SharedDrawing.h"
#include "image/SharedGlobals.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/WindowDC.h"
#include "res/ChannelLinkTemplates.h"

namespace lnk = res::chlink;

CCH_Link_Dlg::CCH_Link_Dlg(CWnd* parent)
    : CDialog(lnk::kPairTemplate, parent)
{
}

const MessageMap* CCH_Link_Dlg::GetMessageMap() const
{
    // Built once and chained to the base map; the two hidden radio ids form one range that goes to
    // a single handler.
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommand(lnk::kLeftChoice, &CCH_Link_Dlg::OnLeftChoice),
            MapCommand(lnk::kRightChoice, &CCH_Link_Dlg::OnRightChoice),
            MapCommand(lnk::kPairOk, &CCH_Link_Dlg::OnPictureOk),
            MapCommand(lnk::kPairCancel, &CCH_Link_Dlg::OnPictureCancel),
            MapCommandRange(lnk::kHiddenRadioLeft, lnk::kHiddenRadioRight, &CCH_Link_Dlg::OnHiddenRadio),
        });
    return &map;
}

void CCH_Link_Dlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(lnk::kLeftChoice), m_btnLeft);
    DDX_Control(dx, static_cast<int>(lnk::kRightChoice), m_btnRight);
    DDX_Control(dx, static_cast<int>(lnk::kPairOk), m_btnOk);
    DDX_Control(dx, static_cast<int>(lnk::kPairCancel), m_btnCancel);
    DDX_Radio(dx, static_cast<int>(lnk::kHiddenRadioLeft), m_nHiddenRadio);
}

BOOL CCH_Link_Dlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bmpChinese.LoadBitmap(lnk::kBackgroundChinese);
    m_bmpEnglish.LoadBitmap(lnk::kBackgroundEnglish);
    // Both choice buttons use the pressed picture for every state after hover, so a checked button
    // looks pressed.
    for (CBitButton* choice : { &m_btnLeft, &m_btnRight })
        choice->SetBitmaps(lnk::kChoiceNormal, lnk::kChoiceHover, lnk::kChoicePressed, lnk::kChoicePressed,
            lnk::kChoicePressed, lnk::kChoicePressed);
    // Left starts checked, which matches the default m_nChoice of 0.
    m_btnLeft.SetCheck(TRUE);
    m_btnRight.SetCheck(FALSE);
    const bool chinese = g_bChineseUI.load() != 0;
    if (chinese) {
        m_btnOk.SetBitmaps(lnk::kOkNormalChinese, lnk::kOkHoverChinese, lnk::kOkPressedChinese, 0, 0, 0);
        m_btnCancel.SetBitmaps(
            lnk::kCancelNormalChinese, lnk::kCancelHoverChinese, lnk::kCancelPressedChinese, 0, 0, 0);
    } else {
        m_btnOk.SetBitmaps(lnk::kOkNormalEnglish, lnk::kOkHoverEnglish, lnk::kOkPressedEnglish, 0, 0, 0);
        m_btnCancel.SetBitmaps(
            lnk::kCancelNormalEnglish, lnk::kCancelHoverEnglish, lnk::kCancelPressedEnglish, 0, 0, 0);
    }
    static const char* const kEnglish[] = {
        "Grouping of Front channel",
        "Grouping of Rear channel",
        "Grouping of Sub channel",
    };
    // In Chinese one caption serves all three pair types. In English m_nType picks the caption,
    // e.g. 1 gives the rear text, and a value outside 0..2 keeps the template's caption.
    if (chinese)
        SetWindowText("声场联调");
    else if (m_nType >= 0 && m_nType < static_cast<int>(std::size(kEnglish)))
        SetWindowText(kEnglish[m_nType]);
    return TRUE;
}

void CCH_Link_Dlg::OnLeftChoice()
{
    // A click on the button that is already checked returns at once, so the pair is never left
    // with neither checked. Otherwise it records 0 and swaps the checks.
    if (m_btnLeft.GetCheck())
        return;
    m_nChoice = 0;
    m_btnLeft.SetCheck(TRUE);
    m_btnRight.SetCheck(FALSE);
}

void CCH_Link_Dlg::OnRightChoice()
{
    // Same rule as the left button, recording 1.
    if (m_btnRight.GetCheck())
        return;
    m_nChoice = 1;
    m_btnRight.SetCheck(TRUE);
    m_btnLeft.SetCheck(FALSE);
}

void CCH_Link_Dlg::OnPictureOk()
{
    OnOK();
}

void CCH_Link_Dlg::OnPictureCancel()
{
    OnCancel();
}

void CCH_Link_Dlg::OnClose()
{
    OnCancel();
}

BOOL CCH_Link_Dlg::PreTranslateMessage(MSG* msg)
{
    // Escape is consumed here (TRUE) and cancels before the base dialog sees it; every other
    // message goes through the base handling.
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        OnCancel();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CCH_Link_Dlg::OnHiddenRadio(int)
{
    // Reads all bound values back, which stores the hidden group's checked offset in
    // m_nHiddenRadio.
    UpdateData(TRUE);
}

void CCH_Link_Dlg::OnPaint()
{
    CPaintDC dc(this);
    // The flag is read at each paint, so a change of language shows on the next repaint.
    DrawBitmap(dc, g_bChineseUI.load() != 0 ? m_bmpChinese : m_bmpEnglish);
}

BOOL CCH_Link_Dlg::OnEraseBkgnd(CDC*)
{
    return TRUE; // the background bitmap covers the client area
}
