// The engine's queue, resend requests, batch progress and firmware-update
// steps, and whole exchanges with the processor emulator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/link/EngineFixture.h"
#include "tests/support/ProcessorEmulator.h"

namespace
{

using Messages = std::vector<LinkMessage>;

// Fixture for tests that drive the engine directly: the fixture's engine and owner are fed
// hand-made replies, and the owner's posted messages are read back with Take.
class Engine : public EngineFixture
{
protected:
    // Builds an output parameter frame that counts toward progress and carries a batch sequence
    // number and end-of-batch flags, then queues it through QueueSent rather than QueuePacket,
    // because batch-end marks count only once a frame has gone out, as BatchProgressAndEnd shows.
    CSendData* QueueNumbered(int sequence, int lastWrite = 0, int lastRead = 0)
    {
        auto record = BuildParamFrame(BLOCK_OUTPUT, 0, 0);
        record->SetCountsProgress(1);
        record->SetSequence(sequence);
        record->SetLastOfWriteBatch(lastWrite);
        record->SetLastOfReadBatch(lastRead);
        return QueueSent(std::move(record));
    }
    // Returns Feed's result, which is 1 for a handled resend request even when the queue is empty.
    int Retry() { return Feed(Reply(REPLY_RETRY, BLOCK_SYSTEM, SYS_STATUS)); }
};

TEST_F(Engine, QueueOwnsItsRecordsAndWarnsAboutWornOutOnes)
{
    // A null record is refused with -1 and nothing is queued.
    EXPECT_EQ(engine.QueuePacket(nullptr), -1);
    auto first = BuildParamFrame(BLOCK_POLL, 0, 0);
    // Ten tries is still within the allowance, so the record queues at 0 without any warning.
    first->SetTries(10);
    EXPECT_EQ(engine.QueuePacket(std::move(first)), 0);
    EXPECT_TRUE(owner.Take().empty());

    auto worn = BuildParamFrame(BLOCK_POLL, 0, 0);
    // Eleven tries still queues the record, next in line at 1, but one data-error message with
    // zero parameters goes to the owner.
    worn->SetTries(11);
    EXPECT_EQ(engine.QueuePacket(std::move(worn)), 1) << "queued all the same";
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_DATA_ERROR, 0, 0 } }));

    // ClearQueue drops both records, leaving size 0 and a null head.
    engine.ClearQueue();
    EXPECT_EQ(engine.GetQueueSize(), 0);
    EXPECT_EQ(engine.GetHead(), nullptr);
}

TEST_F(Engine, AcceptanceClearsTheLinkStateAndTheSerialRecord)
{
    CSendData* head = QueuePoll();
    // Point the shared serial record at the head and raise every link-state flag, so the test can
    // see acceptance reset both.
    g_pSerialRecord = head;
    for (auto& flag : g_abLinkState)
        flag = 1;
    // The serial record is cleared along with the pop because it pointed at the record just
    // removed from the queue.
    engine.OnAckPopHead();
    EXPECT_EQ(engine.GetQueueSize(), 0);
    EXPECT_EQ(g_pSerialRecord.load(), nullptr);
    EXPECT_TRUE(std::ranges::all_of(g_abLinkState, [](BYTE b) { return b == 0; }));

    for (auto& flag : g_abLinkState)
        flag = 1;
    engine.OnAckPopHead(); // empty queue: nothing
    // With nothing to pop the flags stay raised, so the reset happens only on a real acceptance.
    EXPECT_EQ(g_abLinkState[0], 1);
}

TEST_F(Engine, ResendRequestRewindsTheHead)
{
    CSendData* head = QueuePoll();
    // A record queued through QueueSent has already gone out whole, so nothing is left to send.
    EXPECT_FALSE(head->HasMoreToSend());
    // A resend request keeps the same head but rewinds it, resets its tries to 0 and drops
    // synchronisation, posting nothing.
    EXPECT_EQ(Retry(), 1);
    EXPECT_EQ(engine.GetHead(), head);
    EXPECT_TRUE(head->HasMoreToSend()) << "the next transaction sends it whole";
    EXPECT_EQ(head->GetTries(), 0);
    EXPECT_FALSE(engine.IsSynchronised());
    EXPECT_TRUE(owner.Take().empty());

    engine.ClearQueue();
    EXPECT_EQ(Retry(), 1) << "a resend request with an empty queue does nothing";
    EXPECT_TRUE(owner.Take().empty());
}

TEST_F(Engine, EndlessResendRequestsFailTheLinkOnce)
{
    CSendData* head = QueuePoll();
    HidReport out;
    // Each round drains the head's USB chunks as a transmission would, then asks for a resend; up
    // to kMaxResends requests each rewind it.
    for (int i = 0; i < CKTVCommand::kMaxResends; ++i) {
        while (head->NextUsbChunk(out)) { }
        Retry();
        ASSERT_TRUE(head->HasMoreToSend()) << i;
    }
    EXPECT_TRUE(owner.Take().empty());
    while (head->NextUsbChunk(out)) { }
    // The first request past the allowance no longer rewinds, and the second one shows the failure
    // is posted only once.
    Retry();
    Retry();
    EXPECT_FALSE(head->HasMoreToSend()) << "no more resends";
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_FAILED, 0, 0 } }));

    // A new head starts with a fresh allowance.
    Feed(Ack());
    CSendData* next = QueuePoll();
    Retry();
    EXPECT_TRUE(next->HasMoreToSend());
    EXPECT_TRUE(owner.Take().empty());
}

TEST_F(Engine, BatchProgressAndEnd)
{
    // The recording bar captures each position the engine sets as a "pos N" string.
    auto bar = std::make_shared<RecordingProgressBar>();
    g_pProgressBar.store(bar);
    // Two batches: sequences 1 to 3 ending with the write-batch flag, then 1 and 2 ending with the
    // read-batch flag.
    QueueNumbered(1);
    QueueNumbered(2);
    QueueNumbered(3, 1, 0);
    QueueNumbered(1);
    QueueNumbered(2, 0, 1);
    // Five acceptances pop all five records, each moving the bar to its sequence; each batch end
    // posts batch-done, with 1 as the last parameter for the write batch and 0 for the read batch.
    for (int i = 0; i < 5; ++i)
        Feed(Ack());
    EXPECT_EQ(bar->Calls(), (std::vector<std::string> { "pos 1", "pos 2", "pos 3", "pos 1", "pos 2" }));
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_BATCH_DONE, 0, 1 }, { WM_LINK_BATCH_DONE, 0, 0 } }));

    // The last item's mark counts only once the whole frame has gone out.
    auto unsent = BuildParamFrame(BLOCK_OUTPUT, 0, 0);
    unsent->SetSequence(4);
    unsent->SetLastOfWriteBatch(1);
    engine.QueuePacket(std::move(unsent));
    // The unsent frame is popped with nothing posted, yet its sequence 4 still moves the bar,
    // which is the sixth call counted below.
    Feed(Ack());
    EXPECT_TRUE(owner.Take().empty());

    // Unnumbered frames and replies to an empty queue report nothing.
    QueuePoll();
    Feed(Ack());
    Feed(Ack());
    EXPECT_EQ(bar->Calls().size(), 6u);
    EXPECT_TRUE(owner.Take().empty());
}

TEST_F(Engine, ResendRequestForTheLastItemStillEndsTheBatch)
{
    // A numbered last-of-write-batch head answered by a resend request: batch-done with 1 is
    // posted all the same, while the head stays and is rewound for sending again.
    CSendData* head = QueueNumbered(7, 1, 0);
    Retry();
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_BATCH_DONE, 0, 1 } }));
    EXPECT_EQ(engine.GetHead(), head);
    EXPECT_TRUE(head->HasMoreToSend());
}

TEST_F(Engine, BracketedResendEndsWithItsReply)
{
    auto bar = std::make_shared<RecordingProgressBar>();
    g_pProgressBar.store(bar);
    auto record = BuildBlockFrame(0, BLOCK_OUTPUT, 3, 1, 1);
    record->SetEndsResend(1);
    record->SetSequence(5);
    QueueSent(std::move(record));
    // Accepting the frame that ends a resend posts batch-done with 0 and leaves the bar alone,
    // although the frame carries sequence 5.
    Feed(Ack());
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_BATCH_DONE, 0, 0 } }));
    EXPECT_TRUE(bar->Calls().empty());
}

// One firmware step: its code, the main-firmware-loaded flag to set before it, the texts it must
// show in each language, and whether it ends the upgrade.
struct UpgradeRow {
    int code;
    int mainLoaded;
    std::vector<std::string> chinese; // texts shown through the step, in order
    std::vector<std::string> english;
    // When set, the step's acceptance must post WM_LINK_UPGRADE_DONE; only the last UPG_MVA_END
    // and UPG_CONTR_END with main firmware not loaded do.
    bool done;
};

TEST_F(Engine, FirmwareStepsShowTheirTextsAndMoveTheBar)
{
    // Each row runs after the rows above it, so the text state carries over.
    const std::vector<UpgradeRow> rows = {
        { UPG_MVA_START, 1, { "设备升级准备就绪" }, { "Equipment upgrade ready" }, false },
        { UPG_MVA_INFO, 1, {}, {}, false },
        { UPG_MVA_DATA, 1, { "数据传输" }, { "Programming......" }, false },
        { UPG_MVA_DATA, 1, {}, {}, false },
        { UPG_CONTR_START, 1, {}, {}, false },
        { UPG_CONTR_INFO, 1, { "数据传输" }, {}, false },
        { UPG_CONTR_DATA, 1, { "DSP更新开始" }, { "Programming......" }, false },
        { UPG_CONTR_DATA, 1, { "DSP更新开始" }, { "Programming......" }, false },
        { UPG_CONTR_END, 1, { "DSP更新完成!" }, { "DSP end of the update!" }, false },
        { UPG_CONTR_END, 0, { "DSP更新完成!" }, { "DSP end of the update!" }, true },
        { UPG_MVA_DATA, 1, { "数据传输" }, { "Programming......" }, false },
        { UPG_ENTER_LOADER, 1, {}, {}, false },
        { UPG_MVA_END, 1, { "更新完成!" }, { "Update successfully!" }, true },
    };
    // The whole sequence runs once per language on a fresh engine and a fresh bar ranged 0 to 100;
    // empty text lists mean the step showed nothing new, as with the repeated UPG_MVA_DATA, and
    // the languages can differ, as at UPG_CONTR_INFO.
    for (int chinese : { 1, 0 }) {
        g_bChineseUI = chinese;
        CKTVCommand fresh;
        fresh.SetOwner(&owner);
        auto bar = std::make_shared<RecordingProgressBar>();
        bar->SetRange(0, 100);
        g_pUpgradeProgress.store(bar);
        int sequence = 0;
        for (const auto& row : rows) {
            SCOPED_TRACE(std::to_string(row.code) + (chinese ? " zh" : " en"));
            // A new status recorder for each row, so Texts lists only what this step showed.
            auto status = std::make_shared<RecordingStatusText>();
            g_pUpgradeStatus.store(status);
            g_bMainFirmwareLoaded = row.mainLoaded;
            // Cleared before every row, so only UPG_MVA_END is seen raising it.
            g_bUpgradeDone = 0;

            auto record = std::make_unique<CSendData>();
            // Each step is a one-frame write to the system block whose item is the step code;
            // SetCommandCode hands the engine the same code.
            record->SetBuffer(MakeFrame({ CMD_WRITE, 1, 0, BLOCK_SYSTEM, static_cast<BYTE>(row.code), 0, 0 }, {}));
            record->SetCommandCode(row.code);
            record->SetSequence(++sequence);
            fresh.QueuePacket(std::move(record));
            auto ack = Ack();
            EXPECT_EQ(fresh.RxFromTcp(ack), 1);

            EXPECT_EQ(status->Texts(), chinese ? row.chinese : row.english);
            // The bar moves one step per accepted frame whatever the texts, so after the fifth row
            // it stands at 5.
            EXPECT_EQ(bar->Pos(), sequence) << "one step per accepted step";
            EXPECT_EQ(g_bUpgradeDone.load(), row.code == UPG_MVA_END ? 1 : 0);
            if (row.done)
                EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_UPGRADE_DONE, 0, 179 } }));
            else
                EXPECT_TRUE(owner.Take().empty());
        }
    }
}

// With no upgrade dialog installed, accepting UPG_MVA_END only posts the done message, carrying
// the same 179 as in the stepped test.
TEST_F(Engine, FirmwareStepsWithoutTheDialogOnlyPost)
{
    auto record = std::make_unique<CSendData>();
    record->SetBuffer(MakeFrame({ CMD_WRITE, 1, 0, BLOCK_SYSTEM, UPG_MVA_END, 0, 0 }, {}));
    record->SetCommandCode(UPG_MVA_END);
    record->SetSequence(3);
    engine.QueuePacket(std::move(record));
    auto ack = Ack();
    EXPECT_EQ(engine.RxFromTcp(ack), 1);
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_UPGRADE_DONE, 0, 179 } }));
}

// Whole exchanges: the head goes to the emulator in output reports and its
// answer comes back in input reports, as the worker carries them.
class EngineWithEmulator : public EngineFixture
{
protected:
    // Sends the head if it has not gone out and reads until a frame is complete
    // or the emulator has nothing more to say; answers the last feed's result.
    int Transact()
    {
        CSendData* head = engine.GetHead();
        if (!head)
            return 0;
        // NextUsbChunk without an argument fills g_abOutReport; each report must be accepted by
        // the emulator.
        while (head->NextUsbChunk())
            EXPECT_TRUE(emu.FeedOutputReport(g_abOutReport));
        int result = 0;
        // Input reports are handed over one at a time at full report size; reading stops at the
        // first nonzero result, so later reports wait for the next transaction.
        while (!result && emu.TakeInputReport(g_abInReport))
            result = engine.RxFromHid(static_cast<int>(HID_REPORT_SIZE));
        return result;
    }
    // The limit bounds the loop when the head is never popped, as with a processor that only asks
    // again.
    void RunQueue(int limit = 100)
    {
        while (engine.GetQueueSize() > 0 && limit-- > 0)
            Transact();
    }

    ProcessorEmulator emu;
};

TEST_F(EngineWithEmulator, StartUpReadsLandInTheImage)
{
    PresetImage device = emu.Live();
    // Every byte from the effect offset on gets i * 5 + 1, so a byte landing in the wrong place
    // shows.
    for (std::size_t i = image::kEffectOffset; i < device.bytes.size(); ++i)
        device.bytes[i] = static_cast<BYTE>(i * 5 + 1);
    emu.SetLive(device);
    // The emulator will report input source 2, which ends up as the status message's first
    // parameter.
    emu.SetInputSource(2);

    // The queue reads the identity, six preset names, the music record, ten outputs and then
    // polls.
    engine.QueuePacket(BuildSystemRequestFrame(SYS_IDENTITY, 0, 0));
    for (int source = 1; source <= 6; ++source)
        engine.QueuePacket(BuildSystemRequestFrame(SYS_PRESET_NAME, source, 0));
    engine.QueuePacket(BuildRequestFrame(0, BLOCK_MUSIC, CHANNEL_MUSIC, 0, 0));
    for (int ch = 0; ch < 10; ++ch)
        engine.QueuePacket(BuildRequestFrame(0, BLOCK_OUTPUT, ch, 0, 0));
    engine.QueuePacket(BuildParamFrame(BLOCK_POLL, 0, 0));
    RunQueue();

    EXPECT_EQ(engine.GetQueueSize(), 0);
    const auto id = emu.Identity();
    EXPECT_TRUE(std::equal(id.begin(), id.end(), g_abDeviceIdentity.begin()));
    // Store 5, at index 4, takes its name header from the emulator's name reply.
    EXPECT_EQ(std::string(g_PresetImages[4].Header().begin(), g_PresetImages[4].Header().begin() + 8), "PRESET 5");
    EXPECT_TRUE(std::ranges::equal(g_DeviceImage.Music(), device.Music()));
    for (std::size_t ch = 0; ch < 10; ++ch)
        EXPECT_TRUE(std::ranges::equal(g_DeviceImage.Output(ch).first(296), device.Output(ch).first(296))) << ch;

    // Output 9's reply posts the preset-read message and the poll posts the status with source 2.
    Messages expected { { WM_LINK_IDENTITY, 0, 0 } };
    expected.insert(expected.end(), 6, { WM_LINK_NAME_READ, 0, 0 });
    expected.push_back({ WM_LINK_PRESET_READ, 0, 0 });
    expected.push_back({ WM_LINK_STATUS, 2, 0 });
    EXPECT_EQ(owner.Take(), expected);
}

TEST_F(EngineWithEmulator, WholeOutputRecordsOverTwoReportsLandInTheImage)
{
    PresetImage device = emu.Live();
    for (std::size_t ch = 0; ch < 10; ++ch)
        for (std::size_t i = 0; i < image::kOutputBlockSize; ++i)
            device.Output(ch)[i] = static_cast<BYTE>(i * 3 + ch);
    emu.SetLive(device);
    // Whole output records span two input reports, so Transact keeps reading until RxFromHid
    // reports a finished frame.
    emu.SetWholeOutputReads(true);

    for (int ch = 0; ch < 10; ++ch)
        engine.QueuePacket(BuildRequestFrame(0, BLOCK_OUTPUT, ch, 0, 0));
    RunQueue();

    EXPECT_EQ(engine.GetQueueSize(), 0);
    for (std::size_t ch = 0; ch < 10; ++ch)
        EXPECT_TRUE(std::ranges::equal(g_DeviceImage.Output(ch), device.Output(ch))) << ch;
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_PRESET_READ, 0, 0 } }));
}

TEST_F(EngineWithEmulator, FaultyRepliesAreDroppedAndResendsGoOutWhole)
{
    emu.SetFault(ProcessorEmulator::Fault::Garbage);
    engine.QueuePacket(BuildSystemFrame(SYS_GENERAL, 0));
    emu.SetFault(ProcessorEmulator::Fault::BadChecksum, 1);
    // The bad-checksum reply gives 0 and raises the frame-error flag; the head stays queued.
    EXPECT_EQ(Transact(), 0);
    EXPECT_EQ(g_abLinkState[LINK_STATE_FRAME_ERROR], 1);
    EXPECT_EQ(engine.GetQueueSize(), 1) << "left to the transaction's time-out";

    engine.ClearQueue();
    // Forget the first exchange so ReceivedFrames holds only this one.
    emu.ClearReceived();
    engine.QueuePacket(BuildSystemFrame(SYS_AUX_LEVELS, 0));
    // One resend request: the first transaction returns 1 but keeps the head, and the second sends
    // it again and is accepted.
    emu.SetFault(ProcessorEmulator::Fault::Resend, 1);
    EXPECT_EQ(Transact(), 1);
    EXPECT_EQ(engine.GetQueueSize(), 1);
    EXPECT_EQ(Transact(), 1);
    EXPECT_EQ(engine.GetQueueSize(), 0);
    ASSERT_EQ(emu.ReceivedFrames().size(), 2u);
    // Both frames are byte-identical: the resend went out from the start of the record.
    EXPECT_EQ(emu.ReceivedFrames()[0].raw, emu.ReceivedFrames()[1].raw);
    EXPECT_TRUE(owner.Take().empty());
}

TEST_F(EngineWithEmulator, OutdatedFirmwareStopsAtTheHead)
{
    emu.SetFault(ProcessorEmulator::Fault::OutdatedFirmware);
    // The emulator answers with an empty data reply, which keeps the head, sets the outdated flag
    // and posts once.
    engine.QueuePacket(BuildRequestFrame(3, BLOCK_OUTPUT, 9, 0, 0));
    EXPECT_EQ(Transact(), 1);
    EXPECT_EQ(engine.GetQueueSize(), 1);
    EXPECT_EQ(g_bFirmwareOutdated.load(), 1);
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_FIRMWARE_OUTDATED, 0, 0 } }));
}

TEST_F(EngineWithEmulator, AProcessorThatOnlyAsksAgainFailsTheLink)
{
    emu.SetFault(ProcessorEmulator::Fault::Resend);
    engine.QueuePacket(BuildParamFrame(BLOCK_OUTPUT, 2, 31));
    // The processor asks again forever, so the head is never popped and the limit of 50 ends the
    // loop.
    RunQueue(50);
    EXPECT_EQ(engine.GetQueueSize(), 1);
    EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_FAILED, 0, 0 } }));
    // The first send plus one per allowed resend; past the allowance the head is not rewound and
    // nothing more goes out.
    EXPECT_EQ(static_cast<int>(emu.ReceivedFrames().size()), CKTVCommand::kMaxResends + 1);
}

} // namespace

namespace
{

TEST_F(Engine, OnlyTheIdentityAnswersTheIdentityRead)
{
    const std::vector<BYTE> identity(17, 'K');
    const std::vector<BYTE> general = Pattern(8);
    const struct {
        const char* name;
        std::vector<BYTE> reply;
        bool answers;
    } rows[] = {
        { "an acceptance", Ack(), false },
        { "another system item's data", Reply(REPLY_DATA, BLOCK_SYSTEM, SYS_GENERAL, 0, 0, general), false },
        { "an output's data", Reply(REPLY_DATA, BLOCK_OUTPUT, 0, ITEM_TO_STORE, 0, Pattern(296)), false },
        { "the identity", Reply(REPLY_DATA, BLOCK_SYSTEM, SYS_IDENTITY, 0, 0, identity), true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine.ClearQueue();
        owner.Take();
        // The head is a system request for the identity item, queued as already sent.
        QueueSent(BuildSystemRequestFrame(g_nIdentityItem, 0, 0));
        const ImageSnapshot before = ImageSnapshot::Take();
        // Only the identity's data reply pops this head; an acceptance or another item's data
        // leaves it queued and stores nothing.
        Feed(row.reply);
        EXPECT_EQ(engine.GetQueueSize(), row.answers ? 0 : 1);
        if (!row.answers) {
            EXPECT_TRUE(ImageSnapshot::Take() == before) << "a stale reply stores nothing";
            EXPECT_TRUE(owner.Take().empty());
        } else {
            EXPECT_EQ(owner.Take(), (Messages { { WM_LINK_IDENTITY, 0, 0 } }));
        }
    }
    // Any other head takes an acceptance.
    engine.ClearQueue();
    // A poll head, by contrast, is popped by a plain acceptance.
    QueuePoll();
    Feed(Ack());
    EXPECT_EQ(engine.GetQueueSize(), 0);
}

} // namespace
