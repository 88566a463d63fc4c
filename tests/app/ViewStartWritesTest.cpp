// What the surface's edits do while a link starts, against the in-process
// emulator on the manual clock: nothing is written before the start's reads
// are answered, the items the start reads show the processor's values, and
// an item it does not read goes out once the read-back has ended.

#include "ViewLinkFixture.h"
#include "image/DeviceImage.h"
#include "platform/core/ByteOrder.h"
#include "res/MessageIds.h"

namespace
{

constexpr UINT kMasterSlider = 2227;
constexpr UINT kAuxSlider = 8661; // auxiliary level 1
constexpr int kProcessorMaster = 40;
constexpr int kProcessorAux = 120;
constexpr int kOutput = 2;
constexpr int kBand = 3;

class ViewStartWritesTest : public ViewLinkFixture
{
protected:
    void SetUp() override
    {
        ViewLinkFixture::SetUp();
        auto system = emulator.SystemBlock();
        bytes::PutU16(&system[image::sys::kMasterLevel], kProcessorMaster);
        bytes::PutU16(&system[image::sys::kAuxLevels + 2], kProcessorAux);
        emulator.SetSystemBlock(system);
    }
    // The master slider, an auxiliary slider and an equaliser band moved.
    void Edit(CVelmarView& view, int step)
    {
        view.m_sliderMaster.SetValue(10 + step);
        view.SendMessage(WM_SLIDER_MOVED, kMasterSlider, 0);
        view.m_sliderAuxLevel[1].SetValue(200 + step);
        view.SendMessage(WM_SLIDER_MOVING, kAuxSlider, 0);
        view.m_pData->GetOutput(kOutput)->GetEqBand(kBand)->SetGainIndex(5 + step);
    }
    std::vector<ParsedFrame> Writes() const
    {
        std::vector<ParsedFrame> writes;
        for (const ParsedFrame& f : Received())
            if (f.Class() == CMD_WRITE)
                writes.push_back(f);
        return writes;
    }
    std::size_t StatusPolls() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(Received(),
            [](const ParsedFrame& f) { return f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_STATUS; }));
    }
    // This thread sleeps on the clock without running its events, so the
    // clock moves and the worker polls on (at most 10 s of clock time).
    bool PollsWithoutEvents(std::size_t more)
    {
        driver.Start();
        const std::size_t target = StatusPolls() + more;
        for (int step = 0; step < 1000 && StatusPolls() < target; ++step)
            clk::SleepMs(10);
        return StatusPolls() >= target;
    }
};

TEST_F(ViewStartWritesTest, EditsAtEveryMomentOfTheStartWriteNothingAndTheSurfaceEndsWithTheProcessorsValues)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(::RunUntil([&] { return view.m_bConnected != 0; }));
    const int processorBand = view.m_pData->GetOutput(kOutput)->GetEqBand(kBand)->GetGainIndex();

    // Before the identity's reply: the clock stands.
    Edit(view, 0);
    // Between the identity's reply and the reads: the notice waits for this thread.
    ASSERT_TRUE(PollsWithoutEvents(3));
    Edit(view, 1);
    ASSERT_TRUE(PollsWithoutEvents(3));
    // During the reads.
    bool edited = false;
    ASSERT_TRUE(Run([&] {
        if (!edited
            && std::ranges::any_of(Received(), [](const ParsedFrame& f) { return f.header.block == BLOCK_MUSIC; })) {
            Edit(view, 2);
            edited = true;
        }
        return edited;
    }));
    ASSERT_TRUE(RunToSynced());
    ASSERT_TRUE(Run([&] { return StatusPolls() > 30; }));

    EXPECT_TRUE(Writes().empty()) << Writes().size() << " frames written";
    EXPECT_EQ(view.m_sliderMaster.GetValue(), kProcessorMaster);
    EXPECT_EQ(bytes::GetU16(&g_SystemBlock[image::sys::kMasterLevel]), kProcessorMaster);
    EXPECT_EQ(view.m_sliderAuxLevel[1].GetValue(), kProcessorAux);
    EXPECT_EQ(view.m_pData->GetOutput(kOutput)->GetEqBand(kBand)->GetGainIndex(), processorBand);
    EXPECT_EQ(g_bReqSystem144.load() + g_bReqSystem146.load(), 0);

    // Synchronised, the same edit is written.
    Edit(view, 3);
    ASSERT_TRUE(Run([&] { return Writes().size() >= 3; }));
}

TEST_F(ViewStartWritesTest, AnItemTheStartDoesNotReadGoesOutWhenTheReadBackEndsOneItReadsStaysTheProcessors)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(::RunUntil([&] { return view.m_bConnected != 0; }));
    bool edited = false;
    ASSERT_TRUE(Run([&] {
        if (!edited
            && std::ranges::any_of(Received(), [](const ParsedFrame& f) { return f.header.block == BLOCK_MUSIC; })) {
            view.SelectDelayPosition(2); // the listening position: system item 64
            bytes::PutU16(&g_SystemBlock[image::sys::kMasterLevel], 12);
            view.SendSystemItem(SYS_GENERAL, 0);
            edited = true;
        }
        return edited;
    }));
    EXPECT_TRUE(Writes().empty());
    ASSERT_TRUE(RunToSynced());
    ASSERT_TRUE(Run([&] { return !Writes().empty(); }));
    ASSERT_TRUE(Run([&] { return StatusPolls() > 30; }));
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].header.block, BLOCK_SYSTEM);
    EXPECT_EQ(writes[0].header.channel, SYS_SETUP);
    EXPECT_EQ(emulator.Setup(), g_LimiterSystem) << "the processor holds the position the surface shows";
    EXPECT_EQ(view.m_sliderMaster.GetValue(), kProcessorMaster);
    EXPECT_EQ(bytes::GetU16(&g_SystemBlock[image::sys::kMasterLevel]), kProcessorMaster);
}

// An item edited during a read-back that never ends belongs to that link:
// the next link's read-back ends without writing it to a processor the user
// may never have touched.
TEST_F(ViewStartWritesTest, AnItemEditedDuringAReadBackThatNeverEndedIsNotWrittenByTheNextLink)
{
    constexpr UINT kConnectButton = 1413;
    const struct {
        const char* name;
        bool unplug; // else the user disconnects and connects again
    } rows[] = { { "the user disconnects", false }, { "the processor is unplugged and plugged in again", true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        CVelmarView& view = Start();
        ASSERT_TRUE(::RunUntil([&] { return view.m_bConnected != 0; }));
        bool edited = false;
        ASSERT_TRUE(Run([&] {
            if (!edited && std::ranges::any_of(Received(), [](const ParsedFrame& f) {
                    return f.header.block == BLOCK_MUSIC;
                })) {
                view.SelectDelayPosition(2); // system item 64, deferred to the read-back's end
                edited = true;
            }
            return edited;
        }));
        if (row.unplug) {
            emulator.Unplug();
            view.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, kProcessorPath);
            ASSERT_EQ(view.m_bConnected, 0);
            emulator.Replug();
            view.OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
        } else {
            view.SendMessage(WM_COMMAND, kConnectButton);
            ASSERT_EQ(view.m_bConnected, 0);
            view.SendMessage(WM_COMMAND, kConnectButton);
        }
        ASSERT_EQ(view.m_bConnected, 1);
        emulator.ClearReceived();
        ASSERT_TRUE(RunToSynced());
        const std::size_t polls = StatusPolls();
        ASSERT_TRUE(Run([&] { return StatusPolls() >= polls + 10; }));
        EXPECT_TRUE(Writes().empty()) << Writes().size() << " frames written, the first of item "
                                      << (Writes().empty() ? 0 : Writes()[0].header.channel);
    }
}

} // namespace
