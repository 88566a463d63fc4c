#pragma once
// A serial-number field (read-only by its template) with keyboard select-all,
// copy and paste: Control+A selects everything, Control+C selects everything
// and copies it, Control+V pastes; these keys go no further. Every other
// message takes the usual way. User-interface thread only.

#include "platform/ui/Edit.h"

class CSN_Edit : public CEdit
{
public:
    BOOL PreTranslateMessage(MSG* msg) override;
};
