/*
 * Keeps the microphone input's own state beside what CInputData holds: an eight-byte CP936 name
 * guarded by m_nameLock, a level, the switch-74 value, and a gain whose mute follows it. Setters
 * store a value and then stamp its group. StoreName, CopyFrom, Serialize and the Load methods
 * change state without a stamp. LoadLevelGroup indexes a slot by block offset less kSlot, while
 * WriteLevelGroup writes at the block's own offsets, so both use the same in:: constants.
 */
#include "model/MIC_InData.h"

#include <algorithm>
#include <string_view>

#include "model/ChannelName.h"
#include "platform/core/Archive.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Text.h"
#include "protocol/DeviceFrame.h"

namespace
{

namespace in = image::in;
// kSlotLevel items of kItemSize bytes. Subtracting it turns a block offset into a slot index, so a
// field at block byte 74 is slot[2].
constexpr std::size_t kSlot = in::kSlotLevel * image::kItemSize; // slot bytes are block bytes - 72

// The CP936 bytes of a name, at most eight of them, never half a character.
std::array<BYTE, in::kNameSize> NameField(std::string_view cp936)
{
    std::array<BYTE, in::kNameSize> field {};
    // Example: "ABC" followed by three double-byte characters is nine bytes. The prefix stops at
    // seven so the last character is not split, and the eighth byte stays zero from the
    // initialiser.
    const std::size_t n = text::Cp936PrefixLength(cp936, field.size());
    std::copy_n(cp936.begin(), n, field.begin());
    return field;
}

} // namespace

CMIC_InData::CMIC_InData()
    : CInputData(BLOCK_MIC, CHANNEL_MIC, image::kMicOffset, 0)
{
    m_bOnOff = 1;
    m_nGain = 40;
    SetColor(RGB(255, 128, 51));
    SetGpColor({ 255, 255, 128, 51 });
    StoreName("Mic 1");
}

void CMIC_InData::CopyFrom(const CMIC_InData& src)
{
    if (&src == this)
        return;
    StoreName(src.GetNameText());
    CopyCommonFrom(src);
    // Mute follows the gain that was just copied: a gain of 0 mutes, and any other gain unmutes.
    m_bMute = m_nGain == 0 ? 1 : 0;
}

void CMIC_InData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << GetNameText();
        for (const int v : { m_nLevel.load(), m_bOnOff.load(), m_bPolarity.load(), m_nSwitch74.load(), m_nGain.load(),
                 m_nDelay.load(), m_nThreshold.load() })
            ar << LONG { v };
        // Only the low 16 bits are written. Loading casts back through int16_t, so -1 goes out as
        // 0xFFFF and comes back as -1.
        ar << static_cast<WORD>(m_nDynLevel & 0xFFFF);
        for (const int v : { m_nDynA.load(), m_nDynB.load(), m_bAllBypassed })
            ar << LONG { v };
        GetEq().Serialize(ar);
        return;
    }
    // Every field is read into locals first, and the members are assigned only after the equaliser
    // has loaded. An exception from the archive therefore leaves the input unchanged.
    std::string name;
    LONG level = 0, onOff = 0, polarity = 0, switch74 = 0, gain = 0, delay = 0, threshold = 0;
    WORD dynLevel = 0;
    LONG dynA = 0, dynB = 0, allBypassed = 0;
    ar >> name >> level >> onOff >> polarity >> switch74 >> gain >> delay >> threshold >> dynLevel >> dynA >> dynB
        >> allBypassed;
    GetEq().Serialize(ar); // changes nothing when it throws
    StoreName(name);
    m_nLevel = level;
    m_bOnOff = onOff;
    m_bPolarity = polarity;
    m_nSwitch74 = switch74;
    // Gain goes through StoreGain with true, as SetGain and LoadLevelGroup do, rather than through
    // a plain store.
    StoreGain(gain, true);
    m_nDelay = delay;
    m_nThreshold = threshold;
    m_nDynLevel = static_cast<std::int16_t>(dynLevel);
    m_nDynA = dynA;
    m_nDynB = dynB;
    m_bAllBypassed = allBypassed;
}

// ---- Name ------------------------------------------------------------------------

std::string CMIC_InData::GetNameText() const
{
    const auto field = GetNameBuffer();
    const auto* chars = reinterpret_cast<const char*>(field.data());
    // The length runs to the first zero byte, or is eight when all eight bytes are used. "Mic 1"
    // gives five.
    const std::size_t len = static_cast<std::size_t>(std::find(chars, chars + field.size(), '\0') - chars);
    return text::Cp936ToUtf8(std::string_view(chars, len));
}

std::array<BYTE, in::kNameSize> CMIC_InData::GetNameBuffer() const
{
    std::lock_guard lock(m_nameLock);
    return m_abName;
}

void CMIC_InData::StoreName(const std::string& name)
{
    // Conversion and truncation happen before the lock is taken. The lock covers only the array
    // assignment, so GetNameBuffer never sees a half-written field.
    const auto field = NameField(text::Utf8ToCp936(name));
    std::lock_guard lock(m_nameLock);
    m_abName = field;
}

void CMIC_InData::SetName(const std::string& name)
{
    StoreName(name);
    Stamp(m_bNameStamp);
}

std::string CMIC_InData::NameForField() const
{
    return GetNameText();
}

void CMIC_InData::LoadName(std::span<const BYTE, in::kNameSize> field)
{
    std::array<BYTE, in::kNameSize> name {};
    // Only LoadedNameLength bytes are copied into a zeroed array, so field bytes past that length
    // never reach m_abName.
    std::copy_n(field.begin(), LoadedNameLength(field), name.begin());
    std::lock_guard lock(m_nameLock);
    m_abName = name;
}

// ---- Level group -------------------------------------------------------------------

void CMIC_InData::SetLevel(int v)
{
    m_nLevel = v;
    Stamp(m_bLevelStamp);
}

void CMIC_InData::SetSwitch74(int v)
{
    m_nSwitch74 = v;
    Stamp(m_bLevelStamp);
}

void CMIC_InData::SetGain(int gain)
{
    StoreGain(gain, true);
    Stamp(m_bLevelStamp);
}

void CMIC_InData::SetMute(BOOL b)
{
    m_bMute = b;
    Stamp(m_bLevelStamp);
}

void CMIC_InData::SetDynLevel(int v)
{
    // Only the low 16 bits survive, read as signed: 65535 becomes -1 and 70000 becomes 4464.
    StoreDynLevel(static_cast<std::int16_t>(v & 0xFFFF));
    Stamp(m_bDynStamp);
}

void CMIC_InData::LoadLevelGroup(SlotBytes slot)
{
    // Single-byte fields arrive as 0..255. Delay and gain are signed 16-bit reads, so a gain with
    // its top bit set arrives negative.
    m_nLevel = slot[in::kMicLevel - kSlot];
    m_bPolarity = slot[in::kPolarity - kSlot];
    m_bOnOff = slot[in::kOnOff - kSlot];
    m_nSwitch74 = slot[in::kSwitch - kSlot];
    m_nDelay = bytes::GetI16(slot.data() + (in::kDelay - kSlot));
    StoreGain(bytes::GetI16(slot.data() + (in::kGain - kSlot)), true);
}

void CMIC_InData::WriteLevelGroup(BYTE* block) const
{
    // Each value keeps only its low byte or its low 16 bits, so a level of 300 would be written as
    // 44.
    block[in::kMicLevel] = static_cast<BYTE>(m_nLevel & 0xFF);
    block[in::kSwitch] = static_cast<BYTE>(m_nSwitch74 & 0xFF);
    block[in::kOnOff] = static_cast<BYTE>(m_bOnOff & 0xFF);
    block[in::kPolarity] = static_cast<BYTE>(m_bPolarity & 0xFF);
    bytes::PutU16(block + in::kDelay, static_cast<std::uint16_t>(m_nDelay & 0xFFFF));
    bytes::PutU16(block + in::kGain, static_cast<std::uint16_t>(GetDeviceGain() & 0xFFFF));
}

std::string CMIC_InData::GetLevelText() const
{
    const int v = m_nLevel;
    // g_bChineseUI picks the language. Level 0 has its own word; any other level is formatted, so
    // 3 gives " 3Level".
    if (g_bChineseUI.load())
        return v == 0 ? std::string(" 关 ") : text::FormatC(" %d级", v);
    return v == 0 ? std::string(" OFF ") : text::FormatC(" %dLevel", v);
}
