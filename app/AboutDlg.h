#pragma once
// The application's about box (template 100): its caption by the interface
// language and the program's title in static 1867. Only the main frame's
// menu, which is never shown, opens it.

#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

class CAboutDlg : public CDialog
{
public:
    CAboutDlg();
    CStatic m_title; // 1867

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
