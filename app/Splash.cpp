/*
 * Keeps at most one splash window, held in c_pSplashWnd. ShowSplashScreen loads the image into a
 * new popup of the image's size, centres it over the parent and starts its timer. The timer, or
 * any key or mouse press passed through PreTranslateAppMessage, hides the splash by destroying its
 * window. OnDestroy then clears the pointer and queues the object's deletion. EnableSplashScreen
 * must be called with TRUE first; otherwise ShowSplashScreen does nothing.
 */
#include "app/Splash.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/ui/App.h"
#include "platform/ui/WindowDC.h"

BOOL CSplashWnd::c_bShowSplashWnd = FALSE;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;

namespace
{
// The press messages that the layer does not make but a caller may offer:
// system keys and presses outside a client area.
constexpr UINT WM_SYSKEYDOWN = 0x0104, WM_NCLBUTTONDOWN = 0x00A1, WM_NCRBUTTONDOWN = 0x00A4, WM_NCMBUTTONDOWN = 0x00A7;

bool LoadImageFile(const std::string& file, CBitmap& bitmap)
{
    const QImage image(QString::fromStdString(file));
    if (image.isNull())
        return false;
    return bitmap.FromImage(image) != FALSE;
}
} // namespace

BOOL CSplashWnd::ShowSplashScreen(UINT timeoutMs, const std::string& file, CWnd* parent)
{
    // These checks run before any allocation, so a refused call leaves no object or window behind.
    if (!c_bShowSplashWnd || c_pSplashWnd != nullptr || file.empty())
        return FALSE;
    auto* splash = new CSplashWnd;
    if (!LoadImageFile(file, splash->m_bitmap)) {
        delete splash;
        return FALSE;
    }
    const CSize size = splash->m_bitmap.GetSize();
    CRect rect(0, 0, size.cx, size.cy);
    if (parent != nullptr && parent->GetSafeHwnd() != nullptr) {
        CRect owner;
        parent->GetWindowRect(&owner);
        // Centres on the parent's window rect. A 400 x 300 bitmap over a parent at (0, 0, 1284,
        // 690) moves to (442, 195). Without a parent the popup stays at the screen's origin.
        rect.OffsetRect(owner.left + (owner.Width() - size.cx) / 2, owner.top + (owner.Height() - size.cy) / 2);
    }
    // Each failure after the allocation deletes the object here, because no window exists whose
    // destruction would delete it later.
    if (!splash->CreateEx(0, {}, WS_POPUP | WS_VISIBLE, rect, parent, 0)) {
        Trace("Failed to create splash screen.\n");
        delete splash;
        return FALSE;
    }
    // The pointer is stored only once the window exists, so Current and the message filter never
    // see a half-made splash.
    c_pSplashWnd = splash;
    splash->UpdateWindow();
    splash->SetTimer(kTimer, timeoutMs);
    return TRUE;
}

BOOL CSplashWnd::PreTranslateAppMessage(const MSG* msg)
{
    if (c_pSplashWnd == nullptr || msg == nullptr)
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        // The press is consumed, so it does not also reach the window beneath while the splash
        // goes away.
        c_pSplashWnd->HideSplashScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CSplashWnd::ReloadBitmap(const std::string& file)
{
    if (c_pSplashWnd == nullptr || !LoadImageFile(file, c_pSplashWnd->m_bitmap))
        return FALSE;
    // Invalidates without erasing, so the new bitmap is painted over the old one.
    c_pSplashWnd->Invalidate(FALSE);
    return TRUE;
}

void CSplashWnd::HideSplashScreen()
{
    DestroyWindow();
    // Repaints the main window at once, so the area the splash covered is redrawn without waiting.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
        main->UpdateWindow();
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    const CSize size = m_bitmap.GetSize();
    // Copies the bitmap at its own size to the client's top-left corner; the window was created at
    // the first bitmap's size.
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CSplashWnd::OnTimer(UINT_PTR id)
{
    if (id == kTimer)
        HideSplashScreen();
}

void CSplashWnd::OnDestroy()
{
    CWnd::OnDestroy();
    // The object goes with its window, once the handler that destroyed it has returned.
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { delete this; });
}
