// The images whose pixel size the window descriptions fix have that size.
// The sizes are written out here from those descriptions, not read back from
// the skin table, so a row with a wrong size is caught.

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

#include "platform/gdi/Resources.h"
#include "res/SkinTable.h"

namespace
{

// One row: a description for trace messages, every resource id that shares the fixed size, and
// that width and height in pixels.
struct Sized {
    const char* what;
    std::vector<UINT> ids;
    int width;
    int height;
};

// Consecutive ids from first: Series(656, 12) gives 656..667, and a count of 0 gives an empty
// list.
std::vector<UINT> Series(UINT first, UINT count)
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

TEST(SkinSizes, EveryImageWhoseSizeIsFixedHasThatSize)
{
    // Ids of one row share a size; several rows are language or state variants of the same control
    // face, so each variant is checked separately.
    const Sized bitmaps[] = {
        { "surface background", { 284, 285 }, 1280, 686 },
        { "menu, preset and level-grid buttons", { 451, 443, 692, 693, 696, 697 }, 51, 23 },
        { "round dots", { 686, 685, 687 }, 14, 14 },
        { "EQ reset", { 390, 389 }, 67, 27 },
        { "pair links", { 392, 391, 393 }, 72, 62 },
        { "buttons 8805, 8806", { 384, 383, 386, 385 }, 80, 25 },
        { "combo faces", { 240, 241 }, 71, 20 },
        { "quick-preset background", { 401 }, 258, 148 },
        { "minimise and close", { 444, 445, 446, 447 }, 16, 16 },
        { "Connect", { 8751, 8740 }, 109, 28 },
        { "on/off toggles", { 238, 237, 239, 547, 235, 234, 236, 548 }, 39, 20 },
        { "output select, checked", Series(656, 12), 96, 39 },
        { "output select, normal", Series(640, 12), 96, 39 },
        { "output select, hover", Series(615, 12), 96, 39 },
        { "curve toggles", { 684, 683, 682 }, 11, 11 },
        { "mix toggles, checked", Series(725, 12), 16, 16 },
        { "mix toggles, normal", Series(700, 12), 16, 16 },
        { "mix toggles, hover", Series(712, 12), 16, 16 },
        { "Link56", { 3330, 3331 }, 15, 15 },
        { "strip slider channels", { 283, 281 }, 24, 110 },
        { "slider thumbs", { 218, 219 }, 16, 29 },
        { "auxiliary slider channels", { 764, 763 }, 24, 85 },
        { "master slider channels", { 394, 357 }, 216, 24 },
        { "master slider thumb", { 681 }, 25, 14 },
        { "preset recall background", { 457, 458 }, 500, 228 },
        { "progress bar and its background", { 410, 411 }, 303, 30 },
        { "level grid background", { 737 }, 1069, 388 },
        { "level grid slider channels", { 745, 744 }, 77, 14 },
        { "level grid slider thumbs", { 740, 743 }, 10, 12 },
        { "level grid close", { 739, 738 }, 20, 20 },
    };
    for (const Sized& row : bitmaps)
        for (const UINT id : row.ids) {
            SCOPED_TRACE(std::string(row.what) + " " + std::to_string(id));
            // A missing bitmap loads as a null image of size 0 x 0, so it also fails the size
            // check instead of being skipped.
            const QImage image = LoadBitmapResource(id);
            EXPECT_EQ(image.size(), QSize(row.width, row.height));
        }
    // The speaker-place images are PNGs and load through a different call from the bitmaps, hence
    // a second table.
    const Sized pngs[] = {
        { "small speaker places", { 434, 433 }, 19, 19 },
        { "large speaker places", { 432, 431 }, 24, 24 },
    };
    for (const Sized& row : pngs)
        for (const UINT id : row.ids) {
            // The trace names the row and id, so a failure points at the exact image.
            SCOPED_TRACE(std::string(row.what) + " " + std::to_string(id));
            EXPECT_EQ(LoadPngResource(id).size(), QSize(row.width, row.height));
        }
}

} // namespace
