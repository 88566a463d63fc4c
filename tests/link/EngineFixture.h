#pragma once
// A command engine with a recording owner, the USB device open, and helpers
// that build reply frames and hand them to the engine as the link does.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "protocol/FrameBuilders.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/RecordingLinkOwner.h"

// Every byte the dispatcher may write, to show what a reply changed.
struct ImageSnapshot {
    PresetImage live;
    std::array<PresetImage, image::kPresetStoreCount> stores;
    std::array<EffectLibraryEntry, image::kEffectLibraryCount> library;
    std::array<BYTE, image::kSystemBlockSize> system;
    std::array<BYTE, image::kSetupBlockSize> setup;
    std::array<BYTE, image::kIdentitySize> identity;
    std::array<BYTE, image::kDelayPositionTableSize> positions;

    static ImageSnapshot Take()
    {
        return { g_DeviceImage, g_PresetImages, g_EffectLibrary, g_SystemBlock, g_LimiterSystem, g_abDeviceIdentity,
            g_DelayPositions };
    }
    void Restore() const
    {
        g_DeviceImage = live;
        g_PresetImages = stores;
        g_EffectLibrary = library;
        g_SystemBlock = system;
        g_LimiterSystem = setup;
        g_abDeviceIdentity = identity;
        g_DelayPositions = positions;
    }
    bool operator==(const ImageSnapshot& o) const
    {
        return live.bytes == o.live.bytes
            && std::ranges::equal(stores, o.stores, {}, &PresetImage::bytes, &PresetImage::bytes)
            && std::ranges::equal(library, o.library, {}, &EffectLibraryEntry::bytes, &EffectLibraryEntry::bytes)
            && system == o.system && setup == o.setup && identity == o.identity && positions == o.positions;
    }
};

class EngineFixture : public LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        g_bHidOpen = 1;
        engine.SetOwner(&owner);
    }

    // A reply frame as the processor sends it.
    static std::vector<BYTE> Reply(
        int cls, int block = 0, int channel = 0, int item = 0, int source = 0, std::span<const BYTE> payload = {})
    {
        const FrameHeader h { static_cast<BYTE>(cls), 1, static_cast<BYTE>(source), static_cast<BYTE>(block),
            static_cast<BYTE>(channel), static_cast<BYTE>(item), 0 };
        return MakeFrame(h, payload);
    }
    static std::vector<BYTE> Ack() { return Reply(REPLY_ACK, BLOCK_SYSTEM, SYS_STATUS); }

    // Hands bytes to the engine in input reports of 312 frame bytes, as the
    // worker reads them; answers each report's result.
    std::vector<int> FeedReports(std::span<const BYTE> bytes)
    {
        std::vector<int> results;
        do {
            const std::size_t n = std::min(bytes.size(), HID_REPORT_SIZE - 1);
            g_abInReport.fill(0);
            std::copy_n(bytes.begin(), n, g_abInReport.begin() + 1);
            results.push_back(engine.RxFromHid(static_cast<int>(HID_REPORT_SIZE)));
            EXPECT_TRUE(std::ranges::all_of(g_abInReport, [](BYTE b) { return b == 0; }))
                << "the engine zeroes the report it takes";
            bytes = bytes.subspan(n);
        } while (!bytes.empty());
        return results;
    }
    // One report's result.
    int Feed(std::span<const BYTE> bytes)
    {
        const auto results = FeedReports(bytes);
        return results.back();
    }

    // Queues a record that has gone out whole (as the head is while its reply
    // is awaited) and answers it.
    CSendData* QueueSent(std::unique_ptr<CSendData> record)
    {
        CSendData* raw = record.get();
        HidReport out;
        while (raw->NextUsbChunk(out)) { }
        engine.QueuePacket(std::move(record));
        return raw;
    }
    CSendData* QueuePoll() { return QueueSent(BuildParamFrame(BLOCK_POLL, 0, 0)); }

    RecordingLinkOwner owner;
    CKTVCommand engine;
};

// Bytes i * 7 + 3, so every byte of a payload differs from its neighbours.
inline std::vector<BYTE> Pattern(std::size_t n, int seed = 3)
{
    std::vector<BYTE> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>(i * 7 + static_cast<std::size_t>(seed));
    return v;
}
