#pragma once
// The help window (template 269): the processor's identity and serial-number
// field, the firmware update (ends with IDOK), the language switch, which
// changes the surface behind it at once, and Quit (IDCANCEL). Enter and
// Escape close nothing: they move the focus to the window. User-interface
// thread only.

#include "controls/HyLink.h"
#include "controls/SN_Edit.h"
#include "controls/TransparentStatic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Static.h"

class CVersionDlg : public CDialog
{
public:
    explicit CVersionDlg(CWnd* parent = nullptr);

    CSN_Edit m_editSerial; // 2298
    CButton m_btnLanguage; // 2278
    CStatic m_picture; // 2065
    CHyLink m_link; // 1895 (hidden)
    CTransparentStatic m_lblModel; // 1894
    CButton m_btnQuit; // 8804
    CTransparentStatic m_lbl1875; // hidden
    CTransparentStatic m_lblIdentity; // 1877
    CTransparentStatic m_lbl1876; // hidden
    CButton m_btnUpgrade; // 1874

    // 2278: the other language here and on the surface.
    void OnLanguage();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    const MessageMap* GetMessageMap() const override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    // The buttons' texts and the caption (chineseCaption for Chinese) by g_bChineseUI.
    void ShowTexts(const char* chineseCaption);
    void OnUpgrade(); // 1874: IDOK
    void OnQuit(); // 8804: IDCANCEL
};
