#pragma once
// The frequency and Q tables and the mappings between values and graph pixels.
// The graph spans +20 dB (y = 0) to -20 dB (y = height) and three decades
// from 20 Hz (x = 0), each decade width / 3 pixels wide (integer division).

#include <array>
#include <string>

#include "platform/core/Types.h"

constexpr int kFreqPoints = 241;
constexpr int kFreqIndex1k = 136;
constexpr int kQPoints = 296;

// 241 frequencies in hertz, 1/24 octave apart, 19.7 Hz to 20 kHz.
extern const std::array<double, kFreqPoints> g_FreqTable;
// Q of bandwidth index i (0.05 + 0.01 i octave), rounded to three decimals.
extern const std::array<double, kQPoints> g_QTable;

int GainToY(double dB, int height);
double GainToYf(double dB, int height);
// Gain at a pixel row, moved 0.5 away from zero (+0.5 above 0, -0.5 at or below).
// 0 for a height of 0 or less.
double YToGain(int y, int height);
// Frequency to pixel column: (width / 3) log10(hertz / 20), truncated toward
// zero, so frequencies outside the table map outside 0..width. Zero, negative
// hertz and NaN map as the table's lowest frequency, +infinity as its highest.
int FreqToX(double hertz, int width);
double FreqToXf(double hertz, int width);
// Pixel column to whole hertz, 20..20000; 20 when the plot is narrower than 3 pixels.
int XToFreq(int x, int width);
// Index of the nearest table frequency; a tie gets the upper point.
int FreqToIndex(double hertz);
// First index whose Q is at or below q; 295 when q is below every entry.
int QToIndex(double q);
// Q of index i, clamped to the table.
double IndexToQ(int i);
// Delay steps as milliseconds, without a unit.
std::string FormatDelay(int step);
