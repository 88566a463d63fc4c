#pragma once
// A crossover filter's 4-byte record in a channel block: the device frequency
// (16 bits, little-endian), the family and the slope. The effect and the
// inputs keep their high-pass and low-pass filters in such records.

#include "model/Filter.h"
#include "platform/core/Types.h"

constexpr int kCrossoverRecordSize = 4;

// Sets the filter from the record without stamping it; a null filter is skipped.
void LoadCrossoverRecord(CFilter* filter, const BYTE* record);
// Writes the filter's record; a null filter writes nothing.
void WriteCrossoverRecord(const CFilter* filter, BYTE* record);
