/*
 * Runs the progress popup that the link's batches drive. OnInitDialog skins and sizes the bar and
 * publishes a link entry in g_pProgressBar. The link then moves the bar with window messages,
 * which the message map sends to the OnBar handlers. ShowBusy disables one owner window and
 * records its handle, and HideBusy enables the recorded handles again. ReleaseLinkBar takes the
 * entry out of g_pProgressBar on OnDestroy and again in the destructor.
 */
#include "dialogs/DisplayDlg.h"

#include <algorithm>
#include <climits>

#include "dialogs/ProgressBarLink.h"
#include "image/SharedGlobals.h"
#include "platform/gdi/Dc.h"

CDisplayDlg* g_pProgressDlg = nullptr;
CWnd* g_pModalOwner = nullptr;

namespace
{
constexpr int IDC_PROGRESS = res::IDC_PROGRESS_BAR;
constexpr int IDC_UNUSED_LABEL = res::IDC_PROGRESS_LABEL;
} // namespace

CDisplayDlg::CDisplayDlg(CWnd* parent)
    : CDialog(IDD, parent)
    , m_pParent(parent)
{
}

CDisplayDlg::~CDisplayDlg()
{
    // The link entry is released before the window is destroyed, so g_pProgressBar no longer
    // offers this dialog's entry while its window goes away.
    ReleaseLinkBar();
    // The global is cleared only when it names this object, so another dialog registered there
    // stays.
    if (g_pProgressDlg == this)
        g_pProgressDlg = nullptr;
    DestroyWindow();
}

void CDisplayDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
    DDX_Control(dx, IDC_UNUSED_LABEL, m_static);
}

BOOL CDisplayDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Deleting first lets a repeated initialisation create the brush into an empty object.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(kBackground);
    m_static.SetFontStatic("", 18, RGB(0, 0, 128), 0);
    m_static.SetBkColor(RGB(230, 230, 230));

    m_progress.ModifyStyleEx(WS_EX_STATICEDGE, 0);
    m_progress.SetBkBitmap(411);
    m_progress.SetBarBitmap(410);
    CRect bar;
    m_progress.GetWindowRect(&bar);
    ScreenToClient(&bar);
    CBitmap background;
    // The bar takes the size of background bitmap 411 when that bitmap loads, otherwise the size
    // the template gave it.
    const CSize size = background.LoadBitmap(411) ? background.GetSize() : CSize(bar.Width(), bar.Height());
    m_progress.SetWindowPos(nullptr, bar.left, bar.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_progress.SetRange32(0, 100);
    m_progress.SetStep(1);
    m_progress.SetPos(0);

    SetWindowText(g_bChineseUI.load() != 0 ? "数据传输中" : "Data transmissionning");

    // The entry is bound to this window's handle; publishing it lets the link reach the bar.
    m_link = std::make_shared<CProgressBarLink>(GetSafeHwnd());
    g_pProgressBar.store(m_link);
    return TRUE;
}

void CDisplayDlg::ShowBusy(int flag)
{
    m_nFlag = flag;
    CWnd* target = flag != 0 ? g_pModalOwner : m_pParent;
    // Only a window that is enabled now is disabled and recorded, so HideBusy never enables a
    // window that someone else had disabled.
    if (target != nullptr && target->GetSafeHwnd() != nullptr && target->IsWindowEnabled()) {
        target->EnableWindow(FALSE);
        m_disabled.push_back(target->GetSafeHwnd());
    }
    ShowWindow(SW_SHOW);
}

void CDisplayDlg::HideBusy()
{
    std::vector<HWND> disabled;
    // Swapping empties the member before any window is enabled, so each recorded handle is enabled
    // at most once.
    disabled.swap(m_disabled);
    for (const HWND hwnd : disabled)
        if (CWnd* wnd = CWnd::FromHandle(hwnd))
            wnd->EnableWindow(TRUE);
    m_nFlag = 0;
    ShowWindow(SW_HIDE);
}

void CDisplayDlg::ReleaseLinkBar()
{
    if (!m_link)
        return;
    std::shared_ptr<ILinkProgressBar> mine = m_link;
    // The entry is cleared only when it still holds this dialog's entry; an entry another dialog
    // put there is left as it is.
    g_pProgressBar.compare_exchange_strong(mine, nullptr);
    m_link.reset();
}

void CDisplayDlg::OnDestroy()
{
    ReleaseLinkBar();
    CDialog::OnDestroy();
}

BOOL CDisplayDlg::OnEraseBkgnd(CDC* dc)
{
    // With CTLCOLOR_DLG this returns m_brush once it exists, so the client area is filled with
    // kBackground.
    HBRUSH brush = OnCtlColor(dc, this, CTLCOLOR_DLG);
    if (dc == nullptr || brush == nullptr)
        return CDialog::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    dc->FillRect(client, brush);
    return TRUE;
}

HBRUSH CDisplayDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_DLG && m_brush.IsCreated())
        return &m_brush;
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

const MessageMap* CDisplayDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapMessage(WM_PROGRESSBAR_SETRANGE, &CDisplayDlg::OnBarSetRange),
            MapMessage(WM_PROGRESSBAR_SETPOS, &CDisplayDlg::OnBarSetPos),
            MapMessage(WM_PROGRESSBAR_OFFSETPOS, &CDisplayDlg::OnBarOffsetPos),
        });
    return &map;
}

namespace
{
// WPARAM is unsigned. Going through the signed LPARAM turns a wrapped negative back into its
// value; for example, -5 sent as a WPARAM becomes -5.
int Signed(WPARAM value)
{
    return static_cast<int>(static_cast<LPARAM>(value));
}
} // namespace

LRESULT CDisplayDlg::OnBarSetRange(WPARAM lower, LPARAM upper)
{
    m_progress.SetRange32(Signed(lower), static_cast<int>(upper));
    m_progress.Invalidate(TRUE);
    return 0;
}

LRESULT CDisplayDlg::OnBarSetPos(WPARAM pos, LPARAM)
{
    m_progress.SetPos(Signed(pos));
    return 0;
}

LRESULT CDisplayDlg::OnBarOffsetPos(WPARAM delta, LPARAM)
{
    // The sum is taken in long long and clamped, so a position of INT_MAX plus a delta of 10 stays
    // at INT_MAX instead of wrapping.
    const long long next = static_cast<long long>(m_progress.GetPos()) + Signed(delta);
    m_progress.SetPos(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
    return 0;
}
