#pragma once
// An edit that takes only backspace, the digits and the ASCII letters; every
// other typed character is dropped. User-interface thread only.

#include "platform/ui/Edit.h"

class CPassWordEdit : public CEdit
{
protected:
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
};
