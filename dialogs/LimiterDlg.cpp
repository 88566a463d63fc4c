/*
 * Builds and drives the level grid window. OnInitDialog binds and configures the sliders, value
 * boxes and spins first, then fills them from the model and g_LimiterSystem. The message map
 * routes slider moves, attack-list changes and each cell's or setup byte's box and spin commands
 * to handlers defined with the cell and setup code. PreTranslateMessage keeps dialog keys away and
 * turns Enter into a move to the next box. The window paints its background bitmap itself and is
 * dragged by its top band.
 */
#include "dialogs/LimiterDlg.h"

#include "controls/SharedDrawing.h"
#include "image/SharedGlobals.h"
#include "platform/ui/WindowDC.h"
#include "res/MessageIds.h"

namespace grid = res::grid;

namespace
{
// Value boxes show the value as a plain integer; setup boxes: a count, a
// count plus 5, and nothing.
constexpr int kCellKind = 13;
// These are the text limits of the cell boxes and the setup boxes.
constexpr int kCellTextLimit = 6;
constexpr int kSetupTextLimit = 7;
// These are the display kinds of setup boxes 0..2, indexed by setup byte.
constexpr int kSetupKinds[grid::kSetupBytes] = { 32, 33, 34 };
// These are the spin maxima of setup bytes 0..2; LoadSetupControls clamps the stored byte into
// 0..max.
constexpr int kSetupMax[grid::kSetupBytes] = { 48, 18, 5 };
// The list index of an entry is the value stored in setup byte 2.
constexpr const char* kAttackEntries[] = { "ATK*2", "ATK*6", "ATK*8", "ATK*16", "ATK*32" };
} // namespace

CLimiterDlg::CLimiterDlg(CWnd* parent)
    : CDialog(grid::kTemplate, parent)
{
    // If the bitmap does not load, the width and height stay 0.
    if (m_bmBackground.LoadBitmap(grid::kBackground)) {
        const CSize size = m_bmBackground.GetSize();
        m_nWidth = size.cx;
        m_nHeight = size.cy;
    }
}

CLimiterDlg::~CLimiterDlg()
{
    DestroyWindow();
}

const MessageMap* CLimiterDlg::GetMessageMap() const
{
    // Both the moving and the moved message of a slider go to the same handler. Each command range
    // passes the id's offset from its first id. Box kFirstBox+n and spin kFirstSpin+n therefore
    // both reach OnCellAt(n), which maps them back to cell n.
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapMessage(WM_SLIDER_MOVING, &CLimiterDlg::OnSliderMessage),
            MapMessage(WM_SLIDER_MOVED, &CLimiterDlg::OnSliderMessage),
            MapMessage(WM_COMBOBTN_SELCHANGE, &CLimiterDlg::OnAttackMessage),
            MapCommand(grid::kCloseButton, &CLimiterDlg::OnButtonClose),
            MapCommandRange(
                grid::kFirstSetupBox, grid::kFirstSetupBox + grid::kSetupBytes - 1, &CLimiterDlg::OnSetupByte),
            MapCommandRange(
                grid::kFirstSetupSpin, grid::kFirstSetupSpin + grid::kSetupBytes - 1, &CLimiterDlg::OnSetupByte),
            MapCommandRange(grid::kFirstBox, grid::kFirstBox + kCells - 1, &CLimiterDlg::OnCellAt),
            MapCommandRange(grid::kFirstSpin, grid::kFirstSpin + kCells - 1, &CLimiterDlg::OnCellAt),
        });
    return &map;
}

void CLimiterDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, grid::kCloseButton, m_btnClose);
    DDX_Control(dx, grid::kAttackList, m_cbAttack);
    for (int b = 0; b < grid::kSetupBytes; ++b) {
        DDX_Control(dx, static_cast<int>(grid::kFirstSetupBox) + b, m_setupBoxes[b]);
        DDX_Control(dx, static_cast<int>(grid::kFirstSetupSpin) + b, m_setupSpins[b]);
    }
    for (int i = 0; i < kCells; ++i) {
        DDX_Control(dx, static_cast<int>(grid::kFirstSlider) + i, m_sliders[i]);
        DDX_Control(dx, static_cast<int>(grid::kFirstBox) + i, m_boxes[i]);
        DDX_Control(dx, static_cast<int>(grid::kFirstSpin) + i, m_spins[i]);
    }
}

BOOL CLimiterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnClose.SetBitmaps(grid::kCloseNormal, grid::kCloseHover, grid::kCloseHover, 0, 0, 0);
    // The controls are configured before they are loaded, because LoadSetupControls clamps to the
    // spin ranges set here.
    InitSetupControls();
    InitCells();
    UpdateGrid();
    LoadSetupControls();
    CRect band;
    GetClientRect(&band);
    // Only the top kDragBand pixels of the client area start a drag.
    band.bottom = band.top + kDragBand;
    m_drag.SetBand(band);
    return TRUE;
}

void CLimiterDlg::InitSetupControls()
{
    for (int b = 0; b < grid::kSetupBytes; ++b) {
        CNumEdit& box = m_setupBoxes[b];
        m_setupSpins[b].SetBuddy(&box);
        box.SetKind(kSetupKinds[b], {});
        box.SetStep(1.0);
        // The box of setup byte 1 shows its value offset by 5.
        if (b == 1)
            box.SetOffset(5.0);
        m_setupSpins[b].SetRange(0, kSetupMax[b]);
        box.SetFont(&g_fontArial14);
        box.SetLimitText(kSetupTextLimit);
    }
    m_cbAttack.SetBitmap(grid::kComboFace, grid::kComboFaceActive);
    m_cbAttack.CreateList(this, grid::kAttackListId);
    m_cbAttack.ResetContent();
    for (const char* entry : kAttackEntries)
        m_cbAttack.AddString(entry);
    m_cbAttack.SetListFocusOnMove(TRUE);
}

void CLimiterDlg::InitCells()
{
    for (int i = 0; i < kCells; ++i) {
        CNumEdit& box = m_boxes[i];
        m_spins[i].SetBuddy(&box);
        box.SetStep(1.0);
        box.SetOffset(60.0);
        box.SetKind(kCellKind, {});
        m_spins[i].SetRange(0, 100);
        box.SetLimitText(kCellTextLimit);
    }
    for (CBitmapSlider& slider : m_sliders) {
        slider.SetDirect(TRUE);
        slider.SetVertical(FALSE);
        slider.SetBitmapChannel(grid::kChannel, grid::kChannelActive);
        slider.SetBitmapThumb(grid::kThumb, grid::kThumbActive, TRUE, CBitmapSlider::kPixelColour);
        slider.SetRange(0, 100, FALSE);
        slider.SetMargin(0, 1, 2, 0);
        slider.SetReverseArrows(TRUE);
    }
}

LRESULT CLimiterDlg::OnSliderMessage(WPARAM wParam, LPARAM)
{
    OnLevelChanged(static_cast<UINT>(wParam));
    // Every slider message is handled here and answered with 1.
    return 1;
}

LRESULT CLimiterDlg::OnAttackMessage(WPARAM wParam, LPARAM)
{
    OnAttackSelChange(static_cast<UINT>(wParam));
    return 0;
}

void CLimiterDlg::OnCellAt(int n)
{
    // OnCellCommand accepts box ids, so every cell command is passed on as its box id.
    OnCellCommand(grid::kFirstBox + static_cast<UINT>(n));
}

void CLimiterDlg::OnButtonClose()
{
    // The view is notified instead of the window closing itself, because the view owns and
    // destroys it.
    if (CWnd* view = GetParent())
        view->PostMessage(WM_LIMITERDLG_CLOSED, 0, 0);
}

// ---------------------------------------------------------------- painting

BOOL CLimiterDlg::OnEraseBkgnd(CDC*)
{
    // Erasing is skipped; OnPaint draws the background bitmap.
    return TRUE;
}

void CLimiterDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmap(dc, m_bmBackground);
}

// ---------------------------------------------------------------- window drag

void CLimiterDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // The drag object starts a drag only for a press inside the band set in OnInitDialog; the base
    // handler still runs.
    m_drag.Press(*this, point);
    CDialog::OnLButtonDown(flags, point);
}

void CLimiterDlg::OnMouseMove(UINT flags, CPoint point)
{
    m_drag.Move(*this, point);
    CDialog::OnMouseMove(flags, point);
}

void CLimiterDlg::OnLButtonUp(UINT flags, CPoint point)
{
    m_drag.Release();
    CDialog::OnLButtonUp(flags, point);
}

// ---------------------------------------------------------------- keys

BOOL CLimiterDlg::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    // A key-down skips CDialog::PreTranslateMessage, so Tab, Enter and Escape never act as dialog
    // keys.
    if (msg->message == WM_KEYDOWN)
        return FALSE; // to the focused control, without dialog keys
    if (msg->wParam == VK_RETURN && (msg->message == WM_CHAR || msg->message == WM_KEYUP)) {
        // One press brings a character and a release: only the character moves.
        if (msg->message == WM_CHAR)
            FocusNextBox();
        // Both Enter messages are consumed, so the dialog never sees Enter.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CLimiterDlg::FocusNextBox()
{
    const CWnd* focus = CWnd::GetFocus();
    // This stays -1 unless the focus is in a value box; Enter in any other control moves nothing.
    int from = -1;
    for (int i = 0; i < kCells; ++i)
        if (focus == &m_boxes[i])
            from = i;
    if (from < 0)
        return;
    for (int step = 1; step <= kCells; ++step) {
        // The index wraps: from the last box (kCells-1), step 1 reaches box 0. When no other box
        // is shown and enabled, the final step comes back to the starting box.
        CNumEdit& next = m_boxes[(from + step) % kCells];
        if (next.IsWindowVisible() && next.IsWindowEnabled()) {
            next.SetFocus(); // the box that loses the focus commits its value
            return;
        }
    }
}
