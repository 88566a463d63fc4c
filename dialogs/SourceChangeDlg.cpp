/*
 * Runs the quick-preset popup. Each style button opens a three-item menu whose command id encodes
 * both preset and action, and OnMenuCommand decodes it into Recall, Store or Delete. These edit
 * the stored name fields and the live header, then call the view inside Busy. The close box and
 * the loss of activation both lead to NotifyClosed, which tells the owner once.
 */
#include "dialogs/SourceChangeDlg.h"

#include <string>

#include "controls/SharedDrawing.h"
#include "dialogs/DisplayDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "image/TextFields.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowDC.h"
#include "protocol/DeviceFrame.h"
#include "protocol/LinkGlobals.h"
#include "res/MessageIds.h"

namespace quick = res::quick;

namespace
{
// Posted to itself once a busy call has returned.
constexpr UINT WM_QUICKPRESET_IDLE = WM_USER + 0x2F1;
constexpr int kDragBand = 30;
constexpr int kNameField = static_cast<int>(image::kPresetNameSize);
constexpr COLORREF kStyleText = RGB(232, 234, 242), kStyleTextLit = RGB(255, 255, 255);

constexpr const char* kChineseNames[quick::kStyles] = { "流行", "爵士", "摇滚", "舞曲" };
constexpr const char* kEnglishNames[quick::kStyles] = { "Pop", "Jazz", "Rock", "Dance" };

bool ValidPreset(int k)
{
    return k >= 1 && k <= quick::kStyles;
}

BYTE* StoreName(int k)
{
    return g_PresetImages[static_cast<std::size_t>(k - 1)].Header().data();
}

void CopyStoreNameToLive(int k)
{
    std::copy_n(StoreName(k), image::kPresetNameSize, g_DeviceImage.Header().begin());
}
} // namespace

CSourceChangeDlg::CSourceChangeDlg(CWnd* parent)
    : CDialog(IDD, parent)
{
    // If the bitmap fails to load, width and height stay 0, and those are the sizes the owner
    // reads.
    if (m_bmBackground.LoadBitmap(quick::kBackground)) {
        const CSize size = m_bmBackground.GetSize();
        m_nWidth = size.cx;
        m_nHeight = size.cy;
    }
}

const MessageMap* CSourceChangeDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommandRange(quick::kFirstStyleButton, quick::kFirstStyleButton + quick::kStyles - 1,
                &CSourceChangeDlg::OnStyleButton),
            MapCommandRange(quick::kFirstCommand, quick::kLastCommand, &CSourceChangeDlg::OnMenuCommand),
            MapCommand(quick::kCloseButton, &CSourceChangeDlg::OnCloseButton),
            MapMessage(WM_ACTIVATE, &CSourceChangeDlg::OnActivate),
            MapMessage(WM_QUICKPRESET_IDLE, &CSourceChangeDlg::OnIdle),
        });
    return &map;
}

void CSourceChangeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int k = 0; k < quick::kStyles; ++k)
        DDX_Control(dx, static_cast<int>(quick::kFirstStyleButton) + k, m_btnStyles[static_cast<std::size_t>(k)]);
    DDX_Control(dx, static_cast<int>(quick::kCloseButton), m_btnClose);
}

BOOL CSourceChangeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool zh = g_bChineseUI != 0;
    for (int k = 0; k < quick::kStyles; ++k) {
        CBitButton& button = m_btnStyles[static_cast<std::size_t>(k)];
        button.SetFonts(&g_fontArial16, &g_fontArial16, &g_fontArial16, nullptr, nullptr, nullptr);
        button.SetTextColors(kStyleText, kStyleTextLit, kStyleTextLit, kStyleText, kStyleTextLit, kStyleTextLit);
        button.SetBitmaps(quick::kStyleNormal, quick::kStyleHover, quick::kStyleHover, 0, 0, 0);
        button.SetWindowText(zh ? kChineseNames[k] : kEnglishNames[k]);
    }
    m_btnClose.SetBitmaps(quick::kCloseNormal, quick::kCloseHover, quick::kCloseHover, 0, 0, 0);
    CRect band;
    GetClientRect(&band);
    band.bottom = band.top + kDragBand;
    m_drag.SetBand(band);
    return TRUE;
}

// ---------------------------------------------------------------- the menus

void CSourceChangeDlg::OnStyleButton(int n)
{
    // Each style button owns three consecutive commands, starting at kFirstCommand + 3n. For
    // example, button 2 gets offsets 6, 7 and 8.
    const UINT first = quick::kFirstCommand + 3 * static_cast<UINT>(n);
    // The same words in both languages.
    CMenu menu({
        MenuCommand("读取", first),
        MenuCommand("保存", first + 1),
        MenuCommand("删除", first + 2),
    });
    POINT cursor {};
    GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_CENTERALIGN, cursor.x, cursor.y, this);
}

void CSourceChangeDlg::OnMenuCommand(int offset)
{
    // This reverses the mapping: offset 7 gives preset 7/3+1 = 3 and action 7%3 = 1, a store.
    const int k = offset / 3 + 1;
    switch (offset % 3) {
    case 0:
        Recall(k);
        break;
    case 1:
        Store(k);
        break;
    default:
        Delete(k);
        break;
    }
}

template <class F> void CSourceChangeDlg::Busy(F&& call)
{
    // The flag is set before the call, so a deactivation caused by a window the call opens does
    // not close the popup.
    m_bBusy = true;
    call();
    // The activation changes the call caused arrive later: the flag stays set until they have.
    if (GetSafeHwnd() != nullptr)
        PostMessage(WM_QUICKPRESET_IDLE);
    else
        m_bBusy = false;
}

LRESULT CSourceChangeDlg::OnIdle(WPARAM, LPARAM)
{
    m_bBusy = false;
    return 0;
}

void CSourceChangeDlg::Recall(int k)
{
    // Without a synchronised link, neither the live name nor the view is touched.
    if (!ValidPreset(k) || !g_bLinkSynced)
        return;
    CopyStoreNameToLive(k);
    Busy([&] {
        if (m_pView != nullptr)
            m_pView->RequestPresetReadback(k);
    });
}

void CSourceChangeDlg::Store(int k)
{
    if (!ValidPreset(k))
        return;
    // A quick preset's name is its number.
    StringToField(StoreName(k), kNameField, std::to_string(k));
    // The name is written and copied to the live header whether or not the link is synchronised;
    // only the view's DownloadPreset follows.
    CopyStoreNameToLive(k);
    Busy([&] {
        if (m_pView != nullptr)
            m_pView->DownloadPreset(k, 1);
    });
}

void CSourceChangeDlg::Delete(int k)
{
    if (!ValidPreset(k))
        return;
    int answer = IDCANCEL;
    // The question runs under Busy because the message box takes the activation; without the flag,
    // OnActivate would close the popup while the user answers.
    Busy([&] {
        answer = UiServices().MessageBox(this,
            g_bChineseUI ? "是否删除本组音效数据?" : "Are you delete this Source Data?", AfxGetAppName(), MB_OKCANCEL);
    });
    // The question is asked even when unsynchronised, but the name is cleared only on OK with the
    // link synchronised.
    if (answer != IDOK || !g_bLinkSynced)
        return;
    // An empty string blanks store k's name field before the view sends the preset-name item for
    // k. The live header is left unchanged.
    StringToField(StoreName(k), kNameField, {});
    if (m_pView != nullptr)
        m_pView->SendSystemItem(SYS_PRESET_NAME, k);
}

// ---------------------------------------------------------------- closing

void CSourceChangeDlg::NotifyClosed()
{
    // The close box and a later deactivation together post at most one message to the owner.
    if (m_bClosedNotified)
        return;
    // Without a parent nothing is posted and the flag stays clear, so a later attempt can still
    // notify.
    if (CWnd* owner = GetParent()) {
        m_bClosedNotified = true;
        owner->PostMessage(WM_SOURCECHANGEDLG_CLOSED);
    }
}

void CSourceChangeDlg::OnCloseButton()
{
    NotifyClosed();
}

LRESULT CSourceChangeDlg::OnActivate(WPARAM state, LPARAM other)
{
    if (state != WA_INACTIVE || m_bBusy)
        return 0;
    // The progress window of a transfer this popup started keeps it open too.
    const HWND progress = g_pProgressDlg != nullptr ? g_pProgressDlg->GetSafeHwnd() : nullptr;
    // WM_ACTIVATE's lParam names the window gaining the activation. When that window is the
    // progress window, the popup stays.
    if (progress != nullptr && reinterpret_cast<HWND>(other) == progress)
        return 0;
    NotifyClosed();
    return 0;
}

// ---------------------------------------------------------------- keys

BOOL CSourceChangeDlg::PreTranslateMessage(MSG* msg)
{
    // Swallowing these keys keeps the dialog manager from acting on them.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        SetFocus();
        return TRUE;
    }
    // Every other key goes to the focused control as it is.
    return FALSE;
}

// ---------------------------------------------------------------- drawing and dragging

BOOL CSourceChangeDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSourceChangeDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmap(dc, m_bmBackground);
}

void CSourceChangeDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // The drag helper sees each press against its band first; the base class still receives the
    // event.
    m_drag.Press(*this, point);
    CDialog::OnLButtonDown(flags, point);
}

void CSourceChangeDlg::OnMouseMove(UINT flags, CPoint point)
{
    m_drag.Move(*this, point);
    CDialog::OnMouseMove(flags, point);
}

void CSourceChangeDlg::OnLButtonUp(UINT flags, CPoint point)
{
    m_drag.Release();
    CDialog::OnLButtonUp(flags, point);
}
