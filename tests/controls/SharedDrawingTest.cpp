/*
 * Checks that the shared drawing objects get Arial fonts of the named heights and the background
 * brush colour.
 */
#include <gtest/gtest.h>

#include "controls/SharedDrawing.h"

namespace
{

TEST(SharedDrawing, CreatesTheFontsAndTheBackgroundBrush)
{
    CreateSharedDrawingObjects();
    EXPECT_EQ(g_fontArial12.Height(), 12);
    EXPECT_EQ(g_fontArial18.Height(), 18);
    EXPECT_EQ(g_fontArial14.Face(), "Arial");
    EXPECT_EQ(g_brBackground.Color(), RGB(227, 228, 238));
}

} // namespace
