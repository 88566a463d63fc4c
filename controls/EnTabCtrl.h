#pragma once
// The tab control of the main view: draws its tabs itself, with gradient or
// flat faces, per-tab borders and captions in its own font cut to the tab
// width with a trailing ellipsis. The look of every such control follows the
// process-wide flags g_dwTabCustomLook (ETC_ values).
//
// User-interface thread only (also for g_dwTabCustomLook).

#include <string>

#include "controls/BaseTabCtrl.h"
#include "platform/gdi/GdiObjects.h"

constexpr DWORD ETC_FLAT = 1, ETC_COLOR = 2, ETC_SELECTION = 4, ETC_GRADIENT = 8, ETC_BACKTABS = 16;

extern DWORD g_dwTabCustomLook;

class CEnTabCtrl : public CBaseTabCtrl
{
public:
    CEnTabCtrl();
    ~CEnTabCtrl() override;

    // g_dwTabCustomLook := flags when enable is nonzero, else 0.
    static void EnableCustomLook(BOOL enable, DWORD flags);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void DrawMainBorder(LPDRAWITEMSTRUCT item) override;
    void DrawItemBorder(LPDRAWITEMSTRUCT item) override;
    COLORREF GetTabColor(BOOL selected) override;
    COLORREF GetTabTextColor(BOOL selected) override;

    // Each channel times factor clamped to 0..1, truncated.
    static COLORREF Darker(COLORREF color, double factor);
    // Each channel times factor (at least 1), truncated and limited to 255.
    static COLORREF Lighter(COLORREF color, double factor);
    // Shortens text in place to fit width (with a trailing ellipsis) in the
    // DC's font; returns the size of the resulting text.
    static CSize FormatText(std::string& text, CDC* dc, int width);

protected:
    void PreSubclassWindow() override;

private:
    int m_nTabDrawn = kSpecialTab;
    CFont m_fontCaption;
};
