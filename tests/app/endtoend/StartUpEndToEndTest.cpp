// The real start-up against the emulator program: synchronisation, the order
// of the reads, a strip's slider reaching the processor, the end states and
// plugging in again.

#include <QApplication>
#include <iomanip>

#include "EndToEndFixture.h"
#include "protocol/FrameBuilders.h"

namespace
{

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::ostringstream text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text << (i ? " " : "") << std::uppercase << std::hex << std::setw(2) << std::setfill('0')
             << static_cast<int>(bytes[i]);
    return text.str();
}

// The identity read, then the twenty numbered reads in order (a system read
// names its item in the channel byte).
struct ExpectedRead {
    int block, channel, item, source;
};
std::vector<ExpectedRead> StartReads()
{
    std::vector<ExpectedRead> reads;
    reads.push_back({ BLOCK_SYSTEM, image::kIdentityItem, 0, 0 });
    for (int item : { 144, 146, 145 })
        reads.push_back({ BLOCK_SYSTEM, item, 0, 0 });
    for (int source = 1; source <= 6; ++source)
        reads.push_back({ BLOCK_SYSTEM, 134, 0, source });
    reads.push_back({ 2, 2, ITEM_TO_STORE, 0 });
    for (int channel = 0; channel < 10; ++channel)
        reads.push_back({ 3, channel, ITEM_TO_STORE, 0 });
    return reads;
}

bool Matches(const LoggedFrame& f, const ExpectedRead& r)
{
    return f.cls == CMD_READ && f.block == r.block && f.channel == r.channel && f.item == r.item
        && f.source == r.source;
}

// ---- 1 and 2: synchronisation, with output reads in one report or two ----

class SynchronisationTest : public EndToEndTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SynchronisationTest, TheSurfaceShowsTheEmulatorsValuesAfterTheIdentityAndTheTwentyReadsWithNoWriteBefore)
{
    StartProgram(GetParam() ? std::vector<std::string> { "--output-read-bytes", "298" } : std::vector<std::string> {});
    StartApplication();
    CVelmarView* view = View();
    ASSERT_TRUE(Wait([&] { return Synced(); })) << LogText();
    // The surface: the strip's level, the crossover frequency read into the
    // model, the input-source selector from the status reply.
    EXPECT_EQ(view->m_sliderLevel[kImageOutput].GetValue(), kImageGain);
    EXPECT_EQ(view->m_pData->GetOutput(0)->GetHighPass()->GetFreq(), kImageHighPassHz);
    EXPECT_TRUE(Wait([&] { return view->m_cbSource.GetCurSel() == kImageSource; }));
    EXPECT_EQ(view->m_bConnected, 1);

    const auto frames = Frames();
    const auto reads = StartReads();
    std::size_t next = 0;
    for (const LoggedFrame& f : frames) {
        EXPECT_NE(f.cls, CMD_WRITE) << "no write goes out while the processor is read: " << f.hex;
        if (next < reads.size() && Matches(f, reads[next])) {
            ++next;
            continue;
        }
        EXPECT_TRUE(IsPoll(f)) << "only status polls between and after the reads: " << f.hex;
    }
    EXPECT_EQ(next, reads.size()) << LogText();
}

INSTANTIATE_TEST_SUITE_P(OutputReads, SynchronisationTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? std::string("TwoReports") : std::string("OneReport"); });

// ---- 3: a strip's slider ----

using SliderEndToEndTest = EndToEndTest;

TEST_F(SliderEndToEndTest, Strip2DraggedTo40ReachesTheProcessorAsItsGainGroupWritesEachInOneReport)
{
    constexpr int kTarget = 40;
    StartProgram();
    StartApplication();
    CVelmarView* view = View();
    ASSERT_TRUE(Wait([&] { return Synced(); })) << LogText();
    CBitmapSlider& slider = view->m_sliderLevel[kImageOutput];
    const int before = slider.GetValue();
    // The value runs against the position when the slider is not direct.
    const bool direct = before != slider.GetInvertedPos() || before == 30;
    const int max = direct ? before + slider.GetInvertedPos() : 60;
    const auto posOf = [&](int value) { return direct ? value : max - value; };
    CRect rect;
    slider.GetClientRect(&rect);
    const bool vertical = rect.Height() > rect.Width();
    const auto point = [&](int value) {
        const int along = slider.ValueToPixel(posOf(value));
        return vertical ? QPoint(rect.Width() / 2, along) : QPoint(along, rect.Height() / 2);
    };
    SendMouse(&slider, QEvent::MouseButtonPress, point(before));
    SendMouse(&slider, QEvent::MouseMove, point(kTarget));
    SendMouse(&slider, QEvent::MouseButtonRelease, point(kTarget));
    ASSERT_EQ(slider.GetValue(), kTarget);

    std::vector<BYTE> payload(m_imageOutput2.begin() + 248, m_imageOutput2.begin() + 256);
    payload[image::out::kGain - 248] = kTarget;
    payload[image::out::kGain - 248 + 1] = 0;
    const BYTE head[] = { 0xA2, 0xA2, 0xA2, 0xA3, CMD_WRITE, 1, 0, 3, kImageOutput, 31, 0, 0, 8, 0 };
    std::vector<BYTE> expected;
    expected.reserve(std::size(head) + payload.size() + 2);
    expected.assign(std::begin(head), std::end(head));
    for (const BYTE b : payload)
        expected.push_back(b);
    BYTE sum = 0;
    for (std::size_t i = 4; i < expected.size(); ++i)
        sum ^= expected[i];
    expected.push_back(sum);
    expected.push_back(0xAA);

    const auto writes = [&] {
        std::vector<LoggedFrame> found;
        for (const LoggedFrame& f : Frames())
            if (f.cls == CMD_WRITE)
                found.push_back(f);
        return found;
    };
    ASSERT_TRUE(Wait([&] {
        const auto w = writes();
        return !w.empty() && w.back().hex == Hex(expected);
    })) << LogText();
    for (const LoggedFrame& f : writes()) {
        EXPECT_EQ(f.block, 3) << f.hex;
        EXPECT_EQ(f.channel, kImageOutput) << f.hex;
        EXPECT_EQ(f.item, 31) << f.hex;
        EXPECT_EQ(f.reportsBefore, 1) << "each write in one report: " << f.hex;
    }
}

// ---- 4: end states ----

struct EndRow {
    const char* name;
    std::vector<std::string> knobs;
    bool waitSyncFirst; // the fault comes after the synchronisation
    std::vector<std::string> texts; // what the user is told
    int queue; // 1 kept, 0 emptied, -1 either (ExpectLinkEnded)
    bool identityBlank;
};

class EndStateTest : public EndToEndTest, public ::testing::WithParamInterface<EndRow>
{
};

TEST_P(EndStateTest, TheLinkEndsInItsClosedStateAndTheApplicationClosesCleanly)
{
    const EndRow& row = GetParam();
    StartProgram(row.knobs);
    StartApplication();
    CVelmarView* view = View();
    if (row.waitSyncFirst) {
        ASSERT_TRUE(Wait([&] { return Synced(); })) << LogText();
        m_program.Stop();
    }
    const auto blank = [] {
        return std::all_of(g_abDeviceIdentity.begin(), g_abDeviceIdentity.end(), [](BYTE b) { return b == ' '; });
    };
    // The processor has been spoken to, and the link has ended.
    ASSERT_TRUE(Wait([&] {
        return LogText().find("frame 1:") != std::string::npos && view->m_bConnected == 0
            && !view->UsbLink()->Worker().HasWorker() && BoxTexts() == row.texts && (!row.identityBlank || blank());
    })) << LogText();
    RunUntil([] { return false; }, 50); // what the end posted
    ExpectLinkEnded(row.queue);
    EXPECT_EQ(BoxTexts(), row.texts);
    CloseApplication();
    EXPECT_EQ(View(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, EndStateTest,
    ::testing::Values(EndRow { "WrongIdentity", { "--identity", "OTHER-MODEL-V1.0" }, false, {}, 0, true },
        EndRow { "NoReply", { "--no-reply", "-1" }, false, { "unable to connect" }, 0, false },
        EndRow {
            "OutdatedFirmware", { "--outdated-firmware", "-1" }, false, { "Please Update the Firmware!" }, 1, false },
        EndRow { "UnplugAfterSynchronisation", {}, true, { "unable to connect" }, -1, false },
        EndRow { "UnplugDuringReadBack", { "--unplug-after", "12" }, false, { "unable to connect" }, 1, false }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- 5: plugging in again ----

using ReplugEndToEndTest = EndToEndTest;

TEST_F(ReplugEndToEndTest, AnArrivalLinksAnewAndReadsBackBeforeAnyWrite)
{
    StartProgram({ "--unplug-after", "30", "--replug-after", "500" });
    StartApplication();
    CVelmarView* view = View();
    ASSERT_TRUE(Wait([&] { return LogText().find("plugged in") != std::string::npos; })) << LogText();
    // The frames after the plug-in, through the start's reads matched in order.
    const auto reads = StartReads();
    std::vector<LoggedFrame> before; // the frames up to the last matched read
    const auto readsAfterPlugIn = [&] {
        const std::string text = LogText();
        const std::string cut = m_log + ".cut";
        std::ofstream(cut) << text.substr(text.find("plugged in"));
        const std::string saved = m_log;
        m_log = cut;
        const auto frames = Frames();
        m_log = saved;
        std::size_t next = 0;
        before.clear();
        for (const LoggedFrame& f : frames) {
            if (next == reads.size())
                break;
            before.push_back(f);
            if (Matches(f, reads[next]))
                ++next;
        }
        return next;
    };
    // The link that was up before the removal may still look synchronised for a
    // moment: only the reads logged after the plug-in count.
    ASSERT_TRUE(Wait([&] { return readsAfterPlugIn() == reads.size() && Synced() && view->m_bConnected == 1; }))
        << LogText();
    for (const LoggedFrame& f : before)
        EXPECT_NE(f.cls, CMD_WRITE) << f.hex;
}

} // namespace
