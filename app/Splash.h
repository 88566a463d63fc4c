#pragma once
// CSplashWnd: a popup that shows a bitmap file centred over its parent until
// its time runs out or the user presses a key or a mouse button. The start-up
// only passes the command line's splash flag; nothing shows a splash.
// User-interface thread.

#include <string>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Wnd.h"

class CSplashWnd : public CWnd
{
public:
    static constexpr UINT_PTR kTimer = 1;

    static void EnableSplashScreen(BOOL enable) { c_bShowSplashWnd = enable; }
    static BOOL IsSplashEnabled() { return c_bShowSplashWnd; }
    // Shows the bitmap of file for timeoutMs: only while enabled, with no
    // splash showing and a file named. FALSE when the file holds no image or
    // the window cannot be made.
    static BOOL ShowSplashScreen(UINT timeoutMs, const std::string& file, CWnd* parent);
    // While a splash shows, a key or button press hides it and is consumed (TRUE).
    static BOOL PreTranslateAppMessage(const MSG* msg);
    // The splash showing, or null.
    static CSplashWnd* Current() { return c_pSplashWnd; }
    // Loads another bitmap file into the showing splash; FALSE when none shows or the file holds no image.
    static BOOL ReloadBitmap(const std::string& file);

    void HideSplashScreen();

protected:
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    CSplashWnd() = default;

    CBitmap m_bitmap;
    static BOOL c_bShowSplashWnd;
    static CSplashWnd* c_pSplashWnd;
};
