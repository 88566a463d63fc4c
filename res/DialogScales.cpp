/*
 * Picks the dialog-unit converter for a template. Six known ids get a fixed pixels-per-unit scale:
 * the background's pixel size divided by the template's size in units. Any other id gets the scale
 * measured from the template's font face and point size.
 */
#include "res/DialogScales.h"

#include "res/ChannelLinkTemplates.h"
#include "res/LevelGridTemplate.h"
#include "res/OutputPanelTemplate.h"
#include "res/PresetRecallTemplate.h"
#include "res/PresetStoreTemplates.h"

namespace res
{

CDialogUnits DialogUnitsFor(UINT templateId, const std::string& face, int points)
{
    if (templateId == kSurfaceTemplate)
        return CDialogUnits(DialogScale { 1280.0 / 852.0, 686.0 / 389.0 });
    if (templateId == grid::kTemplate)
        return CDialogUnits(DialogScale {
            double(grid::kBackgroundWidth) / grid::kWidthUnits, double(grid::kBackgroundHeight) / grid::kHeightUnits });
    if (templateId == preset::kStoreTemplate)
        return CDialogUnits(DialogScale { double(preset::kBackgroundWidth) / preset::kStoreWidthUnits,
            double(preset::kBackgroundHeight) / preset::kStoreHeightUnits });
    // The pair dialog: 500 / 285 gives about 1.75 across, and 228 / 102 about 2.24 down.
    if (templateId == chlink::kPairTemplate)
        return CDialogUnits(DialogScale { double(chlink::kBackgroundWidth) / chlink::kPairWidthUnits,
            double(chlink::kBackgroundHeight) / chlink::kPairHeightUnits });
    if (templateId == panel::kTemplate)
        return CDialogUnits(DialogScale { panel::kScaleX, panel::kScaleY });
    if (templateId == recall::kTemplate)
        return CDialogUnits(DialogScale { double(recall::kBackgroundWidth) / recall::kWidthUnits,
            double(recall::kBackgroundHeight) / recall::kHeightUnits });
    return CDialogUnits(face, points);
}

} // namespace res
