// The view's batches against the in-process emulator: what reaches the
// processor in which order, the numbering as the progress bar sees it, and
// the batch ends; bracketed resends and silenced link groups.

#include <atomic>
#include <functional>

#include "ViewLinkFixture.h"
#include "image/TextFields.h"
#include "platform/ui/Button.h"
#include "tests/support/RecordingLinkOwner.h"

namespace
{

// One expected frame: class, block, channel, source.
struct Expected {
    int cls;
    int block;
    int channel;
    int source;
    // The defaulted comparison lets whole frame lists be compared with EXPECT_EQ.
    bool operator==(const Expected&) const = default;
};

// Prints the class in hex and the rest in decimal, so a failed list comparison is readable.
std::ostream& operator<<(std::ostream& os, const Expected& e)
{
    return os << std::hex << e.cls << std::dec << " block " << e.block << " channel " << e.channel << " source "
              << e.source;
}

class ViewBatchTest : public ViewLinkFixture
{
protected:
    // A synchronised link whose progress bar records its positions.
    CVelmarView& Synced()
    {
        // Order matters here: the record is cleared only once the start's queue has drained,
        // otherwise late start-up frames would appear in every test's expected list.
        CVelmarView& view = Start();
        EXPECT_TRUE(RunToSynced());
        // The start's last frames are out before the record starts afresh.
        EXPECT_TRUE(Run([&] { return QueueSize() == 0; }));
        bar = std::make_shared<RecordingProgressBar>();
        g_pProgressBar.store(bar);
        emulator.ClearReceived();
        return view;
    }
    void TearDown() override
    {
        // The global is emptied before the base teardown, so it no longer points at this test's
        // bar.
        g_pProgressBar.store(nullptr);
        ViewLinkFixture::TearDown();
    }
    // What the processor received, status polls left out.
    std::vector<ParsedFrame> Frames() const
    {
        std::vector<ParsedFrame> frames;
        // Status reads of the system block are skipped, so the comparisons see only the frames a
        // batch sends.
        for (const ParsedFrame& f : Received())
            if (!(f.Class() == CMD_READ && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_STATUS))
                frames.push_back(f);
        return frames;
    }
    static std::vector<Expected> Describe(const std::vector<ParsedFrame>& frames)
    {
        std::vector<Expected> d;
        for (const ParsedFrame& f : frames)
            d.push_back({ f.Class(), f.header.block, f.header.channel, f.header.source });
        return d;
    }
    // Positions(3) gives "pos 1", "pos 2" and "pos 3". No entry for 0 is expected.
    static std::vector<std::string> Positions(int last)
    {
        std::vector<std::string> p;
        for (int n = 1; n <= last; ++n)
            p.push_back("pos " + std::to_string(n));
        return p;
    }

    std::shared_ptr<RecordingProgressBar> bar;
};

// The gain group item. Its first payload byte carries the output's on/off, as the batch checks
// below read it.
constexpr int kGainItem = 31;

// One gain group write for each of the ten outputs, with source 0.
void AddGainGroups(std::vector<Expected>& e)
{
    for (int n = 0; n < 10; ++n)
        e.push_back({ CMD_WRITE, BLOCK_OUTPUT, n, 0 });
}

// The music block, then the ten output blocks, all under the given source.
void AddBlocks(std::vector<Expected>& e, int source)
{
    e.push_back({ CMD_WRITE, BLOCK_MUSIC, CHANNEL_MUSIC, source });
    for (int n = 0; n < 10; ++n)
        e.push_back({ CMD_WRITE, BLOCK_OUTPUT, n, source });
}

TEST_F(ViewBatchTest, WriteAndReadBatchesGoOutInOrderNumberedAndEnd)
{
    enum class Batch { All, PresetStored, LivePreset, PresetRead, AllPresetsRead };
    std::vector<Expected> all;
    AddGainGroups(all);
    AddBlocks(all, 0);
    // The setup item sits between the two gain group passes. Then each of presets 1 to 6 sends its
    // name followed by its blocks. That is 104 frames, and without the setup item 103 remain,
    // numbered 0 to 102, which matches the range.
    all.push_back({ CMD_WRITE, BLOCK_SYSTEM, SYS_SETUP, 0 });
    AddGainGroups(all);
    for (int p = 1; p <= 6; ++p) {
        all.push_back({ CMD_WRITE, BLOCK_SYSTEM, SYS_PRESET_NAME, p });
        AddBlocks(all, p);
    }
    std::vector<Expected> stored;
    AddBlocks(stored, 3);
    // In a stored preset the name goes last (12 frames, range 11). The live preset sends its name
    // first, between the gain group passes (32 frames, range 31).
    stored.push_back({ CMD_WRITE, BLOCK_SYSTEM, SYS_PRESET_NAME, 3 }); // the name last
    std::vector<Expected> live;
    AddGainGroups(live);
    live.push_back({ CMD_WRITE, BLOCK_SYSTEM, SYS_PRESET_NAME, 0 });
    AddBlocks(live, 0);
    AddGainGroups(live);
    std::vector<Expected> read { { CMD_READ, BLOCK_MUSIC, CHANNEL_MUSIC, 2 } };
    for (int n = 0; n < 10; ++n)
        read.push_back({ CMD_READ, BLOCK_OUTPUT, n, 2 });
    std::vector<Expected> readAll;
    for (int p = 1; p <= 6; ++p) {
        readAll.push_back({ CMD_READ, BLOCK_MUSIC, CHANNEL_MUSIC, p });
        for (int n = 0; n < 10; ++n)
            readAll.push_back({ CMD_READ, BLOCK_OUTPUT, n, p });
    }
    const struct {
        const char* name;
        Batch batch;
        std::vector<Expected> frames;
        int range;
    } rows[] = {
        { "everything", Batch::All, all, 102 },
        { "preset 3 stored", Batch::PresetStored, stored, 11 },
        { "the live preset", Batch::LivePreset, live, 31 },
        { "preset 2 read back", Batch::PresetRead, read, 10 },
        { "all presets read", Batch::AllPresetsRead, readAll, 65 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        // The processor has output 4 switched off.
        PresetImage live = emulator.Live();
        // With output 4 off, the restoring pass must write back each output's own on/off rather
        // than switching them all on.
        live.Output(4)[image::out::kOnOff] = 0;
        emulator.SetLive(live);
        CVelmarView& view = Synced();
        std::array<BYTE, image::kOutputCount> onOff {};
        for (std::size_t n = 0; n < onOff.size(); ++n)
            onOff[n] = g_DeviceImage.Output(n)[image::out::kOnOff];
        ASSERT_EQ(onOff[4], 0);
        ASSERT_NE(onOff[0], 0);
        switch (row.batch) {
        case Batch::All:
            view.DownloadAll();
            break;
        case Batch::PresetStored:
            view.DownloadPreset(3, TRUE);
            break;
        case Batch::LivePreset:
            view.DownloadPreset(0, FALSE);
            break;
        case Batch::PresetRead:
            view.RequestPresetReadback(2);
            // The readback clears the synchronised flag at once.
            EXPECT_EQ(g_bLinkSynced.load(), 0);
            break;
        case Batch::AllPresetsRead:
            EXPECT_TRUE(view.QueueAllPresetsRead());
            break;
        }
        // The busy flag is set as soon as the call returns, and the wait below runs until the
        // batch has ended and synchronisation is back.
        EXPECT_EQ(g_bBatchBusy.load(), 1);
        ASSERT_TRUE(Run([&] { return g_bBatchBusy.load() == 0 && g_bLinkSynced.load() == 1; }));
        const auto frames = Frames();
        EXPECT_EQ(Describe(frames), row.frames);
        EXPECT_EQ(bar->Calls(), Positions(row.range)) << "numbered 0 to the range, the setup item unnumbered";
        EXPECT_TRUE(shown.empty());
        if (row.batch == Batch::All || row.batch == Batch::LivePreset) {
            // The outputs are off during the live blocks and as before after them.
            ASSERT_GE(frames.size(), row.batch == Batch::All ? 82u : 10u);
            const std::size_t after = frames.size() - (row.batch == Batch::All ? 82 : 10);
            for (std::size_t n = 0; n < 10; ++n) {
                // The leading ten frames switch every output off through the gain item.
                EXPECT_EQ(frames[n].header.item, kGainItem);
                EXPECT_EQ(frames[n].payload.at(0), 0) << n;
                EXPECT_EQ(frames[after + n].payload.at(0), onOff[n]) << n;
                EXPECT_EQ(g_DeviceImage.Output(n)[image::out::kOnOff], onOff[n]) << n;
            }
        }
    }
}

TEST_F(ViewBatchTest, AStoreCutShortLeavesThePresetUnderItsOldNameAndSaysSo)
{
    const struct {
        const char* name;
        int chinese;
        const char* notice;
    } rows[] = {
        { "English", 0,
            "The preset was not stored completely: the link ended during the store. The processor keeps part of "
            "the new settings under the preset's old name. Store it again once connected." },
        { "Chinese", 1, "音效保存未完成：连接已断开，设备中的音效只写入了一部分，仍为原来的名称。请连接后重新保存。" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        CVelmarView& view = Synced();
        g_bChineseUI = row.chinese;
        // New settings for preset 4 under the name "HALF", as the store dialog leaves them.
        {
            std::lock_guard lock(g_csLink);
            for (int n = 0; n < 10; ++n) {
                view.m_pData->GetOutput(n)->SetGain(static_cast<short>(7 + n));
                view.m_pData->GetOutput(n)->SetGainGroupStamp(0);
            }
        }
        // Preset 4 sits at index 3 of the local images. Only the local copy gets the new name.
        StringToField(g_PresetImages[3].Header().data(), 16, "HALF");
        // The processor leaves the bus once the music input and outputs 0..2 have arrived.
        std::atomic<int> atUnplug { -1 };
        // Counts the writes under source 4, the frames of the store.
        auto storeFrames = [this] {
            int n = 0;
            for (const ParsedFrame& f : Received())
                n += f.Class() == CMD_WRITE && f.header.source == 4;
            return n;
        };
        // Runs on each clock advance. Once four store frames have arrived, it unplugs the
        // processor a single time and records the count reached.
        const int listener = clock.AddAdvanceListener([&] {
            if (atUnplug.load() < 0 && storeFrames() >= 4) {
                emulator.Unplug();
                atUnplug = storeFrames();
            }
        });
        const std::size_t boxes = m_services.Boxes().size();
        const auto notices = [&] {
            int n = 0;
            for (std::size_t k = boxes; k < m_services.Boxes().size(); ++k)
                n += m_services.Boxes()[k].text == row.notice;
            return n;
        };
        view.DownloadPreset(4, TRUE);
        ASSERT_TRUE(Run([&] { return notices() > 0; }));
        clock.RemoveAdvanceListener(listener);
        EXPECT_EQ(view.m_bConnected, 0);
        // A full store is 12 frames, so any count from 4 to 11 means the store was cut before the
        // name.
        ASSERT_GE(atUnplug.load(), 4);
        ASSERT_LT(atUnplug.load(), 12) << "the store was cut short";
        // The processor's preset 4: part of the new blocks, the old name.
        PresetImage after = emulator.Preset(4);
        EXPECT_EQ(BytesToString(after.Header().data(), 16), "PRESET 4");
        // The name frame never went out, because the store sends it last.
        for (const ParsedFrame& f : Received())
            EXPECT_FALSE(f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_PRESET_NAME && f.header.source == 4);
        // Back on the bus: the processor's preset 4 as it was left, and the notice shown once.
        emulator.Replug();
        // The device arrives again. After resynchronising, the count must still be 1, so the
        // notice is not repeated.
        view.OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
        ASSERT_TRUE(RunToSynced());
        EXPECT_EQ(notices(), 1);
        g_bChineseUI = 0;
    }
}

TEST_F(ViewBatchTest, WithoutALinkNothingIsQueuedAndTheFailureShows)
{
    // With no processor, the start cannot link. The 50 ms run lets that attempt play out before
    // the calls.
    Processor().present = false;
    CVelmarView& view = Start();
    ::RunUntil([] { return false; }, 50);
    g_bLinkSynced = 1;
    view.RequestPresetReadback(1);
    EXPECT_EQ(g_bLinkSynced.load(), 0) << "cleared even without a link";
    view.DownloadAll();
    view.DownloadPreset(2, TRUE);
    view.SendSystemItem(SYS_GENERAL, 0);
    EXPECT_EQ(QueueSize(), 0);
    // The four calls queue nothing and show two notices between them, none of them from
    // DownloadAll.
    EXPECT_EQ(shown, (Trace { "unable to connect", "unable to connect" })) << "DownloadAll shows nothing";
    EXPECT_EQ(g_bBatchBusy.load(), 0);
}

TEST_F(ViewBatchTest, ABracketedResendEndsTheBatchOnlyForTheLastOutputOfItsMode)
{
    CVelmarView& view = Synced();
    CXPButton* link34 = &view.m_btnLink34;
    // With outputs 3 and 4 linked, output 3 is the last output of this mode and output 2 is not.
    link34->SetCheck(1);
    const struct {
        int output;
        bool ends;
    } rows[] = { { 2, false }, { 3, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.output);
        emulator.ClearReceived();
        // The flag is cleared so the check below sees only what this resend sets.
        g_bBatchBusy = 0;
        {
            std::lock_guard lock(g_csLink);
            view.ResendOutputBracketed(row.output);
        }
        EXPECT_EQ(g_bBatchBusy.load(), row.ends ? 1 : 0);
        ASSERT_TRUE(Run([&] { return Frames().size() == 3; }));
        const auto frames = Frames();
        // Every bracketed resend writes output 0's gain item switched off, then the full record,
        // then the gain item with the model's on/off.
        EXPECT_EQ(Describe(frames),
            (std::vector<Expected> { { CMD_WRITE, BLOCK_OUTPUT, row.output, 0 },
                { CMD_WRITE, BLOCK_OUTPUT, row.output, 0 }, { CMD_WRITE, BLOCK_OUTPUT, row.output, 0 } }));
        EXPECT_EQ(frames[0].header.item, kGainItem);
        EXPECT_EQ(frames[0].payload.at(0), 0);
        EXPECT_EQ(frames[1].payload.size(), image::kOutputRecordSize);
        EXPECT_EQ(frames[2].payload.at(0), view.m_pData->GetOutput(row.output)->IsEnabled());
        // The batch end hides the progress window and clears the flag.
        ASSERT_TRUE(Run([&] { return g_bBatchBusy.load() == 0; }));
    }
    link34->SetCheck(0);
}

TEST_F(ViewBatchTest, ALinkGroupIsSilencedAndRestoredTogether)
{
    CVelmarView& view = Synced();
    // Output 5 joins output 4's group while switched off, so the restore must give each output its
    // own state.
    g_nLinkGroup[5] = g_nLinkGroup[4];
    view.m_pData->GetOutput(5)->SetEnabled(0);
    view.m_pData->GetOutput(5)->SetGainGroupStamp(0);
    const BYTE on4 = view.m_pData->GetOutput(4)->IsEnabled();
    {
        std::lock_guard lock(g_csLink);
        view.SilenceLinkGroup(4, TRUE);
    }
    EXPECT_EQ(view.m_pData->GetOutput(4)->IsEnabled(), 0);
    {
        std::lock_guard lock(g_csLink);
        view.SilenceLinkGroup(4, FALSE);
    }
    ASSERT_TRUE(Run([&] { return Frames().size() == 4; }));
    const auto frames = Frames();
    EXPECT_EQ(Describe(frames),
        (std::vector<Expected> { { CMD_WRITE, BLOCK_OUTPUT, 4, 0 }, { CMD_WRITE, BLOCK_OUTPUT, 5, 0 },
            { CMD_WRITE, BLOCK_OUTPUT, 4, 0 }, { CMD_WRITE, BLOCK_OUTPUT, 5, 0 } }));
    // Silencing writes 0 for both outputs. Restoring writes 4's earlier on/off and 5's 0.
    const BYTE expected[] = { 0, 0, on4, 0 };
    for (std::size_t n = 0; n < 4; ++n)
        EXPECT_EQ(frames[n].payload.at(0), expected[n]) << n;
    EXPECT_EQ(view.m_pData->GetOutput(4)->IsEnabled(), on4);
    // The fixture does not restore the link groups, so output 5 is put back in its own group here.
    g_nLinkGroup[5] = 5;
}

TEST_F(ViewBatchTest, TheUncalledResendsQueueTheirFramesInOrder)
{
    CVelmarView& view = Synced();
    CXPButton* link34 = &view.m_btnLink34;
    // Output 6 must start on, so that the single switched-off frame below differs from the model.
    link34->SetCheck(1);
    const BYTE on6 = view.m_pData->GetOutput(6)->IsEnabled();
    ASSERT_NE(on6, 0);
    const struct {
        const char* name;
        std::function<void()> call;
        std::vector<Expected> frames;
    } rows[] = {
        { "microphone", [&] { view.ResendMicBracketed(0); },
            { { CMD_WRITE, BLOCK_MIC, CHANNEL_MIC, 0 }, { CMD_WRITE, BLOCK_MIC, CHANNEL_MIC, 0 },
                { CMD_WRITE, BLOCK_MIC, CHANNEL_MIC, 0 } } },
        { "music", [&] { view.ResendMusicBracketed(0); },
            { { CMD_WRITE, BLOCK_MUSIC, CHANNEL_MUSIC, 0 }, { CMD_WRITE, BLOCK_MUSIC, CHANNEL_MUSIC, 0 },
                { CMD_WRITE, BLOCK_MUSIC, CHANNEL_MUSIC, 0 } } },
        { "effect", [&] { view.ResendEffectBlock(); }, { { CMD_WRITE, BLOCK_EFFECT, 0, 0 } } },
        { "output without the end mark", [&] { view.ResendOutputUnmarked(3); },
            { { CMD_WRITE, BLOCK_OUTPUT, 3, 0 }, { CMD_WRITE, BLOCK_OUTPUT, 3, 0 },
                { CMD_WRITE, BLOCK_OUTPUT, 3, 0 } } },
        { "output switched off", [&] { view.QueueOutputSwitchedOff(6); }, { { CMD_WRITE, BLOCK_OUTPUT, 6, 0 } } },
        { "library entry 4", [&] { view.DownloadLibraryEffect(4); },
            { { CMD_WRITE, BLOCK_EFFECT, 0, SOURCE_FIRST_EFFECT + 4 } } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emulator.ClearReceived();
        g_bBatchBusy = 0;
        {
            std::lock_guard lock(g_csLink);
            row.call();
        }
        EXPECT_EQ(g_bBatchBusy.load(), 0) << "no variant ends a resend";
        // The run ends when the expected frames have arrived and at most one frame is left queued.
        ASSERT_TRUE(Run([&] { return Frames().size() >= row.frames.size() && QueueSize() <= 1; }));
        const auto frames = Frames();
        EXPECT_EQ(Describe(frames), row.frames);
        // In a three-frame resend the first and last frames share the group item, and the middle
        // frame's payload is of a different size.
        if (frames.size() == 3) {
            EXPECT_EQ(frames[0].header.item, frames[2].header.item) << "the group, the block, the group";
            EXPECT_NE(frames[1].payload.size(), frames[0].payload.size());
        }
        if (frames.size() == 1 && frames[0].header.block == BLOCK_OUTPUT) {
            EXPECT_EQ(frames[0].payload.at(0), 0) << "queued switched off";
        }
    }
    // Queuing output 6 as switched off sends 0 but leaves the model's on/off as it was.
    EXPECT_EQ(view.m_pData->GetOutput(6)->IsEnabled(), on6) << "the model is restored";
    link34->SetCheck(0);
}

} // namespace
