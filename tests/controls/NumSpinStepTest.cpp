#include <gtest/gtest.h>

#include <climits>

#include "controls/NumEditKind.h"
#include "controls/NumSpinStep.h"

namespace
{

TEST(NumSpinStep, ClampsWithoutOverflow)
{
    EXPECT_EQ(NumSpinStep(5, 1, 0, 10), 6);
    EXPECT_EQ(NumSpinStep(10, 1, 0, 10), 10);
    EXPECT_EQ(NumSpinStep(0, -1, 0, 10), 0);
    EXPECT_EQ(NumSpinStep(INT_MAX, 1, 0, INT_MAX), INT_MAX);
    EXPECT_EQ(NumSpinStep(INT_MIN, -1, INT_MIN, 0), INT_MIN);
}

struct FreqCase {
    int pos;
    int cur;
    int min;
    int max;
    int expected;
};

TEST(NumSpinStepFrequency, MovesToTheNeighbouringTablePoint)
{
    const FreqCase cases[] = {
        { 1001, 1000, 20, 20000, 1030 }, // one click up from 1000 Hz
        { 999, 1000, 20, 20000, 972 }, // one click down
        { 1000, 1000, 20, 20000, 1000 }, // a click that could not move
        { 19586, 19585, 20, 20000, 20000 }, // up to the last point
        { 19586, 19585, 20, 16000, 16000 }, // held at the maximum
        { 19999, 20000, 20, 20000, 19585 }, { 21, 22, 20, 20000, 20 }, // down at the bottom: point 1 (20.3 Hz)
        { 20, 21, 20, 20000, 20 }, { 20, 21, 25, 20000, 25 }, // held at the minimum
    };
    for (const FreqCase& c : cases)
        EXPECT_EQ(NumSpinStepFrequency(c.pos, c.cur, c.min, c.max), c.expected) << c.pos << " from " << c.cur;
}

// Typing 1500 into a frequency field and clicking the spin without leaving
// the field starts from 1500: FreqToIndex(1501) is the 1498 Hz point.
TEST(NumSpinStepFrequency, StartsFromTypedText)
{
    NumEditContext ctx;
    ctx.min = 20;
    ctx.max = 20000;
    const std::optional<int> typed = NumEditParse(NEK_FREQ_UNIT, "1500", ctx);
    ASSERT_EQ(typed, 1500);
    EXPECT_EQ(NumSpinStepFrequency(NumSpinStep(*typed, 1, ctx.min, ctx.max), *typed, ctx.min, ctx.max), 1542);
    EXPECT_EQ(NumSpinStepFrequency(NumSpinStep(*typed, -1, ctx.min, ctx.max), *typed, ctx.min, ctx.max), 1456);
}

TEST(NumSpinStepFrequency, OnlyFrequencyKindsStepThroughTheTable)
{
    for (int kind = -1; kind <= kNumEditKinds; ++kind)
        EXPECT_EQ(NumEditIsFrequencyKind(kind), kind == NEK_FREQ_UNIT || kind == NEK_FREQ_HZ || kind == NEK_FREQ_HZ_TOP)
            << kind;
}

TEST(NumSpinRangeMessage, NamesTheBuddyInEitherLanguage)
{
    EXPECT_EQ(NumSpinRangeMessage(5241, false), "5241:Data err");
    EXPECT_EQ(NumSpinRangeMessage(5241, true), "5241:数据错误");
}

} // namespace
