#pragma once
// The images that the language switch gives the surface's buttons, per
// language, in the order of the member class's SetBitmaps (SurfaceSkins.h).
// The Connect button's sets come from ConnectButton.h (they follow the link's
// state as well); the model-variant images of output select buttons 6707 and
// 6708 are here too.

#include <array>
#include <optional>
#include <span>

#include "platform/core/Types.h"
#include "res/SurfaceControls.h"

namespace res
{

struct LanguageSkin {
    UINT first; // control ids first..last
    UINT last;
    SurfaceClass memberClass;
    std::array<UINT, 6> chinese;
    // nullopt: in English the button takes the control set-up's images
    // (SurfaceImagesOf), or keeps what it has when the set-up gives it none.
    std::optional<std::array<UINT, 6>> english;
    UINT step; // added to every nonzero id for each control after the first
};

std::span<const LanguageSkin> LanguageSkins();
// The images of a control in a language; nullopt when the language switch
// leaves the control's images alone in that language.
std::optional<std::array<UINT, 6>> LanguageImagesOf(UINT id, bool chinese);

// Output select buttons 6707 and 6708 (output 4 + k, k 0..1) for a model
// variant: 1 names the outputs left and right subwoofer, 0 centre and
// subwoofer. CXPButton order.
std::array<UINT, 6> ModelVariantImages(int k, int variant, bool chinese);

} // namespace res
