/*
 * Moves a crossover filter between a CFilter and its 4-byte record: the frequency in bytes 0..1,
 * the family in byte 2 and the slope in byte 3.
 */
#include "model/CrossoverRecord.h"

#include "platform/core/ByteOrder.h"

void LoadCrossoverRecord(CFilter* filter, const BYTE* record)
{
    if (filter == nullptr)
        return;
    filter->SetFreq(bytes::GetI16(record), 0);
    filter->SetFamily(record[2], 0);
    filter->SetSlope(record[3], 0);
    // The unstamped SetFreq has made both frequencies equal, so this step only clears the pending
    // stamp.
    filter->StepDeviceFreq(0);
}

void WriteCrossoverRecord(const CFilter* filter, BYTE* record)
{
    if (filter == nullptr)
        return;
    // The record carries the device frequency, not the edited one.
    bytes::PutU16(record, static_cast<std::uint16_t>(filter->GetDeviceFreq() & 0xFFFF));
    record[2] = static_cast<BYTE>(filter->GetFamily() & 0xFF);
    record[3] = static_cast<BYTE>(filter->GetSlope() & 0xFF);
}
