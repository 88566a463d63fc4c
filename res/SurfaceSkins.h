#pragma once
// The skins that the surface's set-up gives its controls, by control: the
// image ids in the order of the member class's setter, and the images' size.
// Language sets (Chinese first) are the set-up's; the language switch sets
// the current language's images afterwards.
//
// Image order by class:
//   CBitButton   SetBitmaps: normal, hover, pressed, checked normal, checked hover, checked pressed
//   CXPButton    SetBitmaps: checked normal, checked hover, checked pressed, normal, hover, pressed
//   CBtnPng      LoadImages (normal, hover, pressed), LoadCheckedImages (the other three)
//   CBitmapSlider  channel, active channel, thumb, active thumb (thumbs transparent)
//   CComBoxBtn   SetBitmap: face, active face

#include <array>
#include <optional>
#include <span>

#include "platform/core/Types.h"
#include "res/SurfaceControls.h"

namespace res
{

struct SurfaceSkin {
    UINT first; // control ids first..last
    UINT last;
    SurfaceClass memberClass;
    std::array<UINT, 6> images; // 0: none
    // Added to every nonzero id for the control at index i = id - first:
    // i * step, or (i % period) * step when period is nonzero.
    UINT step;
    UINT period;
    int width; // pixels of the images (sliders: the channel)
    int height;
    int thumbWidth; // sliders only
    int thumbHeight;
};

std::span<const SurfaceSkin> SurfaceSkins();
// The skin row of a control, or null.
const SurfaceSkin* SurfaceSkinOf(UINT id);
// The image ids of a control, its row's step applied; nullopt without a row.
std::optional<std::array<UINT, 6>> SurfaceImagesOf(UINT id);

} // namespace res
