// The main view's link against the in-process emulator on the manual clock:
// the start and its identity check, Connect, the ends of a link, the
// handlers of the link's messages, hot-plug and reopening.

#include <chrono>
#include <thread>

#include "ViewLinkFixture.h"
#include "controls/ComBoxBtn.h"
#include "res/MessageIds.h"
#include "res/ResourceIds.h"
#include "tests/support/RecordingLinkOwner.h"

namespace
{

constexpr UINT kConnectButton = 1413;
const res::ConnectButtonImages kShownConnected = res::ConnectButtonImagesFor(true, false);
const res::ConnectButtonImages kShownClosed = res::ConnectButtonImagesFor(false, false);

using ViewLinkTest = ViewLinkFixture;

bool IsRead(const ParsedFrame& f, int block, int channel, int source)
{
    return f.Class() == CMD_READ && f.header.block == block && f.header.channel == channel && f.header.source == source;
}

std::string Blank18()
{
    return std::string(image::kIdentitySize, ' ');
}

std::string Identity()
{
    return std::string(g_abDeviceIdentity.begin(), g_abDeviceIdentity.end());
}

TEST_F(ViewLinkTest, TheStartReadsIdentitySettingsNamesAndLiveParametersBeforeAnyWrite)
{
    auto bar = std::make_shared<RecordingProgressBar>();
    CVelmarView& view = Start();
    // In place of the progress window's bar, which the view's set-up registered.
    g_pProgressBar.store(bar);
    // The link start has run; the clock stands, so the identity is pending.
    ASSERT_TRUE(::RunUntil([&] { return view.m_bConnected != 0; }));
    EXPECT_EQ(view.ConnectImages(), kShownConnected);
    EXPECT_EQ(g_bLinkSynced.load(), 0);
    // An edit while the identity is pending writes nothing.
    view.SendSystemItem(SYS_GENERAL, 0);
    view.SendSystemItem(SYS_AUX_LEVELS, 0);

    ASSERT_TRUE(RunToSynced());
    // The worker polls only with nothing queued or pending: two polls after
    // the last read, what the read-back's end queued has gone out too.
    const auto pollsAfterReads = [&] {
        int polls = 0;
        bool after = false;
        for (const ParsedFrame& f : Received()) {
            polls += after && IsRead(f, BLOCK_SYSTEM, SYS_STATUS, 0);
            after = after || IsRead(f, BLOCK_OUTPUT, 9, 0);
        }
        return polls;
    };
    ASSERT_TRUE(Run([&] { return pollsAfterReads() >= 2; }));
    g_pProgressBar.store(nullptr);
    std::vector<ParsedFrame> reads;
    for (const ParsedFrame& f : Received()) {
        if (f.Class() == CMD_READ && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_STATUS)
            continue;
        reads.push_back(f);
    }
    ASSERT_EQ(reads.size(), 21u);
    EXPECT_TRUE(IsRead(reads[0], BLOCK_SYSTEM, SYS_IDENTITY, 0));
    EXPECT_TRUE(IsRead(reads[1], BLOCK_SYSTEM, SYS_GENERAL, 0));
    EXPECT_TRUE(IsRead(reads[2], BLOCK_SYSTEM, SYS_AUX_LEVELS, 0));
    EXPECT_TRUE(IsRead(reads[3], BLOCK_SYSTEM, SYS_OUTPUT_ROLES, 0));
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(IsRead(reads[static_cast<std::size_t>(3 + n)], BLOCK_SYSTEM, SYS_PRESET_NAME, n)) << n;
    EXPECT_TRUE(IsRead(reads[10], BLOCK_MUSIC, CHANNEL_MUSIC, 0));
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(IsRead(reads[static_cast<std::size_t>(11 + n)], BLOCK_OUTPUT, n, 0)) << n;
    // The identity is not numbered; the reads carry 0 to 19 (0 moves no bar).
    std::vector<std::string> expected;
    for (int n = 1; n <= 19; ++n)
        expected.push_back("pos " + std::to_string(n));
    EXPECT_EQ(bar->Calls(), expected);
    EXPECT_EQ(g_bLinkSynced.load(), 1);
    EXPECT_EQ(g_bBatchBusy.load(), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ViewLinkTest, WhileTheUserInterfaceThreadIsBlockedTheWorkerGoesOnAndItsNoticesWait)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(::RunUntil([&] { return view.m_bConnected != 0; }));
    // The clock moves, but this thread runs no event until the worker has polled a while.
    driver.Start();
    for (int step = 0; step < 1000 && Received().size() < 10; ++step)
        clk::SleepMs(10);
    const auto frames = Received();
    ASSERT_GE(frames.size(), 10u);
    EXPECT_TRUE(IsRead(frames[0], BLOCK_SYSTEM, SYS_IDENTITY, 0));
    for (std::size_t n = 1; n < frames.size(); ++n)
        EXPECT_TRUE(IsRead(frames[n], BLOCK_SYSTEM, SYS_STATUS, 0)) << n;
    EXPECT_EQ(g_bLinkSynced.load(), 0) << "the identity notice waits for this thread";
    ASSERT_TRUE(RunToSynced());
}

TEST_F(ViewLinkTest, OnlyTheExpectedModelsIdentityStartsTheReads)
{
    const struct {
        const char* name;
        const char* identity;
        bool accepted;
    } rows[] = {
        { "the expected identity", "KESTRON-31EQ-V3.1", true },
        { "another version", "KESTRON-31EQ-V3.7", true },
        { "another model", "KESTRON-31EQ-V2.1", false },
        { "another maker", "XESTRON-31EQ-V3.1", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        emulator.SetIdentity(row.identity);
        CVelmarView& view = Start();
        if (row.accepted) {
            ASSERT_TRUE(RunToSynced());
            EXPECT_EQ(view.m_bConnected, 1);
            continue;
        }
        ASSERT_TRUE(Run([&] { return Identity() == Blank18(); }));
        EXPECT_EQ(view.m_bConnected, 0);
        EXPECT_FALSE(Link().Worker().HasWorker());
        EXPECT_FALSE(Link().IsDeviceOpen());
        EXPECT_EQ(QueueSize(), 0);
        EXPECT_EQ(view.ConnectImages(), kShownClosed);
        EXPECT_TRUE(shown.empty()) << "nothing is shown";
        for (const ParsedFrame& f : Received())
            EXPECT_TRUE(IsRead(f, BLOCK_SYSTEM, SYS_IDENTITY, 0) || IsRead(f, BLOCK_SYSTEM, SYS_STATUS, 0))
                << "nothing but the identity read and the status poll go out";
    }
}

TEST_F(ViewLinkTest, AWrongIdentityAfterTheLinkDroppedStartsNoLink)
{
    Processor().present = false;
    CVelmarView& view = Start();
    ::RunUntil([] { return false; }, 50); // the link start finds nothing
    Processor().present = true;
    const std::string wrong = "OTHER-MODEL-V1.0";
    std::copy(wrong.begin(), wrong.end(), g_abDeviceIdentity.begin());
    view.PostMessage(WM_LINK_IDENTITY, 0, 0);
    ASSERT_TRUE(Run([&] { return Identity() == Blank18(); }));
    EXPECT_EQ(view.m_bConnected, 0);
    EXPECT_EQ(Processor().opens.load(), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ViewLinkTest, ConnectClosesAfterAPauseThenSearchesAfreshAndReportsWhatItCannotOpen)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    const std::int64_t before = clk::NowMs();
    view.SendMessage(WM_COMMAND, kConnectButton);
    EXPECT_GE(clk::NowMs() - before, 500);
    EXPECT_EQ(view.m_bConnected, 0);
    EXPECT_FALSE(Link().Worker().HasWorker());
    EXPECT_EQ(Processor().closes.load(), 1);
    EXPECT_EQ(view.ConnectImages(), kShownClosed);

    view.SendMessage(WM_COMMAND, kConnectButton);
    EXPECT_EQ(Processor().opens.load(), 2);
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_EQ(view.ConnectImages(), kShownConnected);
    ASSERT_TRUE(RunToSynced());
    view.SendMessage(WM_COMMAND, kConnectButton);

    const struct {
        const char* name;
        bool present;
        HidOpenError refuse;
        std::string text;
    } rows[] = {
        { "no processor", false, HidOpenError::None, "unable to connect" },
        { "no permission", true, HidOpenError::PermissionDenied, HidPermissionMessage(kProcessorPath) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        shown.clear();
        Processor().present = row.present;
        Processor().refuse = row.refuse;
        view.SendMessage(WM_COMMAND, kConnectButton);
        EXPECT_EQ(view.m_bConnected, 0);
        EXPECT_EQ(shown, Trace { row.text });
    }
}

TEST_F(ViewLinkTest, EveryEndLeavesTheLinkClosed)
{
    enum class End { TimeOut, ResendStorm, OutdatedFirmware, WrongIdentity, DuringReadback };
    const struct {
        const char* name;
        End end;
        bool queueKept;
        std::string message; // shown by the view's message window (in a box of its own)
        std::string box; // shown in a message box
    } rows[] = {
        { "time-out", End::TimeOut, false, "unable to connect", "" },
        { "resend storm", End::ResendStorm, false, "unable to connect", "" },
        { "outdated firmware", End::OutdatedFirmware, true, "", "Please Update the Firmware!" },
        { "wrong identity", End::WrongIdentity, false, "", "" },
        { "failure during the read-back", End::DuringReadback, false, "unable to connect", "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        const std::size_t boxes = m_services.Boxes().size();
        if (row.end == End::WrongIdentity)
            emulator.SetIdentity("KESTRON-31EQ-V4.0");
        CVelmarView& view = Start();
        if (row.end == End::DuringReadback) {
            ASSERT_TRUE(Run([&] {
                const auto frames = Received();
                if (std::ranges::none_of(frames, [](const ParsedFrame& f) { return f.header.block == BLOCK_MUSIC; }))
                    return false;
                driver.Stop(); // the clock stands in the middle of the read-back
                return true;
            }));
            emulator.SetFault(ProcessorEmulator::Fault::NoReply);
        } else if (row.end != End::WrongIdentity) {
            ASSERT_TRUE(RunToSynced());
            if (row.end == End::TimeOut)
                emulator.SetFault(ProcessorEmulator::Fault::NoReply);
            if (row.end == End::ResendStorm)
                emulator.SetFault(ProcessorEmulator::Fault::Resend);
            if (row.end == End::OutdatedFirmware)
                emulator.SetFault(ProcessorEmulator::Fault::OutdatedFirmware);
        }
        ASSERT_TRUE(Run([&] { return Processor().opens.load() > 0 && view.m_bConnected == 0; }));
        ::RunUntil([] { return false; }, 50); // nothing more arrives
        EXPECT_FALSE(Link().Worker().HasWorker());
        EXPECT_FALSE(Link().IsDeviceOpen());
        EXPECT_EQ(Processor().held.load(), false);
        EXPECT_EQ(QueueSize() > 0, row.queueKept);
        EXPECT_EQ(g_bLinkSynced.load(), 0);
        EXPECT_EQ(g_bBatchBusy.load(), 0);
        EXPECT_EQ(g_bUpgrading.load(), 0);
        EXPECT_EQ(view.ConnectImages(), kShownClosed);
        EXPECT_TRUE(view.IsWindowEnabled());
        EXPECT_EQ(shown, row.message.empty() ? Trace {} : Trace { row.message });
        const auto& all = m_services.Boxes();
        ASSERT_EQ(all.size() - boxes, row.box.empty() && row.message.empty() ? 0u : 1u);
        if (!row.box.empty()) {
            EXPECT_EQ(all.back().text, row.box);
        }
    }
}

TEST_F(ViewLinkTest, ConnectAfterAnOutdatedFirmwareEmptiesTheKeptQueueBeforeItsIdentityRead)
{
    // An outdated firmware leaves its unanswered request queued.
    emulator.SetFault(ProcessorEmulator::Fault::OutdatedFirmware, 1);
    CVelmarView& view = Start();
    ASSERT_TRUE(Run([&] { return Processor().opens.load() > 0 && view.m_bConnected == 0; }));
    ASSERT_EQ(QueueSize(), 1);
    emulator.ClearReceived();

    view.SendMessage(WM_COMMAND, kConnectButton);
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_EQ(view.ConnectImages(), kShownConnected);
    ASSERT_TRUE(RunToSynced());
    std::vector<ParsedFrame> reads;
    for (const ParsedFrame& f : Received())
        if (!IsRead(f, BLOCK_SYSTEM, SYS_STATUS, 0))
            reads.push_back(f);
    ASSERT_EQ(reads.size(), 21u) << "the identity, the nine reads and the read-back, nothing kept";
    EXPECT_TRUE(IsRead(reads[0], BLOCK_SYSTEM, SYS_IDENTITY, 0));
    EXPECT_TRUE(IsRead(reads[1], BLOCK_SYSTEM, SYS_GENERAL, 0));
    EXPECT_TRUE(IsRead(reads[9], BLOCK_SYSTEM, SYS_PRESET_NAME, 6));
    EXPECT_TRUE(IsRead(reads[10], BLOCK_MUSIC, CHANNEL_MUSIC, 0));
    EXPECT_TRUE(IsRead(reads[20], BLOCK_OUTPUT, 9, 0));

    // No processor: the failure text.
    view.SendMessage(WM_COMMAND, kConnectButton);
    Processor().present = false;
    view.SendMessage(WM_COMMAND, kConnectButton);
    EXPECT_EQ(view.m_bConnected, 0);
    EXPECT_EQ(shown, Trace { "unable to connect" });
}

TEST_F(ViewLinkTest, TheHandlersOfTheProcessorsReports)
{
    Processor().present = false;
    CVelmarView& view = Start();
    ::RunUntil([] { return false; }, 50);

    // A failure with no link up does nothing; an outdated firmware still says so.
    view.SendMessage(WM_LINK_FAILED, 0, 0);
    EXPECT_TRUE(shown.empty());
    const std::size_t boxes = m_services.Boxes().size();
    view.SendMessage(WM_LINK_FIRMWARE_OUTDATED, 0, 0);
    view.SendMessage(WM_LINK_DATA_ERROR, 0, 0);
    ASSERT_EQ(m_services.Boxes().size(), boxes + 2);
    EXPECT_EQ(m_services.Boxes()[boxes].text, "Please Update the Firmware!");
    EXPECT_EQ(m_services.Boxes()[boxes + 1].text, kLinkDataErrorText);

    // The input source follows the processor, except while the user chooses
    // one and for a source the selector does not have.
    const struct {
        bool changing;
        WPARAM source;
        BYTE reported;
        BYTE stored;
    } statuses[] = { { true, 3, 0, 0 }, { false, 9, 9, 0 }, { false, 4, 4, 4 } };
    g_SystemBlock[0] = 0;
    for (const auto& s : statuses) {
        view.SetSourceChanging(s.changing ? TRUE : FALSE);
        view.SendMessage(WM_LINK_STATUS, s.source, 0);
        EXPECT_EQ(g_byReportedSource.load(), s.reported) << s.source;
        EXPECT_EQ(g_SystemBlock[0], s.stored) << s.source;
    }
    view.SetSourceChanging(FALSE);

    // A setup reply brings a position index above 3 back to 3.
    g_DelayPositions[image::kCurrentPositionByte] = 7;
    view.SendMessage(WM_LINK_SETUP_READ, 0, 0);
    EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], 3);
    g_DelayPositions[image::kCurrentPositionByte] = 2;
    view.SendMessage(WM_LINK_SETUP_READ, 0, 0);
    EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], 2);

    // The view mode message, posted.
    view.PostMessage(WM_SET_VIEW_MODE, 2, 0);
    ASSERT_TRUE(::RunUntil([] { return g_nViewMode == 2; }));
    EXPECT_EQ(app->GetMainFrame()->GetWindowText(), g_strAppTitle);
}

TEST_F(ViewLinkTest, TheInputSourceTheProcessorReportsIsShownAndStoredUpToTheLastEntry)
{
    constexpr BYTE kBefore = 3;
    const struct {
        const char* name;
        BYTE reported;
        BYTE shown; // the selector's entry and system byte 0 afterwards
    } rows[] = {
        { "the first entry", 0, 0 },
        { "the last entry", 6, 6 },
        { "past the last entry", 7, kBefore },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        emulator.SetInputSource(kBefore);
        CVelmarView& view = Start();
        ASSERT_TRUE(RunToSynced());
        ASSERT_TRUE(Run([] { return g_byReportedSource.load() == kBefore; }));
        auto& selector = dynamic_cast<CComBoxBtn&>(*view.GetDlgItem(2400));
        ASSERT_EQ(selector.GetCurSel(), kBefore);
        ASSERT_EQ(g_SystemBlock[0], kBefore);
        // The next status poll's reply brings it.
        emulator.SetInputSource(row.reported);
        ASSERT_TRUE(Run([&] { return g_byReportedSource.load() == row.reported; }));
        EXPECT_EQ(selector.GetCurSel(), row.shown);
        EXPECT_EQ(g_SystemBlock[0], row.shown);
    }
}

TEST_F(ViewLinkTest, ArrivalRemovalAndReopenThroughTheView)
{
    Processor().present = false;
    CVelmarView& view = Start();
    ::RunUntil([] { return false; }, 50);
    EXPECT_EQ(view.m_bConnected, 0);

    Processor().present = true;
    view.OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
    EXPECT_EQ(view.m_bConnected, 1);
    ASSERT_TRUE(RunToSynced());

    view.PostMessage(WM_LINK_USB_REOPEN, 0, 0);
    ASSERT_TRUE(Run([&] { return Processor().opens.load() == 2; }));
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_EQ(Processor().closes.load(), 1);

    // The worker's failure, posted just before the removal notice, is still
    // queued when the processor is back.
    view.PostLinkMessage(WM_LINK_FAILED, 0, 0);
    view.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, kProcessorPath);
    EXPECT_EQ(view.m_bConnected, 0);
    EXPECT_EQ(Processor().closes.load(), 2);
    EXPECT_EQ(shown, Trace { "unable to connect" });
    EXPECT_EQ(view.ConnectImages(), kShownClosed);

    // It does not end the link the arrival starts; a failure of that link does.
    view.OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
    ASSERT_TRUE(RunToSynced());
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_EQ(shown.size(), 1u);
    // Its worker's failure ends it; a second one that worker posted on its
    // way out, handled only after the next arrival, does not end the new link.
    const WPARAM ended = view.LinkGeneration();
    view.PostLinkMessage(WM_LINK_FAILED, 0, 0);
    ASSERT_TRUE(Run([&] { return view.m_bConnected == 0; }));
    EXPECT_EQ(shown, (Trace { "unable to connect", "unable to connect" }));
    view.OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
    ASSERT_TRUE(RunToSynced());
    view.PostMessage(WM_LINK_FAILED, ended, 0);
    ::RunUntil([] { return false; }, 50);
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_EQ(shown.size(), 2u);
}

// Unplugged and plugged in again and again while nobody answers the box: the
// events run under the open box, as under any modal box. A link that comes
// up closes the "unable to connect" shown before, so no box ever opens over
// another, and the last unplug's box is the one that shows.
TEST_F(ViewLinkTest, ALinkThatComesUpClosesUnableToConnectSoOneShowsAfterThreeUnplugs)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    const auto replug = [&] {
        view.OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
        ASSERT_TRUE(RunToSynced());
    };
    const auto unplug = [&] { view.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, kProcessorPath); };
    int showingAfterThree = -1;
    m_services.RunUnderMessageBoxes({
        replug,
        unplug,
        replug,
        unplug,
        [&] { showingAfterThree = m_services.ShowingMessageBoxes(); },
        replug,
    });
    unplug();
    while (m_services.RunNextStep()) { }
    EXPECT_EQ(shown, (Trace { "unable to connect", "unable to connect", "unable to connect" }));
    EXPECT_EQ(showingAfterThree, 1);
    EXPECT_EQ(m_services.MostMessageBoxesAtOnce(), 1);
    const auto& boxes = m_services.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "unable to connect");
        EXPECT_TRUE(box.closed) << "the link that came up left it open";
    }
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_EQ(view.ConnectImages(), kShownConnected);
}

TEST_F(ViewLinkTest, TheCloseButtonStopsTheLinkAndClosesTheDeviceOnce)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    view.SendMessage(WM_COMMAND, res::IDC_BUTTON_CLOSE);
    ::RunUntil([] { return false; }, 20);
    EXPECT_EQ(Processor().opens.load(), 1);
    EXPECT_EQ(Processor().closes.load(), 1);
    EXPECT_FALSE(Processor().held.load());
}

} // namespace
