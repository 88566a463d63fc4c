/*
 * Pure stepping helpers behind CNumSpin: a clamped integer step, the move to a neighbouring
 * frequency-table point, and the out-of-range message.
 */
#include "controls/NumSpinStep.h"

#include <algorithm>

#include "image/Tables.h"
#include "platform/core/Text.h"

int NumSpinStep(int pos, int delta, int min, int max)
{
    // The sum is taken in long long so that pos + delta cannot overflow before it is clamped.
    const long long p = static_cast<long long>(pos) + delta;
    if (p > max)
        return max;
    if (p < min)
        return min;
    return static_cast<int>(p);
}

int NumSpinStepFrequency(int pos, int cur, int min, int max)
{
    if (pos == cur)
        return pos;
    const int i = FreqToIndex(pos);
    if (pos > cur) {
        const int next = std::min(i + 1, kFreqPoints - 1);
        return std::min(static_cast<int>(g_FreqTable[static_cast<std::size_t>(next)]), max);
    }
    // Going down never goes below table point 1, even when the nearest point is 0 or 1.
    const int prev = std::max(i - 1, 1);
    return std::max(static_cast<int>(g_FreqTable[static_cast<std::size_t>(prev)]), min);
}

std::string NumSpinRangeMessage(int buddyId, bool chinese)
{
    return text::FormatC("%d:", buddyId) + (chinese ? "数据错误" : "Data err");
}
