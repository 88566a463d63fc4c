/*
 * Maps control ids to their per-language image sets. A table holds id ranges, each with Chinese
 * images and optional English ones, and the lookup offsets a set by the id's place in its range.
 * ModelVariantImages computes the sets of the model buttons from fixed bases.
 */
#include "res/LanguageSkins.h"

#include "res/SurfaceSkins.h"

namespace res
{
namespace
{
using C = SurfaceClass;
using Set = std::array<UINT, 6>;

const LanguageSkin kSkins[] = {
    { 2065, 2065, C::BitButton, { 451, 443, 443, 0, 0, 0 }, Set { 766, 765, 765, 0, 0, 0 }, 0 },
    { 3415, 3415, C::BitButton, { 692, 693, 693, 0, 0, 0 }, Set { 771, 770, 770, 0, 0, 0 }, 0 },
    { 3418, 3418, C::BitButton, { 696, 697, 697, 0, 0, 0 }, Set { 773, 772, 772, 0, 0, 0 }, 0 },
    { 2331, 2331, C::BitButton, { 390, 389, 389, 0, 0, 0 }, Set { 553, 554, 554, 0, 0, 0 }, 0 },
    { 2388, 2388, C::BitButton, { 430, 429, 429, 422, 421, 421 }, Set { 549, 550, 550, 551, 552, 552 }, 0 },
    { 2247, 2247, C::XPButton, { 755, 698, 698, 699, 698, 698 }, Set { 767, 768, 768, 769, 768, 768 }, 0 },
    { 1944, 1953, C::XPButton, { 3324, 3327, 3327, 3326, 3325, 3325 }, Set { 3320, 3323, 3323, 3322, 3321, 3321 }, 0 },
    // English: the set-up's images (the Chinese ones name the outputs in Chinese).
    { 6703, 6708, C::XPButton, { 423, 423, 423, 403, 413, 413 }, std::nullopt, 1 },
    { 8801, 8804, C::XPButton, { 8701, 8711, 8711, 8701, 8711, 8711 }, Set { 8721, 8731, 8731, 8721, 8731, 8731 }, 1 },
    { 2306, 2306, C::XPButton, { 3318, 3319, 3319, 3316, 3317, 3317 }, Set { 3312, 3313, 3313, 3310, 3311, 3311 }, 0 },
    { 2228, 2228, C::XPButton, { 3302, 3303, 3303, 3302, 3303, 3303 }, Set { 3300, 3301, 3301, 3300, 3301, 3301 }, 0 },
    { 2299, 2299, C::XPButton, { 8812, 8813, 8813, 8810, 8811, 8811 }, Set { 8822, 8823, 8823, 8820, 8821, 8821 }, 0 },
    { 2246, 2246, C::XPButton, { 3352, 3353, 3353, 3352, 3353, 3353 }, std::nullopt, 0 },
};

Set Stepped(Set images, UINT offset)
{
    // Zero slots stay zero, so an empty image stays empty after offsetting; a set such as {8701,
    // 8711, ...} offset by 2 becomes {8703, 8713, ...}.
    for (UINT& image : images)
        if (image != 0)
            image += offset;
    return images;
}
} // namespace

std::span<const LanguageSkin> LanguageSkins()
{
    return kSkins;
}

std::optional<std::array<UINT, 6>> LanguageImagesOf(UINT id, bool chinese)
{
    for (const LanguageSkin& s : kSkins) {
        // The first range that holds the id decides; an id in no range falls through to nullopt.
        if (id < s.first || id > s.last)
            continue;
        // The offset is the id's distance from the range start times the step: with step 1, the
        // third id past the start adds 3 to every nonzero image; with step 0, every id of the
        // range shares one set.
        const UINT offset = (id - s.first) * s.step;
        if (chinese)
            return Stepped(s.chinese, offset);
        if (s.english)
            return Stepped(*s.english, offset);
        // When a range has no English set, English uses the surface's own images for the id.
        return SurfaceImagesOf(id);
    }
    return std::nullopt;
}

std::array<UINT, 6> ModelVariantImages(int k, int variant, bool chinese)
{
    // k 0 takes the first trio of variant images and any other k the second (3 further on).
    const UINT first = k == 0 ? 0 : 3;
    if (variant != 0) {
        // The variant base is 535 for Chinese or 541 for English, plus 0 or 3. For example,
        // English with k = 1 gives base 544 and the set {546, 546, 546, 545, 544, 544}.
        const UINT base = (chinese ? 535 : 541) + first;
        return { base + 2, base + 2, base + 2, base + 1, base, base };
    }
    const UINT n = static_cast<UINT>(k);
    // Without a variant, k indexes three parallel runs of images; for example, English k = 2 gives
    // {329, 329, 329, 309, 319, 319}.
    if (chinese)
        return { 427 + n, 427 + n, 427 + n, 407 + n, 417 + n, 417 + n };
    return { 327 + n, 327 + n, 327 + n, 307 + n, 317 + n, 317 + n };
}

} // namespace res
