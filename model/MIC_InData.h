#pragma once
// CMIC_InData: the microphone input (InputBlock at image offset 184, channel
// 0, block 1). Beside what every input has (CInputData) it holds a level, the
// switch that travels in byte 74, a mute of its own, and a name of eight CP936
// bytes (not terminated when all eight are used).
//
// Constructed as its route sets it up: name "Mic 1", channel 0, curve colour
// RGB(255,128,51), the input equaliser (40 Hz to 10 kHz, crossovers in item 10).
// On/off 1, switch 74 1, gain 40 (-40 dB), threshold 40, dynamics level 500.
// Threads: as CInputData.

#include <array>
#include <string>

#include "model/InputData.h"

class CArchive;

class CMIC_InData : public CInputData
{
public:
    CMIC_InData();

    // Copies the name, gain (mute := gain == 0), delay and equaliser of src. No stamp.
    void CopyFrom(const CMIC_InData& src);
    // Name, level, on/off, polarity, switch 74, gain, delay, threshold (32-bit),
    // dynamics level (16-bit), values A and B and the all-bypassed flag
    // (32-bit), then the equaliser. Loading reads everything before it changes
    // the input, so a failed load (CArchiveException) leaves it as it was; the
    // name keeps its first eight bytes, and mute := (gain == 0). No stamp.
    void Serialize(CArchive& ar);

    // All eleven entries: bands, high-pass, low-pass.
    int GetEqCount() const { return GetEq().GetSize(); }

    // The name's bytes up to the first zero (at most eight), as text.
    std::string GetNameText() const;
    // A copy of the eight name bytes.
    std::array<BYTE, image::in::kNameSize> GetNameBuffer() const;
    // Keeps at most eight CP936 bytes (never half a character), zero-filled;
    // name stamp.
    void SetName(const std::string& name);

    // Level-group values; each stamps the level group.
    void SetLevel(int v);
    int GetLevel() const { return m_nLevel; }
    void SetSwitch74(int v);
    int GetSwitch74() const { return m_nSwitch74; }
    // Also mute := (gain == 0).
    void SetGain(int gain);
    void SetMute(BOOL b);
    BOOL GetMute() const { return m_bMute; }
    // Held as a signed 16-bit value; stamps the dynamics group.
    void SetDynLevel(int v);

    // Frame items; no stamp. The level-group, threshold and dynamics items keep
    // their low 8 bits.
    void SetNameItem(int item) { m_nNameItem = item; }
    void SetLevelItem(int item) { m_nLevelItem = item & 0xFF; }
    void SetThresholdItem(int item) { m_nThresholdItem = item & 0xFF; }
    int GetThresholdItem() const { return m_nThresholdItem; }
    void SetDynItem(int item) { m_nDynItem = item & 0xFF; }

    // Level 0: " OFF " (" 关 "); else " %dLevel" (" %d级").
    std::string GetLevelText() const;

    // Level group from bytes 72..79: level, polarity, switch 74, on/off, delay,
    // gain; mute := (gain == 0).
    void LoadLevelGroup(SlotBytes slot) override;

private:
    void WriteLevelGroup(BYTE* block) const override;
    std::string NameForField() const override;
    // At most seven bytes (the field's terminator stays), never half a
    // character; a name the processor filled to eight bytes would otherwise be
    // refused or cut wherever it is written back.
    void LoadName(std::span<const BYTE, image::in::kNameSize> field) override;
    void StoreName(const std::string& name);

    std::array<BYTE, image::in::kNameSize> m_abName {}; // guarded by m_nameLock
    std::atomic<int> m_nLevel { 0 };
    std::atomic<int> m_nSwitch74 { 1 };
};
