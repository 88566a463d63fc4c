#pragma once
// CAll_Link_Dlg: which of outputs 0..5 is the source when all six are linked
// (template 369). Six radios in one group, bound to m_nChoice (0 after
// construction, so the first is selected when it opens); a click on a radio
// reads the group back at once, OK reads it again and closes. Only returns
// the choice: the surface links and copies. Chinese texts with g_bChineseUI.
// User-interface thread only.

#include "platform/ui/Dialog.h"

class CAll_Link_Dlg : public CDialog
{
public:
    explicit CAll_Link_Dlg(CWnd* parent = nullptr);

    // The chosen source output, 0..5.
    int m_nChoice = 0;

    void OnChoiceClicked();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    const MessageMap* GetMessageMap() const override;

private:
    void OnRadio(int) { OnChoiceClicked(); }
};
