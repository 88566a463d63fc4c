#include "res/DialogScales.h"

namespace res
{

CDialogUnits DialogUnitsFor(UINT templateId, const std::string& face, int points)
{
    if (templateId == kSurfaceTemplate)
        return CDialogUnits(DialogScale { 1280.0 / 852.0, 686.0 / 389.0 });
    return CDialogUnits(face, points);
}

} // namespace res
