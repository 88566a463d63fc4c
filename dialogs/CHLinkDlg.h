#pragma once
// CCH_Link_Dlg: the direction of copying within a linked pair (template
// 370): two picture buttons that act as a radio pair (left: copy the pair's
// first output to its second, m_nChoice 0; right: the reverse, 1), OK and
// Cancel as pictures of the current language, over a painted background. The
// window's close box and Escape are Cancel. The caption names the pair (m_nType, set by
// the caller before running it: 0 front, 1 rear, 2 sub). Only returns the
// choice: the surface links and copies. User-interface thread only.

#include "controls/BitButton.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"

class CCH_Link_Dlg : public CDialog
{
public:
    explicit CCH_Link_Dlg(CWnd* parent = nullptr);

    int m_nType = 0; // 0 front pair, 1 rear pair, 2 sub pair
    int m_nChoice = 0; // 0 copy left to right, 1 right to left

    void OnLeftChoice(); // 2420
    void OnRightChoice(); // 2421

    // Escape cancels: the window's own Cancel item is a hidden, disabled one.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    const MessageMap* GetMessageMap() const override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnClose() override;

private:
    void OnPictureOk(); // 2418
    void OnPictureCancel(); // 2419
    // The hidden radios 2258, 2259 read their group back (nothing reads it).
    void OnHiddenRadio(int);

    int m_nHiddenRadio = 0;
    CBitButton m_btnLeft;
    CBitButton m_btnRight;
    CBitButton m_btnOk;
    CBitButton m_btnCancel;
    CBitmap m_bmpChinese; // 557
    CBitmap m_bmpEnglish; // 558
};
