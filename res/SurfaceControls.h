#pragma once
// The control surface's bindings: which member class takes over each control
// of template 101 (the main view binds them in this order, each id once).
// Two controls of the template stay unbound: the progress bar 2417 and the
// button 8807.

#include <span>

#include "platform/core/Types.h"

namespace res
{

// The member classes of the surface's controls.
enum class SurfaceClass : BYTE {
    XPButton,
    NumSpin,
    NumEdit,
    BitButton,
    FontStatic,
    BtnPng,
    BitmapSlider,
    ComBoxBtn,
    SLamp,
    ComboBox,
    TransparentStatic,
    Static,
    Edit,
    GradientProgressCtrl,
    MyProgressCtrl,
    EnTabCtrl,
    FStatic,
};

// A run of consecutive ids bound to members of one class.
struct SurfaceBinding {
    SurfaceClass memberClass;
    UINT first;
    UINT last;
};

// Every bound id, in runs; 471 ids.
std::span<const SurfaceBinding> SurfaceBindings();
// The member class of a bound id; false when the id is not bound.
bool SurfaceClassOf(UINT id, SurfaceClass& memberClass);

// Template controls that no member takes over.
constexpr UINT kUnboundSurfaceIds[] = { 2417, 8807 };

} // namespace res
