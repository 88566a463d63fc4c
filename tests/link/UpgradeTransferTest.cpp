// The firmware update over the USB link against the in-process emulator on
// the manual clock: loading and its refusals, the search, the transfer's
// pacing, its failures, the processor's restart after the main start, the
// loader-entry burst, the endings and the file history.

#include <algorithm>

#include "platform/core/Settings.h"
#include "tests/link/UpgradeTransferFixture.h"

namespace
{

// Empty subclass, so the unparameterised update tests share the transfer fixture's link, emulator,
// manual clock and recording host under one suite name.
class UpgradeTransferTest : public UpgradeTransferFixture
{
};

// One row of the load table, giving the file written into the test folder, its size in bytes, and
// either the kind the transfer should recognise or, with None, the box its refusal shows.
struct LoadCase {
    const char* name;
    const char* file; // written under the test's folder; null: a missing file
    std::size_t size;
    FirmwareKind kind; // None: refused
    const char* box; // the refusal's message box
    // Only the WrongKind row sets this, so its refused path stays in g_strFirmwarePath, while the
    // empty, oversize and missing rows expect an empty path.
    bool pathKept = false; // a refused file's path stays shown
};

// Parameterised over LoadCase rows; the lambda at the end of the instantiation names each instance
// after the row's name field.
class UpgradeLoadTest : public UpgradeTransferFixture, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(UpgradeLoadTest, LoadsItsKindOrRefusesUnloadingTheFileBeforeWithTheLinkUp)
{
    const LoadCase& c = GetParam();
    // The link is brought up first so the test can show that a load, good or refused, leaves the
    // link and its worker running.
    Connect();
    // A good file loaded before: a refusal leaves nothing of it.
    g_strFirmwarePath = WriteFile("before.MVA", 600);
    ASSERT_EQ(transfer->LoadUpgradeFile(), 1);
    // Drops the boxes of the first load so that boxes, taken below, holds only what the second
    // load showed.
    host.Take();
    // With a null file the path names a file in the test folder that is never written, so the load
    // meets a missing file.
    g_strFirmwarePath = c.file ? WriteFile(c.file, c.size) : (folder / "gone.MVA").string();
    const std::string path = g_strFirmwarePath;
    const int loaded = transfer->LoadUpgradeFile();

    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(link->Worker().HasWorker());
    const auto boxes = host.Take();
    // On a refusal, both loaded flags, the block count and the frames' kind must read as nothing
    // loaded, which shows the earlier 600-byte main file was unloaded rather than kept.
    if (c.kind == FirmwareKind::None) {
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(g_strFirmwarePath, c.pathKept ? path : "");
        EXPECT_EQ(boxes, std::vector<std::string> { std::string("box '") + c.box + "'" });
        EXPECT_EQ(g_bMainFirmwareLoaded.load() + g_bControllerFirmwareLoaded.load(), 0);
        EXPECT_EQ(g_nUpgradeBlocks.load(), 0);
        EXPECT_EQ(transfer->Frames().Kind(), FirmwareKind::None);
        return;
    }
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(transfer->Frames().Kind(), c.kind);
    EXPECT_EQ(g_bMainFirmwareLoaded.load(), c.kind == FirmwareKind::Main ? 1 : 0);
    EXPECT_EQ(g_bControllerFirmwareLoaded.load(), c.kind == FirmwareKind::Controller ? 1 : 0);
    // The block count is size / 296 + 6 with integer division, so the 1000-byte main file gives 3
    // + 6 = 9 and the 300-byte controller files give 1 + 6 = 7.
    EXPECT_EQ(g_nUpgradeBlocks.load(), static_cast<int>(c.size / 296 + 6));
    // The last box reports the progress range as 0..blocks, for example "range 0..9" for the
    // 1000-byte main file.
    EXPECT_EQ(boxes.back(), "range 0.." + std::to_string(c.size / 296 + 6));
    EXPECT_EQ(boxes.size(), c.kind == FirmwareKind::Controller ? 2u : 1u) << "the controller's warning first";
}

// The rows cover both letter cases for each kind, a controller name with two dots, a wrong
// extension, and three "Hex File error!" refusals: zero bytes, one byte over
// upgrade::kMaxFileBytes, and a missing file.
INSTANTIATE_TEST_SUITE_P(Files, UpgradeLoadTest,
    ::testing::Values(LoadCase { "Main", "FIRMWARE.MVA", 1000, FirmwareKind::Main, "" },
        LoadCase { "LowerCaseMain", "firmware.mva", 1000, FirmwareKind::Main, "" },
        LoadCase { "Controller", "a.b.contr", 300, FirmwareKind::Controller, "" },
        LoadCase { "UpperCaseController", "x.CONTR", 300, FirmwareKind::Controller, "" },
        LoadCase { "WrongKind", "firmware.bin", 300, FirmwareKind::None, "Wrong type of update file!", true },
        LoadCase { "Empty", "empty.MVA", 0, FirmwareKind::None, "Hex File error!" },
        LoadCase { "Oversize", "huge.MVA", upgrade::kMaxFileBytes + 1, FirmwareKind::None, "Hex File error!" },
        LoadCase { "Missing", nullptr, 0, FirmwareKind::None, "Hex File error!" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeTransferTest, MainFileGoesToTheProcessorPacedByItsItemsAndEndsDone)
{
    const std::size_t size = 600; // three data blocks
    Connect();
    StartUpdate(WriteFile("dsp.MVA", size));
    // Taken relative to t0 so it compares directly with the write times, which the fake source
    // also stamps from t0.
    const std::int64_t started = clk::NowMs() - t0;
    // RunUntil moves the manual clock from one waiting deadline to the next, so every timing
    // checked below is an exact clock value rather than wall time.
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_UPGRADE_DONE) == 1; }));

    const auto steps = emulator.UpgradeSteps();
    std::vector<int> items;
    for (const auto& s : steps)
        items.push_back(s.item);
    // One step per frame the emulator received, with the data item repeated once per data block:
    // three here for 600 bytes.
    EXPECT_EQ(items, (std::vector<int> { 0xB0, 0xB1, 0xB2, 0xB2, 0xB2, 0xB3 }));
    // The end frame carries a single payload byte, the checksum of the file pattern that was
    // written.
    EXPECT_EQ(steps.back().payload, std::vector<BYTE>(1, FirmwareChecksum(Pattern(size))));
    EXPECT_EQ(owner.Count(WM_LINK_FAILED), 0);

    // The first transaction only waits 50 ms; every read pauses 2 ms and the
    // main start's reply is followed by 3 s for the restart.
    const auto writes = WriteTimes();
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(writes[0] - started, 50);
    // The first gap adds the 3000 ms restart wait after the main start's reply to the 2 ms read
    // pause; each later gap is the read pause alone.
    const std::vector<std::int64_t> gaps { 2 + 3000, 2, 2, 2, 2 };
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_EQ(writes[i] - writes[i - 1], gaps[i - 1]) << i;
    // One step per acknowledged frame: ceil(600 / 296) + 3 of 600 / 296 + 6.
    EXPECT_EQ(bar->m_pos.load(), 6);
    // The range is 600 / 296 + 6 = 2 + 6 = 8 while the bar reached 6; the owner here only records
    // the done message, so nothing fills the bar.
    EXPECT_EQ(g_nUpgradeBlocks.load(), 8);
    EXPECT_EQ(status->Texts().back(), "Update successfully!");
    EXPECT_EQ(g_bUpgradeDone.load(), 1);
}

TEST_F(UpgradeTransferTest, ControllerItemsPauseTheReaderAndEndDoneOnlyWithoutMainFirmware)
{
    for (const bool mainLoaded : { false, true }) {
        SCOPED_TRACE(mainLoaded ? "main loaded" : "controller only");
        transfer.reset(); // it holds the link's worker
        RecreateLink();
        // The transfer is rebuilt over the new link, since the old one was bound to the link that
        // RecreateLink destroyed.
        transfer = std::make_unique<CUpgradeTransfer>(engine, *link, owner, host);
        Connect();
        StartUpdate(WriteFile("hand.contr", 296));
        // Set after StartUpdate, so the load of the controller file cannot reset it; this flag
        // decides whether the done message is posted.
        g_bMainFirmwareLoaded = mainLoaded ? 1 : 0;
        // Start, info, one data block for 296 bytes and end make four steps; the empty queue means
        // the last frame was acknowledged.
        ASSERT_TRUE(RunUntil([&] { return emulator.UpgradeSteps().size() == 4 && QueueSize() == 0; }));
        // A few more deadlines give a done message time to appear before it is counted.
        RunSteps(3);

        const auto writes = WriteTimes();
        ASSERT_EQ(writes.size(), 4u);
        // Each controller item pauses the reader: 30 s after the first two writes, then 10 s.
        EXPECT_EQ(writes[1] - writes[0], 30000);
        EXPECT_EQ(writes[2] - writes[1], 30000);
        EXPECT_EQ(writes[3] - writes[2], 10000);
        EXPECT_EQ(owner.Count(WM_LINK_UPGRADE_DONE), mainLoaded ? 0 : 1);
        EXPECT_EQ(owner.Count(WM_LINK_FAILED), 0);
        // Stopping waits on the worker, which waits on the manual clock, so the stop must run
        // under Driven.
        Driven([&] { link->StopLink(true); });
    }
}

TEST_F(UpgradeTransferTest, FrameRefusedTwiceFailsOnItsThirdTry)
{
    // In this mode the emulator asks for every frame to be sent again.
    emulator.SetFault(ProcessorEmulator::Fault::Resend);
    Connect();
    StartUpdate(WriteFile("dsp.MVA", 10));
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_FAILED) == 1; }));
    // Further deadlines after the failure check that the retry loop posts no second failure.
    RunSteps(5);
    EXPECT_EQ(owner.Count(WM_LINK_FAILED), 1) << "posted once";
    EXPECT_EQ(source.log.Count('W'), 2) << "a frame goes out at most twice";
}

TEST_F(UpgradeTransferTest, RefusedWritesFailOnTheThirdTryWithoutWaitingForAReply)
{
    Connect();
    StartUpdate(WriteFile("dsp.MVA", 10));
    // Unplugged after the update has started, so the refusals hit the transfer's own writes.
    emulator.Unplug(); // every report is refused from now on
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_FAILED) == 1; }));
    const auto writes = WriteTimes();
    ASSERT_EQ(writes.size(), 2u);
    // The failure follows the first write by under a second, far short of the ten-second reply
    // limit tested next.
    EXPECT_LT(owner.TimesOf(WM_LINK_FAILED)[0] - writes[0], 1000);
    // Any read logged at or after the first write would mean a reply was awaited for a refused
    // report.
    for (const DeviceCall& c : source.log.Calls())
        EXPECT_FALSE(c.kind == 'R' && c.ms >= writes[0]) << "no reply is read for a refused report";
}

TEST_F(UpgradeTransferTest, NoCompleteReplyWithinTenSecondsFails)
{
    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    Connect();
    StartUpdate(WriteFile("dsp.MVA", 10));
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_FAILED) == 1; }));
    const auto writes = WriteTimes();
    // A single write: a missing reply ends the update without the frame going out again.
    ASSERT_EQ(writes.size(), 1u);
    const std::int64_t failedAt = owner.TimesOf(WM_LINK_FAILED)[0];
    // The failure lands just past 10000 ms; the upper bound allows the 2 ms read pause and a small
    // margin.
    EXPECT_GT(failedAt - writes[0], 10000);
    EXPECT_LE(failedAt - writes[0], 10000 + 2 + 10);
}

TEST_F(UpgradeTransferTest, ProcessorRestartingAfterTheStartIsReopenedAndItsRemovalIgnored)
{
    // 2000 ms is shorter than the 3000 ms restart wait, so the processor is plugged again before
    // the transfer reopens it.
    emulator.SetRestartAfterStart(2000);
    Connect();
    StartUpdate(WriteFile("dsp.MVA", 300));
    ASSERT_TRUE(RunUntil([&] { return !emulator.IsPlugged(); }));
    view.Take();
    // The removal comes while g_bUpgrading is set right after the main start, the case the link
    // must not treat as a lost device.
    link->OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, kProcessorPath);
    EXPECT_EQ(g_bUpgrading.load(), 1);
    EXPECT_TRUE(view.Take().empty()) << "the removal is ignored";

    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_UPGRADE_DONE) == 1; }));
    EXPECT_EQ(emulator.PlugCount(), 2);
    EXPECT_EQ(source.Entry(kProcessorPath).opens.load(), 3) << "connect, upgrade search, reopen";
    EXPECT_EQ(emulator.UpgradeSteps().size(), 5u); // start, info, two data blocks, end
    EXPECT_EQ(owner.Count(WM_LINK_FAILED), 0);
}

TEST_F(UpgradeTransferTest, FailedReopenAfterTheStartFails)
{
    // 60000 ms keeps the processor away well past the restart wait, and marking it absent below
    // makes the reopen find nothing.
    emulator.SetRestartAfterStart(60000);
    Connect();
    StartUpdate(WriteFile("dsp.MVA", 300));
    ASSERT_TRUE(RunUntil([&] { return !emulator.IsPlugged(); }));
    source.Entry(kProcessorPath).present = false;
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_FAILED) == 1; }));
    // Only the start reached the emulator before the reopen failed.
    EXPECT_EQ(emulator.UpgradeSteps().size(), 1u);
}

TEST_F(UpgradeTransferTest, OnTheNetworkTheConnectStepDecidesAtOnce)
{
    g_strFirmwarePath = WriteFile("dsp.MVA", 10);
    ASSERT_EQ(transfer->LoadUpgradeFile(), 1);
    // On the network link, BeginSearch decides at once through the connect step instead of
    // searching over USB.
    g_nLinkType = LINK_NETWORK;
    EXPECT_EQ(transfer->BeginSearch(), CUpgradeTransfer::Search::Failed); // no network step handed over
    std::vector<int> calls;
    for (const int answer : { 0, 1 }) {
        SCOPED_TRACE(answer);
        // The step records its reuse argument and returns this round's answer, 0 for a failure and
        // 1 for a connect.
        transfer->SetNetworkConnect([&calls, answer](bool reuse) {
            calls.push_back(reuse ? 1 : 0);
            return answer;
        });
        {
            std::lock_guard lock(g_csLink);
            // A poll is queued beforehand; the check after BeginSearch shows the queue is emptied
            // in either outcome.
            engine.QueuePacket(BuildParamFrame(BLOCK_POLL, 0, 0));
        }
        EXPECT_EQ(transfer->BeginSearch(),
            answer != 0 ? CUpgradeTransfer::Search::Connected : CUpgradeTransfer::Search::Failed);
        EXPECT_FALSE(transfer->IsSearching());
        std::lock_guard lock(g_csLink);
        EXPECT_EQ(engine.GetQueueSize(), 0);
    }
    // Both calls passed reuse as false.
    EXPECT_EQ(calls, (std::vector<int> { 0, 0 }));
    // Restores USB so later tests and the teardown run on the USB link.
    g_nLinkType = LINK_USB;
}

TEST_F(UpgradeTransferTest, SearchEndsAfterTenSecondsAndIgnoresArrivalsMeanwhile)
{
    // The processor stays absent, so the search can only end by running out of time.
    source.Entry(kProcessorPath).present = false;
    g_strFirmwarePath = WriteFile("dsp.MVA", 10);
    ASSERT_EQ(transfer->LoadUpgradeFile(), 1);
    ASSERT_EQ(transfer->BeginSearch(), CUpgradeTransfer::Search::Searching);
    view.Take();
    int steps = 0;
    CUpgradeTransfer::Search state = CUpgradeTransfer::Search::Searching;
    // The step cap is a guard, so a search that never ends fails the test instead of hanging it.
    while (state == CUpgradeTransfer::Search::Searching && steps < 1000) {
        clock.AdvanceMs(CUpgradeTransfer::kSearchStepMs);
        ++steps;
        if (steps == 10) {
            // An arrival notice during the search: no normal link may take the processor.
            source.Entry(kProcessorPath).present = true;
            link->OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
            EXPECT_FALSE(link->IsConnected());
            source.Entry(kProcessorPath).present = false;
        }
        state = transfer->ContinueSearch();
    }
    EXPECT_EQ(state, CUpgradeTransfer::Search::Failed);
    EXPECT_EQ(steps, 201);
    // A timed-out search clears g_bUpgrading and shows the connect failure once.
    EXPECT_EQ(g_bUpgrading.load(), 0);
    EXPECT_FALSE(transfer->IsSearching());
    EXPECT_EQ(view.Take(), std::vector<std::string> { "message 'unable to connect'" });
    // After the search, arrivals start a normal link again.
    source.Entry(kProcessorPath).present = true;
    link->OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(UpgradeTransferTest, LoaderEntryBurstWritesPairsForOneSecondThenPops)
{
    ASSERT_TRUE(link->FindHidDevice());
    // Queues the loader-entry frame that WriteUpgradeReports turns into a burst of raw reports
    // instead of one framed write.
    CUpgradeFrames::BuildLoaderEntry(engine);
    g_liLinkStart = clk::Now();
    const std::int64_t began = clk::NowMs();
    EXPECT_EQ(Paced([&] { return transfer->WriteUpgradeReports(); }), 0);

    EXPECT_EQ(engine.GetQueueSize(), 0);
    EXPECT_EQ(g_nLastUpgradeItem.load(), UPG_ENTER_LOADER);
    // The burst ends at 1005 ms, and a further 1000 ms passes before WriteUpgradeReports returns,
    // giving 2005.
    EXPECT_EQ(clk::NowMs() - began, 1005 + 1000);
    EXPECT_EQ(source.log.Count('W'), 201); // at 0, 5, ..., 1000 ms
    // Report bytes 1 to 64 alternate, with 'C' at odd positions and 0x11 at even ones; byte 65
    // stays zero.
    for (std::size_t i = 1; i <= 64; ++i)
        EXPECT_EQ(g_abOutReport[i], i % 2 == 1 ? 'C' : 0x11) << i;
    EXPECT_EQ(g_abOutReport[65], 0);
    EXPECT_EQ(status->Texts().back(), "Search for upgraded devices");
    EXPECT_TRUE(emulator.UpgradeSteps().empty()) << "no frame went out";
}

TEST_F(UpgradeTransferTest, AfterARefusedFileTheUpdateSendsNothingOfTheFileBefore)
{
    Connect();
    g_strFirmwarePath = WriteFile("dsp.MVA", 600);
    ASSERT_EQ(transfer->LoadUpgradeFile(), 1);
    g_strFirmwarePath = WriteFile("notes.txt", 600);
    ASSERT_EQ(transfer->LoadUpgradeFile(), 0);
    // The link's connect step runs all the same: the worker finds nothing to send.
    Driven([&] { return transfer->StopLinkForUpgrade(); });
    // A USB link already up counts as connected at once.
    ASSERT_EQ(transfer->BeginSearch(), CUpgradeTransfer::Search::Connected);
    source.log.Clear();
    const std::int64_t began = clk::NowMs();
    // Two clock seconds give the worker time to send anything it still held.
    ASSERT_TRUE(RunUntil([&] { return clk::NowMs() - began > 2000; }));
    EXPECT_TRUE(emulator.UpgradeSteps().empty());
    EXPECT_EQ(source.log.Count('W'), 0);
}

TEST_F(UpgradeTransferTest, DoneActsOnlyOnItsCodeAndFillsTheBar)
{
    Connect();
    StartUpdate(WriteFile("dsp.MVA", 10));
    // A code one below kUpgradeDoneCode is ignored: the link stays up and the update still counts
    // as running.
    Driven([&] { transfer->OnUpgradeDone(0, kUpgradeDoneCode - 1); });
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(g_bUpgrading.load(), 1);
    host.Take();

    // A low position makes the filling visible: for 10 bytes the range is 10 / 296 + 6 = 0 + 6 =
    // 6.
    bar->m_pos = 2;
    Driven([&] { transfer->OnUpgradeDone(0, kUpgradeDoneCode); });
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->IsDeviceOpen());
    EXPECT_EQ(g_bUpgrading.load(), 0);
    EXPECT_EQ(host.Take(), std::vector<std::string> { "box 'Update successfully!'" });
    EXPECT_EQ(bar->m_pos.load(), 10 / 296 + 6) << "a success fills the bar";
}

// Nothing calls this handler: an update that fails ends through the link's
// failure notice (tests/app/ViewUpdateEndsTest.cpp).
TEST_F(UpgradeTransferTest, TheFailedUpdateHandlerEndsTheUpdateAndLeavesTheBar)
{
    Connect();
    // Set by hand because no update was started, so the handler has a running update to end.
    g_bUpgrading = 1;
    bar->m_pos = 3;
    Driven([&] { transfer->OnUpgradeFailed(); });
    // A failure leaves the bar where it stood, unlike a success.
    EXPECT_EQ(bar->m_pos.load(), 3);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->IsDeviceOpen());
    EXPECT_EQ(g_bUpgrading.load(), 0);
    EXPECT_EQ(host.Take(), std::vector<std::string> { "box 'The firmware update failed'" });
}

TEST_F(UpgradeTransferTest, HistoryIsWrittenWhenMissingReadBackAndBoundedInLength)
{
    SettingsStore store((folder / "settings.ini").string());
    // With no stored history, the load writes the current folder as Path and an empty Name.
    transfer->SetFirmwareFolder("/start");
    g_strFirmwarePath = "";
    transfer->LoadUpgradeFileHistory(store);
    EXPECT_EQ(store.GetString(CUpgradeTransfer::kHistoryKey, "Path"), "/start");
    EXPECT_EQ(store.GetString(CUpgradeTransfer::kHistoryKey, "Name"), "");

    // The path runs over a thousand characters, to show that length alone does not stop it being
    // stored and read back.
    const std::string longPath = "/" + std::string(1000, 'd') + "/dsp.MVA";
    transfer->TakeChosenFile(longPath, "/work", store);
    g_strFirmwarePath = "";
    transfer->SetFirmwareFolder("");
    transfer->LoadUpgradeFileHistory(store);
    EXPECT_EQ(g_strFirmwarePath, longPath);
    EXPECT_EQ(transfer->FirmwareFolder(), "/work/DataFile/*.bin");

    // The stored Name is one character over kMaxHistoryChars; g_strFirmwarePath is not cleared
    // first, so it still reading longPath shows that value was not taken.
    store.SetString(CUpgradeTransfer::kHistoryKey, "Name", std::string(CUpgradeTransfer::kMaxHistoryChars + 1, 'x'));
    transfer->LoadUpgradeFileHistory(store);
    EXPECT_EQ(g_strFirmwarePath, longPath) << "an overlong stored value is ignored";
}

} // namespace
