/*
 * Builds the frames the host sends: single-item writes, whole-block writes, block read requests,
 * and system reads and writes, each wrapped in a CSendData. Records are read from the shared live
 * image, preset stores, effect library and system blocks while g_csLink is held. ChannelRecord
 * decides which record a block and channel address. An invalid argument, or a payload too large
 * for MakeFrame, yields null.
 */
#include "protocol/FrameBuilders.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <span>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "protocol/LinkGlobals.h"

namespace
{

// A parameter write carries exactly one item of the record.
constexpr std::size_t kParamPayload = image::kItemSize;
// Read requests carry eight zero bytes, so each request frame is 24 bytes.
constexpr std::size_t kRequestPayload = 8;

bool IsByte(int v)
{
    return v >= 0 && v <= 0xFF;
}

// The record that block and channel address in img; empty when they address none.
std::span<BYTE> ChannelRecord(PresetImage& img, int block, int channel)
{
    switch (block) {
    case BLOCK_MIC:
        // Each input block answers only on its own channel: the mic block on channel 0 and the
        // music block on channel 2.
        return channel == CHANNEL_MIC ? std::span<BYTE>(img.Mic()) : std::span<BYTE>();
    case BLOCK_MUSIC:
        return channel == CHANNEL_MUSIC ? std::span<BYTE>(img.Music()) : std::span<BYTE>();
    case BLOCK_OUTPUT:
        if (channel < 0 || channel >= static_cast<int>(image::kOutputCount))
            return {};
        return img.Output(static_cast<std::size_t>(channel));
    case BLOCK_EFFECT:
        // The channel does not move the effect record; it only has to fit its byte.
        return IsByte(channel) ? std::span<BYTE>(img.Effect()) : std::span<BYTE>();
    default:
        return {};
    }
}

// Bytes of a record that a whole-block write carries.
std::size_t WholeBlockBytes(int block)
{
    switch (block) {
    case BLOCK_MIC:
    case BLOCK_MUSIC:
        return image::kInputBlockSize;
    case BLOCK_OUTPUT:
        return image::kOutputRecordSize;
    case BLOCK_EFFECT:
        return image::fx::kWholeBlockBytes;
    default:
        return 0;
    }
}

BYTE OutputLinkFlag(int channel)
{
    return IsLinkedOutput(channel) ? 1 : 0;
}

BYTE DeviceId()
{
    // Only the low byte of the shared id goes into the frame.
    return static_cast<BYTE>(g_nDeviceId.load() & 0xFF);
}

std::unique_ptr<CSendData> Wrap(std::vector<BYTE> frame)
{
    // MakeFrame returns an empty vector for an oversize payload, and that becomes null here.
    if (frame.empty())
        return nullptr;
    auto record = std::make_unique<CSendData>();
    // The length is taken before the move, which leaves frame empty.
    const int length = static_cast<int>(frame.size());
    record->SetBuffer(std::move(frame));
    record->SetLength(length);
    return record;
}

std::unique_ptr<CSendData> StatusPoll()
{
    const std::array<BYTE, kRequestPayload> zeros {};
    // The poll reads no image, so it takes no lock. With its 8-byte payload it is a 24-byte frame.
    return Wrap(MakeFrame({ CMD_READ, DeviceId(), SOURCE_LIVE, BLOCK_SYSTEM, SYS_STATUS, 0, 0 }, zeros));
}

} // namespace

std::unique_ptr<CSendData> BuildParamFrame(int block, int channel, int item)
{
    // Polls ignore channel and item.
    if (block == BLOCK_POLL)
        return StatusPoll();
    std::lock_guard lock(g_csLink);
    // The record is a span into g_DeviceImage. MakeFrame copies it out before the lock is released
    // at return.
    const std::span<BYTE> record = ChannelRecord(g_DeviceImage, block, channel);
    if (record.empty() || item < 0)
        return nullptr;
    // Output bytes 296 and 297 belong to no item.
    const std::size_t itemBytes = block == BLOCK_OUTPUT ? image::kOutputRecordSize : record.size();
    // Item n starts at n * kItemSize and is rejected unless the whole item lies within itemBytes.
    const std::size_t offset = static_cast<std::size_t>(item) * image::kItemSize;
    if (offset + kParamPayload > itemBytes)
        return nullptr;

    BYTE link = 0;
    // Only these output items carry the channel's link flag; every other write sends 0.
    if (block == BLOCK_OUTPUT && (item <= 30 || item == image::out::kItemCrossover || item == image::out::kItemLevelsA))
        link = OutputLinkFlag(channel);
    const FrameHeader header { CMD_WRITE, DeviceId(), SOURCE_LIVE, static_cast<BYTE>(block), static_cast<BYTE>(channel),
        static_cast<BYTE>(item), link };
    return Wrap(MakeFrame(header, record.subspan(offset, kParamPayload)));
}

std::unique_ptr<CSendData> BuildBlockFrame(int source, int block, int channel, int fromLive, int fromStore)
{
    // Sources 0 to 40 cover the live image, the 20 stores and the 20 effect entries. Each branch
    // below narrows this range further.
    if (source < SOURCE_LIVE || source > SOURCE_LAST_EFFECT)
        return nullptr;
    const std::size_t count = WholeBlockBytes(block);
    if (count == 0)
        return nullptr;

    std::lock_guard lock(g_csLink);
    std::span<BYTE> record;
    if (fromLive) {
        record = ChannelRecord(g_DeviceImage, block, channel);
        // record points into the live image, so sending the music block to a store also leaves its
        // on/off byte at 1 in g_DeviceImage itself.
        if (!record.empty() && block == BLOCK_MUSIC && source != SOURCE_LIVE)
            record[image::in::kOnOff] = 1;
    } else if (fromStore || block != BLOCK_EFFECT) {
        if (source < SOURCE_FIRST_STORE || source > SOURCE_LAST_STORE)
            return nullptr;
        // Store n (1 to 20) is g_PresetImages[n - 1].
        record = ChannelRecord(g_PresetImages[static_cast<std::size_t>(source - SOURCE_FIRST_STORE)], block, channel);
    } else {
        // The upper bound of 40 is already checked above, so entries 21 to 40 map to library
        // indices 0 to 19.
        if (source < SOURCE_FIRST_EFFECT || !IsByte(channel))
            return nullptr;
        auto& entry = g_EffectLibrary[static_cast<std::size_t>(source - SOURCE_FIRST_EFFECT)];
        // The entry's leading name bytes are skipped; only the bytes after them are sent.
        record = std::span<BYTE>(entry.bytes).subspan(image::kEffectNameSize);
    }
    if (record.empty())
        return nullptr;

    const FrameHeader header { CMD_WRITE, DeviceId(), static_cast<BYTE>(source), static_cast<BYTE>(block),
        static_cast<BYTE>(channel), 0, block == BLOCK_OUTPUT ? OutputLinkFlag(channel) : BYTE(0) };
    // Only the first count bytes of the record are sent, which is the size WholeBlockBytes gives
    // for the block.
    return Wrap(MakeFrame(header, record.first(count)));
}

std::unique_ptr<CSendData> BuildRequestFrame(int source, int block, int channel, int toLive, int /*flag*/)
{
    if (source < SOURCE_LIVE || source > SOURCE_LAST_EFFECT || WholeBlockBytes(block) == 0)
        return nullptr;
    {
        std::lock_guard lock(g_csLink);
        // The live image only serves to check that block and channel address a record. The lock is
        // released before the frame is built.
        if (ChannelRecord(g_DeviceImage, block, channel).empty())
            return nullptr;
    }
    // A request with toLive set for a store or library source uses item 0. Every other request
    // uses ITEM_TO_STORE, so the reply goes to the store named by the source.
    const BYTE item = (toLive && source != SOURCE_LIVE) ? 0 : ITEM_TO_STORE;
    const FrameHeader header { CMD_READ, DeviceId(), static_cast<BYTE>(source), static_cast<BYTE>(block),
        static_cast<BYTE>(channel), item, 0 };
    const std::array<BYTE, kRequestPayload> zeros {};
    return Wrap(MakeFrame(header, zeros));
}

std::unique_ptr<CSendData> BuildSystemRequestFrame(int item, int source, int newId)
{
    if (!IsByte(item) || !IsByte(source))
        return nullptr;
    // The system item goes in the channel byte (byte 8), and the item byte stays 0.
    FrameHeader header { CMD_READ, DeviceId(), static_cast<BYTE>(source), BLOCK_SYSTEM, static_cast<BYTE>(item), 0, 0 };
    if (item == SYS_DEVICE_ID) {
        if (!IsByte(newId))
            return nullptr;
        // For a device id change the header already carries the new id, and the one payload byte
        // repeats it, giving a 17-byte frame.
        header.deviceId = static_cast<BYTE>(newId);
        const std::array<BYTE, 1> payload { static_cast<BYTE>(newId) };
        return Wrap(MakeFrame(header, payload));
    }
    const std::array<BYTE, kRequestPayload> zeros {};
    return Wrap(MakeFrame(header, zeros));
}

std::unique_ptr<CSendData> BuildSystemFrame(int item, int source)
{
    if (!IsByte(source))
        return nullptr;
    // Held while the payload is copied out of the shared system blocks and images.
    std::lock_guard lock(g_csLink);
    std::vector<BYTE> payload;
    switch (item) {
    case SYS_SETUP:
        payload.assign(g_LimiterSystem.begin(), g_LimiterSystem.end());
        break;
    case SYS_PRESET_NAME: {
        if (source > SOURCE_LAST_STORE)
            return nullptr;
        // Source 0 is the live image and 1 to 20 are the stores; larger sources were rejected just
        // above.
        PresetImage& img = source == SOURCE_LIVE
            ? g_DeviceImage
            : g_PresetImages[static_cast<std::size_t>(source - SOURCE_FIRST_STORE)];
        const auto header = img.Header();
        // One byte short of the name field, then a 0, so the name sent is always terminated.
        payload.assign(header.begin(), header.begin() + image::kPresetNameSize - 1);
        payload.push_back(0);
        break;
    }
    case SYS_FACTORY_RESET:
        // Seven zero bytes.
        payload.assign(7, 0);
        break;
    case SYS_GENERAL:
        // The general settings are the first 8 bytes of the system block.
        payload.assign(g_SystemBlock.begin(), g_SystemBlock.begin() + 8);
        break;
    case SYS_OUTPUT_ROLES:
        // The output roles are the 12 bytes starting at kRoles.
        payload.assign(g_SystemBlock.begin() + image::sys::kRoles, g_SystemBlock.begin() + image::sys::kRoles + 12);
        break;
    case SYS_AUX_LEVELS:
        // The aux levels run from kAuxLevels to the end of the system block.
        payload.assign(g_SystemBlock.begin() + image::sys::kAuxLevels, g_SystemBlock.end());
        break;
    default:
        return nullptr;
    }
    const FrameHeader header { CMD_WRITE, DeviceId(), static_cast<BYTE>(source), BLOCK_SYSTEM, static_cast<BYTE>(item),
        0, 0 };
    return Wrap(MakeFrame(header, payload));
}
