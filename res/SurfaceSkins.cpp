/*
 * Gives each skinned surface control its images by id run. An entry holds a run of ids, the member
 * class, six image ids and the numbers that spread those images over the run. SurfaceSkinOf finds
 * the first entry whose run holds an id. SurfaceImagesOf then shifts that entry's images by the
 * id's place in the run, so one entry serves many controls with consecutive images.
 */
#include "res/SurfaceSkins.h"

namespace res
{
namespace
{
using C = SurfaceClass;

// Unused image slots hold 0. Entries need not follow id order, since a lookup scans them all.
constexpr SurfaceSkin kSkins[] = {
    { 2065, 2065, C::BitButton, { 451, 443, 443, 0, 0, 0 }, 0, 0, 51, 23, 0, 0 },
    { 3415, 3415, C::BitButton, { 692, 693, 693, 0, 0, 0 }, 0, 0, 51, 23, 0, 0 },
    { 3418, 3418, C::BitButton, { 696, 697, 697, 0, 0, 0 }, 0, 0, 51, 23, 0, 0 },
    { 3417, 3417, C::BitButton, { 686, 685, 687, 687, 687, 0 }, 0, 0, 14, 14, 0, 0 },
    { 2285, 2287, C::BitButton, { 686, 685, 687, 687, 687, 0 }, 0, 0, 14, 14, 0, 0 },
    { 2331, 2331, C::BitButton, { 390, 389, 389, 0, 0, 0 }, 0, 0, 67, 27, 0, 0 },
    { 2382, 2383, C::BitButton, { 392, 391, 391, 393, 393, 393 }, 0, 0, 72, 62, 0, 0 },
    { 8805, 8805, C::BitButton, { 384, 383, 383, 0, 0, 0 }, 0, 0, 80, 25, 0, 0 },
    { 8806, 8806, C::BitButton, { 386, 385, 385, 0, 0, 0 }, 0, 0, 80, 25, 0, 0 },
    { 3400, 3411, C::BitButton, { 240, 241, 240, 240, 240, 240 }, 0, 0, 71, 20, 0, 0 },
    { 2282, 2282, C::XPButton, { 444, 445, 445, 0, 0, 0 }, 0, 0, 16, 16, 0, 0 },
    { 2281, 2281, C::XPButton, { 446, 447, 447, 0, 0, 0 }, 0, 0, 16, 16, 0, 0 },
    { 1413, 1413, C::XPButton, { 8751, 8740, 8740, 0, 0, 0 }, 0, 0, 109, 28, 0, 0 },
    { 2280, 2280, C::XPButton, { 238, 237, 237, 239, 547, 239 }, 0, 0, 39, 20, 0, 0 },
    { 6050, 6059, C::XPButton, { 235, 234, 234, 236, 548, 236 }, 0, 0, 39, 20, 0, 0 },
    { 6703, 6714, C::XPButton, { 656, 656, 656, 640, 615, 615 }, 1, 0, 96, 39, 0, 0 },
    { 2103, 2114, C::XPButton, { 684, 684, 684, 683, 682, 682 }, 0, 0, 11, 11, 0, 0 },
    { 7001, 7144, C::XPButton, { 725, 725, 725, 700, 712, 712 }, 1, 12, 16, 16, 0, 0 },
    { 2249, 2249, C::XPButton, { 3330, 3330, 3330, 3331, 3331, 3331 }, 0, 0, 15, 15, 0, 0 },
    // The delay manager's mode-file images and the unit selector's faces.
    { 2070, 2070, C::XPButton, { 3362, 3361, 3360, 0, 0, 0 }, 0, 0, 110, 26, 0, 0 },
    { 2071, 2071, C::XPButton, { 3365, 3364, 3363, 0, 0, 0 }, 0, 0, 110, 26, 0, 0 },
    { 2064, 2064, C::ComBoxBtn, { 449, 448, 0, 0, 0, 0 }, 0, 0, 64, 22, 0, 0 },
    // Declared absent: the hidden button never shows them.
    { 8800, 8800, C::XPButton, { 8700, 8710, 8710, 8720, 8730, 8730 }, 0, 0, 0, 0, 0, 0 },
    { 2400, 2400, C::ComBoxBtn, { 240, 241, 0, 0, 0, 0 }, 0, 0, 71, 20, 0, 0 },
    { 2874, 2874, C::ComBoxBtn, { 240, 241, 0, 0, 0, 0 }, 0, 0, 71, 20, 0, 0 },
    { 3416, 3416, C::ComBoxBtn, { 240, 241, 0, 0, 0, 0 }, 0, 0, 71, 20, 0, 0 },
    { 5510, 5513, C::ComBoxBtn, { 240, 241, 0, 0, 0, 0 }, 0, 0, 71, 20, 0, 0 },
    // Speaker places: the five high-frequency places small, the others large.
    { 2700, 2701, C::BtnPng, { 434, 433, 433, 433, 433, 433 }, 0, 0, 19, 19, 0, 0 },
    { 2702, 2705, C::BtnPng, { 432, 431, 431, 431, 431, 431 }, 0, 0, 24, 24, 0, 0 },
    { 2706, 2706, C::BtnPng, { 434, 433, 433, 433, 433, 433 }, 0, 0, 19, 19, 0, 0 },
    { 2707, 2708, C::BtnPng, { 432, 431, 431, 431, 431, 431 }, 0, 0, 24, 24, 0, 0 },
    { 2709, 2709, C::BtnPng, { 434, 433, 433, 433, 433, 433 }, 0, 0, 19, 19, 0, 0 },
    { 2710, 2716, C::BtnPng, { 432, 431, 431, 431, 431, 431 }, 0, 0, 24, 24, 0, 0 },
    { 2717, 2717, C::BtnPng, { 434, 433, 433, 433, 433, 433 }, 0, 0, 19, 19, 0, 0 },
    { 8650, 8659, C::BitmapSlider, { 283, 281, 218, 219, 0, 0 }, 0, 0, 24, 110, 16, 29 },
    { 8660, 8662, C::BitmapSlider, { 764, 763, 218, 219, 0, 0 }, 0, 0, 24, 85, 16, 29 },
    { 2227, 2227, C::BitmapSlider, { 394, 357, 681, 681, 0, 0 }, 0, 0, 216, 24, 25, 14 },
};
} // namespace

std::span<const SurfaceSkin> SurfaceSkins()
{
    return kSkins;
}

const SurfaceSkin* SurfaceSkinOf(UINT id)
{
    // Ids at either end of a run match; an id outside every run gives null, and SurfaceImagesOf
    // then gives nullopt.
    for (const SurfaceSkin& s : kSkins)
        if (id >= s.first && id <= s.last)
            return &s;
    return nullptr;
}

std::optional<std::array<UINT, 6>> SurfaceImagesOf(UINT id)
{
    const SurfaceSkin* s = SurfaceSkinOf(id);
    if (s == nullptr)
        return std::nullopt;
    // The index counts from the run's first id. With a non-zero period it restarts every period
    // ids, otherwise it grows through the whole run, and the offset is that count times step. For
    // example, with period 12 and step 1, the id first+13 has index 13; 13 % 12 = 1 gives offset
    // 1, so image 725 becomes 726.
    const UINT index = id - s->first;
    const UINT offset = (s->period != 0 ? index % s->period : index) * s->step;
    std::array<UINT, 6> out = s->images;
    // Only non-zero ids shift, so empty slots stay empty in every returned array.
    for (UINT& image : out)
        if (image != 0)
            image += offset;
    return out;
}

} // namespace res
