#pragma once
// Template 101, the control surface: 852 x 389 dialog units (its 1280 x 686
// pixel background), Arial 8 point, 473 controls. The visible families come
// first, each left to right (top to bottom in a column), in this order:
// Connect, master level, power-on delay, input source, noise gate, mix,
// menu, preset, joint tuning, level grid, minimise and close, response graph,
// output legend, curve toggles, crossover frequencies, slopes and types,
// speaker places, their delay edits, delay units, EQ reset and all-bypass,
// the equaliser panel's frame, then the strips: select buttons, level
// sliders, on/off and polarity toggles, level edits. The hidden controls
// follow. Tab follows this order.
//
// Controls sized by their skin get the image's size in units (rounded; the
// skin sets the exact pixels when it is loaded). Edits and labels are as wide
// as their longest text in their font, within their cell of the background.

#include <span>

#include "platform/ui/DialogTemplate.h"
#include "res/SurfaceControls.h"

namespace res
{

DialogTemplate SurfaceTemplate();

// The window class of a member class's template control.
const char* TemplateClassName(SurfaceClass memberClass);

// A speaker place on the car: its button, its delay edit and hidden spin,
// positions in dialog units.
struct SpeakerPlace {
    UINT button;
    UINT edit;
    UINT spin;
    POINT buttonAt;
    POINT editAt;
    const char* name; // the button's text
};
// The sixteen visible places, by role code order.
std::span<const SpeakerPlace> SpeakerPlaces();

} // namespace res
