#pragma once
// CDisplayDlg: the "Data transmission" window, a small modeless popup with one
// bitmap progress bar (1414, skins 411 and 410, 303 x 30 pixels). The link's
// batches show it with ShowBusy and hide it with HideBusy; while it is shown
// it keeps one window disabled: the window it was made for (the main view),
// or the open scene dialog (g_pModalOwner), as the caller's flag chooses. The
// user cannot close it: close requests, Escape and Enter are ignored.
//
// Each window that ShowBusy disables is remembered by its handle, and
// HideBusy enables exactly those that still exist, so shows with different
// flags before one hide leave nothing disabled, and a window destroyed
// meanwhile is not touched.
//
// While the window exists, g_pProgressBar (link/LinkOwner.h) holds its bar
// for the link; the entry is cleared before the window goes, and a copy the
// link still holds then changes nothing (see ProgressBarLink.h).
// User-interface thread, except the bar's link entry.

#include <memory>
#include <vector>

#include "controls/FontStatic.h"
#include "controls/MyProgressCtrl.h"
#include "link/LinkOwner.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "res/ProgressTemplate.h"

class CDisplayDlg : public CDialog
{
public:
    static constexpr UINT IDD = res::IDD_PROGRESS_WINDOW;
    static constexpr COLORREF kBackground = RGB(229, 229, 229);

    explicit CDisplayDlg(CWnd* parent = nullptr);
    ~CDisplayDlg() override;

    // Disables the window that flag names (nonzero: g_pModalOwner's, none when
    // it is not set; zero: the parent) unless it is disabled already, then
    // shows this window. The bar is left as it is.
    void ShowBusy(int flag);
    // Enables the windows ShowBusy disabled that still exist and hides this window.
    void HideBusy();

    CMyProgressCtrl& Bar() { return m_progress; }
    // The bar's entry for the link (the one g_pProgressBar holds while the window exists).
    std::shared_ptr<ILinkProgressBar> LinkBar() const { return m_link; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }
    void OnClose() override { }
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    const MessageMap* GetMessageMap() const override;

private:
    // The bar's link entry (ProgressBarLink.h).
    LRESULT OnBarSetRange(WPARAM lower, LPARAM upper);
    LRESULT OnBarSetPos(WPARAM pos, LPARAM);
    LRESULT OnBarOffsetPos(WPARAM delta, LPARAM);
    void ReleaseLinkBar();

    CWnd* m_pParent;
    CMyProgressCtrl m_progress;
    CFontStatic m_static;
    CBrush m_brush;
    int m_nFlag = 0;
    std::vector<HWND> m_disabled;
    std::shared_ptr<ILinkProgressBar> m_link;
};

// The progress window of the main view (set by the view when it creates it,
// cleared when the window object goes), or null.
extern CDisplayDlg* g_pProgressDlg;
// The open scene dialog, which a batch started with flag 1 disables, or null
// (the scene dialog sets and clears it).
extern CWnd* g_pModalOwner;
