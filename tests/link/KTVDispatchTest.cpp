// Where each data reply lands, what it leaves alone, and what it posts.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/link/EngineFixture.h"

namespace
{

using Target = std::function<std::span<BYTE>()>; // null: nothing stored

// One data reply: the header fields to send, the payload length, where the payload should land,
// and the single message it should post, if any.
struct StoreCase {
    std::string name;
    int block, channel, item, source;
    // Length of the Pattern payload, which may be longer or shorter than the target record.
    std::size_t payloadBytes;
    Target target;
    std::optional<LinkMessage> posted;
};

// Effect replies land in a library entry after its name bytes, so the entry's leading name is
// never overwritten.
std::span<BYTE> LibraryEffect(int index)
{
    return std::span(g_EffectLibrary[static_cast<std::size_t>(index)].bytes).subspan(image::kEffectNameSize);
}

class Dispatch : public EngineFixture
{
protected:
    // Sends a data reply while a request is the head; checks that exactly the
    // target changed (to the payload's first bytes) and that the head was taken.
    void Check(int block, int channel, int item, int source, std::span<const BYTE> payload, const Target& target)
    {
        // Start from an empty queue with a poll as head, so the reply always has a request to
        // accept.
        engine.ClearQueue();
        QueuePoll();
        const ImageSnapshot before = ImageSnapshot::Take();
        EXPECT_EQ(Feed(Reply(REPLY_DATA, block, channel, item, source, payload)), 1);
        EXPECT_EQ(engine.GetQueueSize(), 0) << "a data reply accepts the head";
        EXPECT_FALSE(engine.IsSynchronised());

        const ImageSnapshot after = ImageSnapshot::Take();
        // Rebuild the expected result from the earlier state plus the target write alone; any
        // other byte the engine changed makes the comparison fail.
        before.Restore();
        if (target) {
            const std::span<BYTE> t = target();
            // Only min(payload, target) bytes are copied, so a 200-byte mic payload fills just the
            // kInputBlockSize-byte record and a short payload changes only its first bytes.
            std::copy_n(payload.begin(), std::min(payload.size(), t.size()), t.begin());
        }
        EXPECT_TRUE(ImageSnapshot::Take() == after) << "only the target holds the payload";
        // The engine's own result is put back so the next case starts from it.
        after.Restore();
    }
};

TEST_F(Dispatch, ChannelRepliesLandInTheirRecord)
{
    using image::kEffectBlockSize;
    using image::kInputBlockSize;
    // With ITEM_TO_STORE, the source picks the destination: 0 the live image, 1 to 20 a store, and
    // for effects 21 to 40 library entries 0 to 19; with item 0 every source lands in the live
    // image.
    const int AB = ITEM_TO_STORE;
    auto live = [] { return &g_DeviceImage; };
    // Maps a 1-based store number to its array slot, so store 3 is g_PresetImages[2].
    auto store = [](int n) { return &g_PresetImages[static_cast<std::size_t>(n - 1)]; };

    // Mic data lands only for channel 0 and music only for channel 2; outputs 0 to 9 exist, so
    // output 10 stores nothing; output 9 posts preset-read for the live image and all-presets-read
    // for store 6 only; effect source 22 with item 0 posts effect-read, and library entry 19 posts
    // library-read with source 40.
    const std::vector<StoreCase> cases = {
        { "mic, item 0: live", BLOCK_MIC, 0, 0, 4, 112, [&] { return std::span<BYTE>(live()->Mic()); }, {} },
        { "mic, AB source 3: store 3", BLOCK_MIC, 0, AB, 3, 112, [&] { return std::span<BYTE>(store(3)->Mic()); }, {} },
        { "mic, AB source 25: not stored", BLOCK_MIC, 0, AB, 25, 112, nullptr, {} },
        { "mic, channel 1: no record", BLOCK_MIC, 1, 0, 0, 112, nullptr, {} },
        { "music, AB source 0: live", BLOCK_MUSIC, 2, AB, 0, 112, [&] { return std::span<BYTE>(live()->Music()); },
            {} },
        { "music, AB source 20: store 20", BLOCK_MUSIC, 2, AB, 20, 112,
            [&] { return std::span<BYTE>(store(20)->Music()); }, {} },
        { "music, channel 0: no record", BLOCK_MUSIC, 0, AB, 0, 112, nullptr, {} },
        { "input payload longer than its record", BLOCK_MIC, 0, AB, 0, 200,
            [&] { return std::span<BYTE>(live()->Mic()); }, {} },
        { "output 9, item 0 source 3: live, preset read", BLOCK_OUTPUT, 9, 0, 3, 296,
            [&] { return std::span<BYTE>(live()->Output(9)); }, LinkMessage { WM_LINK_PRESET_READ, 3, 0 } },
        { "output 9, AB source 0: live, preset read", BLOCK_OUTPUT, 9, AB, 0, 296,
            [&] { return std::span<BYTE>(live()->Output(9)); }, LinkMessage { WM_LINK_PRESET_READ, 0, 0 } },
        { "output 9, AB source 6: store 6, all presets read", BLOCK_OUTPUT, 9, AB, 6, 296,
            [&] { return std::span<BYTE>(store(6)->Output(9)); }, LinkMessage { WM_LINK_ALL_PRESETS_READ, 6, 0 } },
        { "output 9, AB source 3: store 3, silent", BLOCK_OUTPUT, 9, AB, 3, 296,
            [&] { return std::span<BYTE>(store(3)->Output(9)); }, {} },
        { "output 4, AB source 2: store 2", BLOCK_OUTPUT, 4, AB, 2, 296,
            [&] { return std::span<BYTE>(store(2)->Output(4)); }, {} },
        { "output 4, item 0 source 2: live, silent", BLOCK_OUTPUT, 4, 0, 2, 296,
            [&] { return std::span<BYTE>(live()->Output(4)); }, {} },
        { "output 10: no record", BLOCK_OUTPUT, 10, AB, 0, 296, nullptr, {} },
        { "output, AB source 21: not stored", BLOCK_OUTPUT, 0, AB, 21, 296, nullptr, {} },
        { "effect, item 0 source 22: live, effect read", BLOCK_EFFECT, 0, 0, 22, kEffectBlockSize,
            [&] { return std::span<BYTE>(live()->Effect()); }, LinkMessage { WM_LINK_EFFECT_READ, 22, 0 } },
        { "effect, item 0 source 0: live, silent", BLOCK_EFFECT, 7, 0, 0, kEffectBlockSize,
            [&] { return std::span<BYTE>(live()->Effect()); }, {} },
        { "effect, AB source 5: store 5", BLOCK_EFFECT, 0, AB, 5, kEffectBlockSize,
            [&] { return std::span<BYTE>(store(5)->Effect()); }, {} },
        { "effect, AB source 21: library entry 0", BLOCK_EFFECT, 0, AB, 21, kEffectBlockSize,
            [] { return LibraryEffect(0); }, {} },
        { "effect, AB source 40: library entry 19, library read", BLOCK_EFFECT, 0, AB, 40, kEffectBlockSize,
            [] { return LibraryEffect(19); }, LinkMessage { WM_LINK_LIBRARY_READ, 40, 0 } },
        { "effect, AB source 41: not stored", BLOCK_EFFECT, 0, AB, 41, kEffectBlockSize, nullptr, {} },
        { "effect payload longer than its record", BLOCK_EFFECT, 0, AB, 0, 296,
            [&] { return std::span<BYTE>(live()->Effect()); }, {} },
        { "library payload longer than its entry", BLOCK_EFFECT, 0, AB, 40, 296, [] { return LibraryEffect(19); },
            LinkMessage { WM_LINK_LIBRARY_READ, 40, 0 } },
        { "short payload", BLOCK_OUTPUT, 3, 0, 0, 8, [&] { return std::span<BYTE>(live()->Output(3)); }, {} },
    };
    // Makes sure the 200-byte mic case is really longer than its record.
    static_assert(kInputBlockSize < 200);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Check(c.block, c.channel, c.item, c.source, Pattern(c.payloadBytes), c.target);
        const auto posted = owner.Take();
        if (c.posted)
            EXPECT_EQ(posted, std::vector<LinkMessage> { *c.posted });
        else
            EXPECT_TRUE(posted.empty());
    }
}

TEST_F(Dispatch, SystemRepliesLandInTheirItem)
{
    // A slice of the system block: general items at bytes 0 to 7, output roles at 8 to 19 and aux
    // levels at 24 to 31.
    auto system = [](std::size_t from, std::size_t n) { return std::span(g_SystemBlock).subspan(from, n); };
    // The name stored from a reply is the first 13 header bytes.
    auto name = [](PresetImage& img) { return img.Header().first(13); };
    // Setup lands in g_LimiterSystem and posts setup-read whatever the payload length; a device-id
    // reply stores nothing, and a name for source 21 has no image to go to.
    const std::vector<StoreCase> cases = {
        { "setup", BLOCK_SYSTEM, SYS_SETUP, 0, 0, 8, [] { return std::span<BYTE>(g_LimiterSystem); },
            LinkMessage { WM_LINK_SETUP_READ, 0, 0 } },
        { "setup, longer payload", BLOCK_SYSTEM, SYS_SETUP, 0, 0, 40, [] { return std::span<BYTE>(g_LimiterSystem); },
            LinkMessage { WM_LINK_SETUP_READ, 0, 0 } },
        { "setup, short payload", BLOCK_SYSTEM, SYS_SETUP, 0, 0, 3, [] { return std::span<BYTE>(g_LimiterSystem); },
            LinkMessage { WM_LINK_SETUP_READ, 0, 0 } },
        { "general", BLOCK_SYSTEM, SYS_GENERAL, 0, 0, 8, [&] { return system(0, 8); }, {} },
        { "roles, longer payload", BLOCK_SYSTEM, SYS_OUTPUT_ROLES, 0, 0, 30, [&] { return system(8, 12); }, {} },
        { "aux levels", BLOCK_SYSTEM, SYS_AUX_LEVELS, 0, 0, 8, [&] { return system(24, 8); }, {} },
        { "aux levels, longer payload", BLOCK_SYSTEM, SYS_AUX_LEVELS, 0, 0, 296, [&] { return system(24, 8); }, {} },
        { "device id reply: ignored", BLOCK_SYSTEM, SYS_DEVICE_ID, 0, 0, 1, nullptr, {} },
        { "name of store 3", BLOCK_SYSTEM, SYS_PRESET_NAME, 0, 3, 16, [&] { return name(g_PresetImages[2]); },
            LinkMessage { WM_LINK_NAME_READ, 0, 0 } },
        { "name of the live image", BLOCK_SYSTEM, SYS_PRESET_NAME, 0, 0, 16, [&] { return name(g_DeviceImage); },
            LinkMessage { WM_LINK_NAME_READ, 0, 0 } },
        { "name of source 21: nowhere", BLOCK_SYSTEM, SYS_PRESET_NAME, 0, 21, 16, nullptr, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Name replies also put spaces into name bytes 13 and 14; set them first.
        if (c.channel == SYS_PRESET_NAME && c.source <= 20) {
            // Source 0 is the live image, and others are stores numbered from 1; source 21 is
            // skipped by the check above.
            PresetImage& img = c.source == 0 ? g_DeviceImage : g_PresetImages[static_cast<std::size_t>(c.source - 1)];
            img.Header()[13] = ' ';
            img.Header()[14] = ' ';
        }
        Check(c.block, c.channel, c.item, c.source, Pattern(c.payloadBytes), c.target);
        const auto posted = owner.Take();
        if (c.posted)
            EXPECT_EQ(posted, std::vector<LinkMessage> { *c.posted });
        else
            EXPECT_TRUE(posted.empty());
    }
}

TEST_F(Dispatch, PresetNameKeepsThirteenLettersAndTwoSpaces)
{
    // Byte 15 holds a marker to show that a name reply stops before it.
    g_PresetImages[3].Header()[15] = 0x7E;
    QueuePoll();
    const std::string letters = "ABCDEFGHIJKLMNO";
    std::vector<BYTE> payload(letters.begin(), letters.end());
    payload.push_back(0);
    // Of 16 bytes sent, letters 0 to 12 are kept, bytes 13 and 14 become spaces, and byte 15 keeps
    // its marker, giving "ABCDEFGHIJKLM" and two spaces.
    Feed(Reply(REPLY_DATA, BLOCK_SYSTEM, SYS_PRESET_NAME, 0, 4, payload));
    const auto header = g_PresetImages[3].Header();
    EXPECT_EQ(std::string(header.begin(), header.begin() + 16), "ABCDEFGHIJKLM  \x7E");

    // A short name reply changes only what arrived, and the two spaces.
    QueuePoll();
    // A two-byte reply replaces only the first two letters.
    Feed(Reply(REPLY_DATA, BLOCK_SYSTEM, SYS_PRESET_NAME, 0, 4, std::vector<BYTE> { 'x', 'y' }));
    EXPECT_EQ(std::string(header.begin(), header.begin() + 16), "xyCDEFGHIJKLM  \x7E");
}

TEST_F(Dispatch, IdentityIsStoredWholeOrZeroFilled)
{
    // Pre-fill with 0x41 so any byte the reply leaves alone shows.
    g_abDeviceIdentity.fill(0x41);
    QueuePoll();
    const std::string id = "KESTRON-31EQ-V3.1";
    Feed(Reply(REPLY_DATA, BLOCK_SYSTEM, SYS_IDENTITY, 0, 0, std::vector<BYTE>(id.begin(), id.end())));
    EXPECT_EQ(std::string(g_abDeviceIdentity.begin(), g_abDeviceIdentity.begin() + 17), id);
    EXPECT_EQ(g_abDeviceIdentity[17], 0x41) << "byte 17 is not part of the reply";
    EXPECT_EQ(owner.Take(), (std::vector<LinkMessage> { { WM_LINK_IDENTITY, 0, 0 } }));

    QueuePoll();
    // A two-byte identity zero-fills the rest of the 17, so the string ends after "KE".
    Feed(Reply(REPLY_DATA, BLOCK_SYSTEM, SYS_IDENTITY, 0, 0, std::vector<BYTE> { 'K', 'E' }));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_abDeviceIdentity.data())), "KE")
        << "a short identity does not borrow the rest of the earlier one";
    EXPECT_EQ(engine.GetQueueSize(), 0);
}

TEST_F(Dispatch, StatusReplyPostsOnlyANewInputSource)
{
    struct Row {
        std::size_t length;
        BYTE reported, source;
        bool posts;
    };
    for (const Row& r :
        { Row { 12, 0, 2, true }, Row { 12, 2, 2, false }, Row { 40, 1, 3, true }, Row { 11, 0, 2, false } }) {
        SCOPED_TRACE(r.length);
        g_byReportedSource = r.reported;
        QueuePoll();
        std::vector<BYTE> payload(r.length, 0);
        // For the 11-byte row this writes byte 10, leaving the engine no byte 11 to read.
        payload[std::min<std::size_t>(11, r.length - 1)] = r.source;
        const ImageSnapshot before = ImageSnapshot::Take();
        Feed(Reply(REPLY_DATA, BLOCK_SYSTEM, SYS_STATUS, 0, 0, payload));
        EXPECT_EQ(engine.GetQueueSize(), 0);
        EXPECT_TRUE(ImageSnapshot::Take() == before) << "the view stores the source, not the engine";
        EXPECT_EQ(g_byReportedSource, r.reported);
        if (r.posts)
            EXPECT_EQ(owner.Take(), (std::vector<LinkMessage> { { WM_LINK_STATUS, r.source, 0 } }));
        else
            EXPECT_TRUE(owner.Take().empty());
    }
}

TEST_F(Dispatch, EmptyDataReplyReportsOutdatedFirmwareAndKeepsTheHead)
{
    CSendData* head = QueuePoll();
    // A data reply with no payload.
    EXPECT_EQ(Feed(Reply(REPLY_DATA, BLOCK_OUTPUT, 9, ITEM_TO_STORE, 0)), 1);
    EXPECT_EQ(engine.GetHead(), head);
    EXPECT_EQ(g_bFirmwareOutdated.load(), 1);
    EXPECT_EQ(owner.Take(), (std::vector<LinkMessage> { { WM_LINK_FIRMWARE_OUTDATED, 0, 0 } }));
}

} // namespace
