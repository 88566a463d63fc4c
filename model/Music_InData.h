#pragma once
// CMusic_InData: the music input (InputBlock at image offset 296, channel 2,
// block 2). The link scans its level-group and threshold stamps and sends
// those groups. It has no level and no switch 74 (block bytes 72 and 74 are
// never written) and no mute setter: its mute changes only when an archive
// is loaded, and its gain setter leaves it alone.
//
// Constructed as its route sets it up: name "Music 1", channel 2, curve colour
// RGB(54,121,237), the input equaliser (40 Hz to 10 kHz, crossovers in item 10).
// On/off 0, gain 60 (-20 dB), threshold 40, dynamics level 500.
// Threads: as CInputData.

#include <string>

#include "model/InputData.h"

class CArchive;

class CMusic_InData : public CInputData
{
public:
    CMusic_InData();

    // Copies name, on/off, polarity, gain, delay, the dynamics group and the
    // equaliser of src. No stamp.
    void CopyFrom(const CMusic_InData& src);
    // Name, on/off, polarity, gain, delay, threshold, dynamics level, values A
    // and B (32-bit each), then the equaliser. Loading reads everything before
    // it changes the input, so a failed load (CArchiveException) leaves it as
    // it was; then mute := (gain == 0). No stamp.
    void Serialize(CArchive& ar);

    // The nine bands (entries - 2).
    int GetBandCount() const { return GetEq().GetSize() - 2; }

    std::string GetName() const;
    // Stores the text; the image's field takes at most seven bytes of it. Name stamp.
    void SetName(const std::string& name);

    // Gain; mute stays. Level-group stamp.
    void SetGain(int gain);
    // Dynamics level; stamps the dynamics group.
    void SetDynLevel(int v);

    // Frame item of the name, its low 8 bits; no stamp.
    void SetNameItem(int item) { m_nNameItem = item & 0xFF; }

    // Level group from bytes 72..79: polarity, on/off, delay, gain; mute stays.
    void LoadLevelGroup(SlotBytes slot) override;

private:
    void WriteLevelGroup(BYTE* block) const override;
    std::string NameForField() const override;
    // At most seven bytes up to a zero, never half a character, trimmed.
    void LoadName(std::span<const BYTE, image::in::kNameSize> field) override;

    std::string m_strName; // guarded by m_nameLock
};
