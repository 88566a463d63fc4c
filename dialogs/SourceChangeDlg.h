#pragma once
// CSourceChangeDlg: the quick-preset popup (template 396), modeless, without
// caption or frame, as large as its background. Its four style buttons (Pop,
// Jazz, Rock, Dance) stand for processor presets and preset stores 1 to 4;
// each opens a menu to recall, store or delete its preset (commands 700 to
// 711). The top band drags the window.
//
// The owner (the main view) alone destroys the popup: the close box and the
// loss of the activation both post WM_SOURCECHANGEDLG_CLOSED to it. While the
// popup's own question or a transfer's progress window has the activation
// (the busy flag, cleared by a posted message once the call has returned),
// losing the activation closes nothing. Return and Escape only take the focus
// to the popup itself. User-interface thread only.

#include <array>

#include "controls/BitButton.h"
#include "controls/WindowDrag.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "res/QuickPresetTemplate.h"

class IMainViewForDialogs;

class CSourceChangeDlg : public CDialog
{
public:
    static constexpr UINT IDD = res::quick::kTemplate;

    explicit CSourceChangeDlg(CWnd* parent = nullptr);

    // Not owned; set before the window is created.
    void SetView(IMainViewForDialogs* view) { m_pView = view; }
    // The background's size, which the owner gives the window.
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    bool IsBusy() const { return m_bBusy; }

    // Quick preset k (1..4): the menu's three actions.
    void Recall(int k);
    void Store(int k);
    void Delete(int k);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Neither Return nor Escape ends the popup.
    void OnOK() override { }
    void OnCancel() override { }

private:
    // Style button n (0..3): its menu. Menu command 700 + offset.
    void OnStyleButton(int n);
    void OnMenuCommand(int offset);
    void OnCloseButton();
    LRESULT OnActivate(WPARAM state, LPARAM other);
    LRESULT OnIdle(WPARAM, LPARAM);
    // Runs a call that may show a question or the progress window with the busy flag set.
    template <class F> void Busy(F&& call);
    void NotifyClosed();

    std::array<CBitButton, res::quick::kStyles> m_btnStyles;
    CBitButton m_btnClose;
    CBitmap m_bmBackground;
    int m_nWidth = 0, m_nHeight = 0;
    CWindowDrag m_drag; // by the top band
    bool m_bBusy = false;
    bool m_bClosedNotified = false;
    IMainViewForDialogs* m_pView = nullptr;
};
