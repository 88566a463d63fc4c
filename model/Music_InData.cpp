/*
 * Keeps the music input's name as a whole UTF-8 string guarded by m_nameLock, plus the on/off,
 * polarity, gain, delay and dynamics state that it exchanges with the device image and the
 * archive. Unlike the microphone input it has no level or switch 74, and its gain setter and
 * level-group loader pass false to StoreGain. Setters stamp their group, while CopyFrom, Serialize
 * and LoadName change state without a stamp.
 */
#include "model/Music_InData.h"

#include "model/ChannelName.h"
#include "platform/core/Archive.h"
#include "platform/core/ByteOrder.h"
#include "protocol/DeviceFrame.h"

namespace
{

namespace in = image::in;
constexpr std::size_t kSlot = in::kSlotLevel * image::kItemSize; // slot bytes are block bytes - 72

} // namespace

CMusic_InData::CMusic_InData()
    : CInputData(BLOCK_MUSIC, CHANNEL_MUSIC, image::kMusicOffset, 1)
{
    m_nGain = 60;
    SetColor(RGB(54, 121, 237));
    SetGpColor({ 255, 54, 121, 237 });
    m_strName = "Music 1";
}

void CMusic_InData::CopyFrom(const CMusic_InData& src)
{
    if (&src == this)
        return;
    // The source's name is fetched under the source's lock before this input's lock is taken, so
    // the two locks are never held together.
    const std::string name = src.GetName();
    {
        std::lock_guard lock(m_nameLock);
        m_strName = name;
    }
    m_bOnOff = src.m_bOnOff.load();
    m_bPolarity = src.m_bPolarity.load();
    StoreDynLevel(src.m_nDynLevel);
    m_nDynA = src.m_nDynA.load();
    m_nDynB = src.m_nDynB.load();
    CopyCommonFrom(src);
}

void CMusic_InData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << GetName();
        // Eight 32-bit values. The dynamics level is written whole here, not cut to 16 bits.
        for (const int v : { m_bOnOff.load(), m_bPolarity.load(), m_nGain.load(), m_nDelay.load(), m_nThreshold.load(),
                 m_nDynLevel.load(), m_nDynA.load(), m_nDynB.load() })
            ar << LONG { v };
        GetEq().Serialize(ar);
        return;
    }
    std::string name;
    // All values are read into locals first, so an archive that throws leaves this input as it
    // was.
    LONG onOff = 0, polarity = 0, gain = 0, delay = 0, threshold = 0, dynLevel = 0, dynA = 0, dynB = 0;
    ar >> name >> onOff >> polarity >> gain >> delay >> threshold >> dynLevel >> dynA >> dynB;
    GetEq().Serialize(ar); // changes nothing when it throws
    {
        std::lock_guard lock(m_nameLock);
        m_strName = name;
    }
    m_bOnOff = onOff;
    m_bPolarity = polarity;
    StoreGain(gain, true);
    m_nDelay = delay;
    m_nThreshold = threshold;
    StoreDynLevel(dynLevel);
    m_nDynA = dynA;
    m_nDynB = dynB;
}

std::string CMusic_InData::GetName() const
{
    std::lock_guard lock(m_nameLock);
    return m_strName;
}

void CMusic_InData::SetName(const std::string& name)
{
    {
        std::lock_guard lock(m_nameLock);
        m_strName = name;
    }
    Stamp(m_bNameStamp);
}

std::string CMusic_InData::NameForField() const
{
    return GetName();
}

void CMusic_InData::LoadName(std::span<const BYTE, in::kNameSize> field)
{
    // The text is built outside the lock; only the move into m_strName is guarded.
    std::string name = LoadedNameText(field);
    std::lock_guard lock(m_nameLock);
    m_strName = std::move(name);
}

void CMusic_InData::SetGain(int gain)
{
    StoreGain(gain, false);
    Stamp(m_bLevelStamp);
}

void CMusic_InData::SetDynLevel(int v)
{
    StoreDynLevel(v);
    Stamp(m_bDynStamp);
}

void CMusic_InData::LoadLevelGroup(SlotBytes slot)
{
    m_bOnOff = slot[in::kOnOff - kSlot];
    m_bPolarity = slot[in::kPolarity - kSlot];
    // Gain is read as a signed 16-bit value. The slot's level and switch bytes are left untouched.
    StoreGain(bytes::GetI16(slot.data() + (in::kGain - kSlot)), false);
    m_nDelay = bytes::GetI16(slot.data() + (in::kDelay - kSlot));
}

void CMusic_InData::WriteLevelGroup(BYTE* block) const
{
    block[in::kOnOff] = static_cast<BYTE>(m_bOnOff & 0xFF);
    block[in::kPolarity] = static_cast<BYTE>(m_bPolarity & 0xFF);
    bytes::PutU16(block + in::kGain, static_cast<std::uint16_t>(GetDeviceGain() & 0xFFFF));
    bytes::PutU16(block + in::kDelay, static_cast<std::uint16_t>(m_nDelay & 0xFFFF));
}
