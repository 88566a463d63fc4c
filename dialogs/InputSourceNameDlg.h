#pragma once
// CInputSourceNameDlg: the preset name entry (template 520), a small modal
// dialog with a label, the name edit, OK and Cancel. The caller hands it a
// text that holds the initial name; after IDOK the text holds the name
// entered. The edit takes exactly what a preset name field holds: at most 15
// bytes of CP936 text, no character that CP936 cannot hold. Cancel, Escape
// and the close box leave the caller's text as it was. User-interface thread.

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "res/PresetStoreTemplates.h"

class CInputSourceNameDlg : public CDialog
{
public:
    static constexpr UINT IDD = res::preset::kNameTemplate;
    // Bytes of a preset name: the 16-byte field less its closing zero.
    static constexpr int kNameBytes = 15;

    explicit CInputSourceNameDlg(CWnd* parent = nullptr);

    // Not owned; must outlive the modal run. Null: the edit starts empty and
    // the name is not handed back.
    void SetNameBuffer(std::string* name) { m_pszName = name; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Texts by g_bChineseUI, the initial name in the edit, the focus on it.
    BOOL OnInitDialog() override;
    // The edit's text into the caller's text; ends with IDOK.
    void OnOK() override;
    void OnCancel() override;

private:
    CButton m_btnOK;
    CButton m_btnCancel;
    CStatic m_stLabel;
    CEdit m_editName;
    std::string* m_pszName = nullptr;
};
