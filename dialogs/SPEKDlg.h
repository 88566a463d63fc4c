#pragma once
// The channel-type reset question: "是否清空所有通道类型？" with OK (clear)
// and Cancel (keep, the default button). DoModal answers IDOK or IDCANCEL;
// the dialog itself changes nothing. Nothing in the program opens it yet.

#include "platform/ui/Dialog.h"
#include "res/StandbyDialogTemplates.h"

class CSPEKDlg : public CDialog
{
public:
    explicit CSPEKDlg(CWnd* parent = nullptr)
        : CDialog(res::IDD_CHANNEL_TYPE_RESET, parent)
    {
    }
};
