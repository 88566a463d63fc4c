/*
 * Keeps six delay boxes in step with the device image's delay table for the current listening
 * position, and forwards each change to the view. LoadPosition reads the position index and its
 * delays under the link lock through CurrentPosition, checks that position's button and sets the
 * spins. It records what each box shows in m_shown, and OnDelayChanged then sends only values that
 * differ from it. The position and mode-file buttons call the view and then re-read the table, so
 * the dialog shows what the table holds rather than what it sent.
 */
#include "dialogs/DelayDlg.h"

#include <algorithm>
#include <mutex>

#include "controls/SharedDrawing.h"
#include "controls/SurfaceState.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "platform/core/ByteOrder.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/WindowDC.h"

namespace dly = res::delay;

namespace
{
constexpr int kMaxDelay = 960;
constexpr int kLastPosition = dly::kPositions - 1;
constexpr std::size_t kPositionBytes = 12; // six signed 16-bit delays

// The unit g_nDelayUnit names; a value outside 0..2 reads as milliseconds.
int Unit()
{
    // A unit of 5 or -1 reads as 0, so both the button images and the box kind fall back to
    // milliseconds.
    return g_nDelayUnit >= 0 && g_nDelayUnit <= 2 ? g_nDelayUnit : 0;
}

int KindOfUnit(int unit)
{
    switch (unit) {
    case 1:
        return NEK_DELAY_CM;
    case 2:
        return NEK_DELAY_INCH;
    default:
        return NEK_DELAY_MS;
    }
}

bool Chinese()
{
    return g_bChineseUI != 0;
}

// The current listening position (a stored index above 3 reads 3) and its
// delays; the link writes the table under the link lock.
struct Position {
    int index = 0;
    std::array<int, dly::kOutputs> delays {};
};
Position CurrentPosition()
{
    // The lock covers both the index and the delay read, so the delays belong to the index
    // returned even while the link writes.
    std::lock_guard lock(g_csLink);
    Position p;
    p.index = std::min<int>(g_DelayPositions[image::kCurrentPositionByte], kLastPosition);
    for (std::size_t i = 0; i < p.delays.size(); ++i)
        p.delays[i] = bytes::GetI16(&g_DelayPositions[kPositionBytes * static_cast<std::size_t>(p.index) + 2 * i]);
    return p;
}
} // namespace

CDelayDlg::CDelayDlg(CWnd* parent)
    : CDialog(dly::kTemplate, parent)
{
}

const MessageMap* CDelayDlg::GetMessageMap() const
{
    constexpr UINT lastOutput = dly::kOutputs - 1;
    // One command range per output for the boxes and another for the spins lead both controls of
    // an output to OnDelayChanged; the position range spans every position button.
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommandRange(dly::kFirstBox, dly::kFirstBox + lastOutput, &CDelayDlg::OnDelayChanged),
            MapCommandRange(dly::kFirstSpin, dly::kFirstSpin + lastOutput, &CDelayDlg::OnDelayChanged),
            MapCommandRange(dly::kFirstPosition, dly::kFirstPosition + kLastPosition, &CDelayDlg::OnPosition),
            MapCommand(dly::kUnitButton, &CDelayDlg::OnUnitButton),
            MapCommand(dly::kOpenModeFile, &CDelayDlg::OnOpenModeFile),
            MapCommand(dly::kSaveModeFile, &CDelayDlg::OnSaveModeFile),
        });
    return &map;
}

void CDelayDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < kOutputs; ++i) {
        DDX_Control(dx, static_cast<int>(dly::kFirstBox) + i, m_boxes[i]);
        DDX_Control(dx, static_cast<int>(dly::kFirstSpin) + i, m_spins[i]);
    }
    for (int p = 0; p < kPositions; ++p)
        DDX_Control(dx, static_cast<int>(dly::kFirstPosition) + p, m_btnPositions[p]);
    DDX_Control(dx, dly::kUnitButton, m_btnUnit);
    DDX_Control(dx, dly::kOpenModeFile, m_btnOpen);
    DDX_Control(dx, dly::kSaveModeFile, m_btnSave);
    DDX_Control(dx, IDOK, m_btnOK);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CDelayDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bmEnglish.LoadBitmap(dly::kBackgroundEnglish);
    m_bmChinese.LoadBitmap(dly::kBackgroundChinese);
    InitControls();
    SetWindowPos(nullptr, 10, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void CDelayDlg::InitControls()
{
    const bool chinese = Chinese();
    const UINT files = chinese ? dly::kModeFilesChinese : dly::kModeFilesEnglish;
    // The file and unit buttons' skins are checked trios alone: they show them checked.
    for (CXPButton* button : { &m_btnOpen, &m_btnSave, &m_btnUnit })
        button->SetCheck(TRUE);
    // The two file buttons share one block of six images: open takes the first three, save the
    // next three.
    m_btnOpen.SetBitmaps(files + 2, files + 1, files, 0, 0, 0);
    m_btnSave.SetBitmaps(files + 5, files + 4, files + 3, 0, 0, 0);
    const int kind = KindOfUnit(Unit());
    for (int i = 0; i < kOutputs; ++i) {
        CNumEdit& box = m_boxes[i];
        box.SetFont(&g_fontArial14);
        box.SetKind(kind, {});
        m_spins[i].SetBuddy(&box);
        // The spins run 0..960; LoadPosition clamps stored delays into this range before setting
        // them.
        m_spins[i].SetRange(0, kMaxDelay);
        box.SetValue(0);
    }
    const UINT okCancel = chinese ? dly::kOkCancelChinese : dly::kOkCancelEnglish;
    m_btnOK.SetBitmaps(okCancel + 3, okCancel + 1, okCancel + 1, okCancel + 3, okCancel + 1, okCancel + 1);
    m_btnCancel.SetBitmaps(okCancel + 2, okCancel, okCancel, okCancel + 2, okCancel, okCancel);
    // In Chinese the unit button starts with a fixed selector image; the first unit click switches
    // it to the per-unit images through ShowUnitButton.
    if (chinese)
        m_btnUnit.SetBitmaps(dly::kUnitSelector, dly::kUnitSelectorHover, 0, 0, 0, 0);
    else
        ShowUnitButton();
    for (CXPButton& position : m_btnPositions) {
        position.SetBitmaps(dly::kPositionChecked, dly::kPositionChecked, dly::kPositionChecked, dly::kPositionNormal,
            dly::kPositionHover, dly::kPositionHover);
        position.SetCheck(FALSE);
    }
    SetWindowText(chinese ? "延时管理" : "Delay Manager");
    LoadPosition();
}

void CDelayDlg::ShowUnitButton()
{
    const UINT u = static_cast<UINT>(Unit());
    // The per-unit images sit consecutively from each language's base, so unit 2 (inches) uses
    // base + 2.
    const UINT normal = (Chinese() ? dly::kUnitChinese : dly::kUnitEnglish) + u;
    const UINT hover = (Chinese() ? dly::kUnitChineseHover : dly::kUnitEnglishHover) + u;
    m_btnUnit.SetBitmaps(normal, hover, hover, normal, hover, hover);
}

void CDelayDlg::LoadPosition()
{
    const Position current = CurrentPosition();
    m_nPosition = current.index;
    m_pCheckedPosition = &m_btnPositions[m_nPosition];
    m_pCheckedPosition->SetCheck(TRUE);
    for (int i = 0; i < kOutputs; ++i) {
        // A stored 1000 shows as 960 and m_shown records 960, so nothing is sent and the output
        // keeps 1000 until the user moves that control.
        m_shown[i] = std::clamp(current.delays[static_cast<std::size_t>(i)], 0, kMaxDelay);
        m_spins[i].SetPos(m_shown[i]);
    }
}

void CDelayDlg::OnDelayChanged(int i)
{
    if (i < 0 || i >= kOutputs)
        return;
    const int v = m_spins[i].GetPos();
    if (v == m_shown[i])
        return; // an untouched or refused text
    m_shown[i] = v;
    m_nDelay = v;
    if (m_pView != nullptr)
        m_pView->SetOutputDelay(m_nDelay, i);
}

void CDelayDlg::OnPosition(int p)
{
    // Clicking the position already shown does nothing, so no redundant selection reaches the
    // view.
    if (p < 0 || p >= kPositions || p == m_nPosition)
        return;
    if (m_pCheckedPosition != nullptr)
        m_pCheckedPosition->SetCheck(FALSE);
    if (m_pView != nullptr)
        m_pView->SelectDelayPosition(p);
    // The checked button follows the index re-read from the table, not p, so if the view did not
    // switch positions the old button is checked again.
    LoadPosition();
}

void CDelayDlg::OnUnitButton()
{
    // The unit cycles 0, 1, 2, 0; any stored value outside 0..1 restarts at 0, so both 2 and 7
    // become 0.
    g_nDelayUnit = g_nDelayUnit >= 0 && g_nDelayUnit < 2 ? g_nDelayUnit + 1 : 0;
    ShowUnitButton();
    const int kind = KindOfUnit(Unit());
    for (CNumEdit& box : m_boxes)
        box.SetKind(kind, {});
    if (m_pView != nullptr)
        m_pView->ShowPositionDelays();
}

void CDelayDlg::OnOpenModeFile()
{
    if (m_pView != nullptr)
        m_pView->CallLoadModeFile();
    // Loading a mode file can change the current position and its delays, so the old check is
    // cleared and everything is re-read.
    if (m_pCheckedPosition != nullptr)
        m_pCheckedPosition->SetCheck(FALSE);
    LoadPosition();
}

void CDelayDlg::OnSaveModeFile()
{
    if (m_pView != nullptr)
        m_pView->CallSaveModeFile();
}

BOOL CDelayDlg::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
            SetFocus(); // the box that had the focus commits its value
        return FALSE; // to the focused control, without dialog keys
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CDelayDlg::OnEraseBkgnd(CDC*)
{
    // Returning TRUE skips erasing; the background comes only from the bitmap OnPaint draws.
    return TRUE;
}

void CDelayDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmap(dc, Chinese() ? m_bmChinese : m_bmEnglish);
}
