#pragma once
// Dialog units of the templates: the template font's base units, replaced by
// exact factors where a template's pixel size is known.

#include <string>

#include "platform/core/Types.h"
#include "platform/gdi/DialogUnits.h"

namespace res
{

// Template 101 (the control surface): 852 x 389 units cover its 1280 x 686
// pixel background.
constexpr UINT kSurfaceTemplate = 101;
// Template 402 (the level grid): 1014 x 374 units cover its 1069 x 388 pixel
// background.
// Template 457 (the preset store window): 249 x 115 units cover its 500 x 228
// pixel background.
// Template 136 (the output equaliser panel): 1006 units cover its 1052 pixel
// wide background; 1.5 pixels a unit down.

// The converter for a template of this id and font.
CDialogUnits DialogUnitsFor(UINT templateId, const std::string& face, int points);

} // namespace res
