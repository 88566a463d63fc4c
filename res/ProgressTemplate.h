#pragma once
// Template 104, the progress window: a popup with a modal frame and no
// caption, Arial 10 point, 224 x 40 units; the bitmap bar 1414 and a hidden
// label 1433.

#include "platform/ui/DialogTemplate.h"

namespace res
{
constexpr UINT IDD_PROGRESS_WINDOW = 104;
constexpr UINT IDC_PROGRESS_BAR = 1414, IDC_PROGRESS_LABEL = 1433;

DialogTemplate ProgressWindowTemplate();
} // namespace res
