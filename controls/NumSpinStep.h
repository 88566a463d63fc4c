#pragma once
// Stepping of the numeric edit's spin button, as pure functions. Thread-safe.

#include <string>

// pos + delta held within min..max, without overflow.
int NumSpinStep(int pos, int delta, int min, int max);

// The frequency spin's move to the neighbouring point of g_FreqTable: pos is
// the step after the click (already within min..max), cur the buddy's step
// before it. pos = cur: pos. pos > cur: the whole hertz of the table point
// after the one nearest pos (the last point at the top), at most max.
// pos < cur: the whole hertz of the point before it (point 1 at the bottom),
// at least min. 1000 Hz steps to 1030 Hz up and 972 Hz down.
int NumSpinStepFrequency(int pos, int cur, int min, int max);

// The spin's message for a position outside its range: "%d:" of the buddy's
// control id, then "数据错误" (chinese) or "Data err".
std::string NumSpinRangeMessage(int buddyId, bool chinese);
