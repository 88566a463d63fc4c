// The USB link's device search, claims, hot-plug decisions, reopening and
// closing, over a fake device source with the emulator as the processor.

#include "link/TcpLink.h"
#include "link/UsbClaims.h"
#include "tests/link/UsbLinkFixture.h"

namespace
{

// The keyboard is added with vendor, product and version ids and no emulator, so it never answers;
// the checks below require that it is never opened.
constexpr const char* kKeyboardPath = "/dev/hidraw1";
// Added only by tests that need a second processor, and backed by the same emulator.
constexpr const char* kSecondProcessorPath = "/dev/hidraw5";

class UsbLinkTest : public UsbLinkFixture
{
protected:
    void SetUp() override
    {
        UsbLinkFixture::SetUp();
        source.Add(kKeyboardPath, nullptr, 0x046D, 0xC31C, 0x0110);
    }
    FakeEntry& Processor() { return source.Entry(kProcessorPath); }
    FakeEntry& Keyboard() { return source.Entry(kKeyboardPath); }
};

TEST_F(UsbLinkTest, HotPlugDecisions)
{
    struct Row {
        const char* name;
        bool linkUp; // the processor is linked before the notice
        int upgrading; // g_bUpgrading: an update runs
        int lastUpgradeItem;
        UINT event;
        const char* path;
        bool linkedAfter;
        int processorOpens; // opens of the processor, in all
        std::vector<std::string> shown; // what the view was told after the notice
    };
    const std::vector<std::string> closed = { "kill timer 1", "bar 0", "name ''", "caption 'ORVANTA-PRO'", "meter 0",
        "hide busy", "connect off", "message 'unable to connect'" };
    // "/dev/HIDRAW3" differs only in case from the open path and still counts as its removal. A
    // removal is ignored while g_bUpgrading is set at the loader entry or the main start, but the
    // last row keeps UPG_MVA_START with g_bUpgrading clear and closes the link.
    const Row rows[] = {
        { "processor arrives, no link up", false, 0, 0, DBT_DEVICEARRIVAL, kProcessorPath, true, 1, { "connect on" } },
        { "another device arrives", false, 0, 0, DBT_DEVICEARRIVAL, kKeyboardPath, false, 0, {} },
        { "arrival while a link is up", true, 0, 0, DBT_DEVICEARRIVAL, kProcessorPath, true, 1, {} },
        { "removal of another device", true, 0, 0, DBT_DEVICEREMOVECOMPLETE, kKeyboardPath, true, 1, {} },
        { "removal with no link up", false, 0, 0, DBT_DEVICEREMOVECOMPLETE, kProcessorPath, false, 0, {} },
        { "removal of the open device", true, 0, 0, DBT_DEVICEREMOVECOMPLETE, "/dev/HIDRAW3", false, 1, closed },
        { "removal while the processor enters its loader", true, 1, UPG_ENTER_LOADER, DBT_DEVICEREMOVECOMPLETE,
            kProcessorPath, true, 1, {} },
        { "removal after the main firmware's start", true, 1, UPG_MVA_START, DBT_DEVICEREMOVECOMPLETE, kProcessorPath,
            true, 1, {} },
        { "removal with the start item left by an ended update", true, 0, UPG_MVA_START, DBT_DEVICEREMOVECOMPLETE,
            kProcessorPath, false, 1, closed },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // RecreateLink does not touch the source entries, so their open counts are reset here to
        // count only this row.
        RecreateLink();
        Processor().opens = 0;
        Keyboard().opens = 0;
        if (r.linkUp) {
            {
                std::lock_guard lock(g_csLink);
                // The identity request is queued under g_csLink before connecting, so the link
                // starts with it as the head.
                link->RequestDeviceInfo(false);
            }
            Connect();
            // Waiting for the first write puts the link mid-transaction when the notice arrives.
            ASSERT_TRUE(RunUntil([&] { return source.log.Count('W') == 1; })); // identity read out
        }
        g_nLastUpgradeItem = r.lastUpgradeItem;
        // Set after the connect, so only the notice sees these values; g_bLinkSynced is cleared to
        // check the notice does not set it.
        g_bUpgrading = r.upgrading;
        g_bLinkSynced = 0;
        view.Take();

        // A removal that closes the link stops a worker that waits on the manual clock, so the
        // notice runs under Driven.
        Driven([&] { link->OnDeviceChange(r.event, r.path); });
        // Cleared at once so the checks below and the next row's RecreateLink run with no update
        // marked.
        g_bUpgrading = 0;
        EXPECT_EQ(link->IsConnected(), r.linkedAfter);
        EXPECT_EQ(link->IsDeviceOpen(), r.linkedAfter);
        EXPECT_EQ(link->Worker().HasWorker(), r.linkedAfter);
        EXPECT_EQ(Processor().opens.load(), r.processorOpens);
        EXPECT_EQ(Keyboard().opens.load(), 0) << "only the processor is ever opened";
        EXPECT_EQ(view.Take(), r.shown);
        EXPECT_EQ(g_bLinkSynced.load(), 0) << "stays clear until the read-back";
        if (!r.linkedAfter) {
            // With the link up before the notice, the unanswered identity request is still queued,
            // so a size of 1.
            EXPECT_EQ(QueueSize(), r.linkUp ? 1 : 0) << "a removal keeps the queue";
        }
        if (r.linkedAfter) {
            // The identity read is what the link sends and is answered.
            ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_IDENTITY) == 1; }));
            EXPECT_TRUE(IsSystemRead(Received().front(), SYS_IDENTITY));
            EXPECT_EQ(g_nLinkType.load(), LINK_USB);
        }
        EXPECT_EQ(owner.Count(WM_LINK_FAILED), 0);
    }
}

TEST_F(UsbLinkTest, ArrivalOfAProcessorHeldElsewhereIsIgnored)
{
    // Opening through the source directly stands for another copy of the program holding the
    // processor.
    auto other = source.Open(kProcessorPath); // another copy holds it
    ASSERT_NE(other.device, nullptr);
    EXPECT_FALSE(link->IsDevicePathFree(kProcessorPath));
    EXPECT_FALSE(link->OnHidArrival(kProcessorPath));
    EXPECT_FALSE(link->IsConnected());
    EXPECT_TRUE(view.Take().empty());

    other.device.reset(); // that copy ends: its claim ends with it
    EXPECT_TRUE(link->IsDevicePathFree(kProcessorPath));
    EXPECT_TRUE(link->OnHidArrival(kProcessorPath));
    EXPECT_TRUE(link->IsConnected());
    EXPECT_FALSE(link->IsDevicePathFree(kProcessorPath)) << "held by this copy now";
}

TEST_F(UsbLinkTest, FindHidDeviceAndTheConnectFailureText)
{
    struct Row {
        const char* name;
        bool present;
        HidOpenError refuse;
        bool chinese;
        bool found;
        HidOpenError error;
        std::string shown;
    };
    const Row rows[] = {
        { "found", true, HidOpenError::None, false, true, HidOpenError::None, "" },
        { "none present", false, HidOpenError::None, false, false, HidOpenError::None, "unable to connect" },
        { "none present, Chinese", false, HidOpenError::None, true, false, HidOpenError::None, "无法连接设备" },
        { "held elsewhere", true, HidOpenError::Busy, false, false, HidOpenError::Busy, "unable to connect" },
        { "no permission", true, HidOpenError::PermissionDenied, false, false, HidOpenError::PermissionDenied,
            HidPermissionMessage(kProcessorPath) },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RecreateLink();
        Processor().present = r.present;
        Processor().refuse = r.refuse;
        // This flag picks the language of the failure text, as the Chinese row shows.
        g_bChineseUI = r.chinese;

        EXPECT_EQ(link->FindHidDevice(), r.found);
        EXPECT_EQ(link->LastOpenError(), r.error);
        EXPECT_EQ(link->IsDeviceOpen(), r.found);
        EXPECT_EQ(g_bHidOpen.load(), r.found ? 1 : 0);
        EXPECT_TRUE(view.Take().empty()) << "the search itself is silent";
        if (!r.found) {
            // What Connect shows when the search fails.
            link->ReportLinkFailure();
            EXPECT_EQ(view.Take(), std::vector<std::string> { "message '" + r.shown + "'" });
        }
    }
    // Restores the entry so the teardown can stop a link over a present, openable processor.
    Processor().present = true;
    Processor().refuse = HidOpenError::None;
}

TEST_F(UsbLinkTest, FindTakesTheFirstProcessorAndClosesTheDeviceItHeld)
{
    source.Add(kSecondProcessorPath, &emulator);
    ASSERT_TRUE(link->FindHidDevice());
    EXPECT_EQ(LoadDevicePath(), kProcessorPath);
    // A second search closes the processor it held before opening again: two opens, one close, and
    // the second processor untouched.
    ASSERT_TRUE(link->FindHidDevice());
    EXPECT_EQ(Processor().opens.load(), 2);
    EXPECT_EQ(Processor().closes.load(), 1);
    EXPECT_EQ(source.Entry(kSecondProcessorPath).opens.load(), 0);
}

TEST_F(UsbLinkTest, UsbReopenClosesSearchesAndStartsTheLink)
{
    Connect();
    ASSERT_TRUE(RunUntil([&] { return source.log.Count('W') >= 1; }));
    // The reopen stops and restarts over the manual clock, so it runs under Driven.
    Driven([&] { link->OnUsbReopen(); });
    EXPECT_EQ(Processor().closes.load(), 1);
    EXPECT_EQ(Processor().opens.load(), 2);
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(link->Worker().WorkerCount(), 1) << "the running worker goes on";
    const int writes = source.log.Count('W');
    // New writes show the reopened device is in use by the running worker.
    ASSERT_TRUE(RunUntil([&] { return source.log.Count('W') > writes; }));

    // Not found: closed and not started again.
    Processor().present = false;
    Driven([&] { link->OnUsbReopen(); });
    EXPECT_FALSE(link->IsDeviceOpen());
    EXPECT_EQ(g_bHidOpen.load(), 0);
    Processor().present = true;
    EXPECT_TRUE(Driven([&] { return link->ReopenUsbDevice(); }));
    EXPECT_TRUE(link->IsDeviceOpen());
}

TEST_F(UsbLinkTest, ListingAndChoiceOfAFreePath)
{
    source.Add(kSecondProcessorPath, &emulator);
    struct Row {
        const char* name;
        std::string current;
        std::vector<std::string> held;
        std::string chosen;
    };
    // The rows show the rule: the current path is kept if it is a listed processor and free,
    // otherwise the first free listed path is chosen, and with none free the result is empty.
    const Row rows[] = {
        { "current free", kSecondProcessorPath, {}, kSecondProcessorPath },
        { "current held", kSecondProcessorPath, { kSecondProcessorPath }, kProcessorPath },
        { "no current", "", {}, kProcessorPath },
        { "first held", "", { kProcessorPath }, kSecondProcessorPath },
        { "all held", kProcessorPath, { kProcessorPath, kSecondProcessorPath }, "" },
        { "current not a processor", kKeyboardPath, {}, kProcessorPath },
    };
    ASSERT_EQ(link->ListUsbDevices(), 2);
    EXPECT_EQ(g_astrUsbDevices, (std::vector<std::string> { kProcessorPath, kSecondProcessorPath }));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The holders live for one row, so their claims end before the next row.
        std::vector<HidOpenResult> holders;
        for (const auto& path : r.held)
            holders.push_back(source.Open(path));
        StoreDevicePath(r.current);
        EXPECT_EQ(link->SelectFreeDevicePath(), !r.chosen.empty());
        EXPECT_EQ(LoadDevicePath(), r.chosen);
        // ChooseFreePath is given the row's held list as its test for a free path, and must pick
        // the same as the link does with real claims.
        EXPECT_EQ(ChooseFreePath(r.current, g_astrUsbDevices,
                      [&](const std::string& p) { return std::ranges::find(r.held, p) == r.held.end(); }),
            r.chosen);
    }
    Processor().present = false;
    source.Entry(kSecondProcessorPath).present = false;
    // Set beforehand, so the zero read afterwards shows a listing that finds nothing closes the
    // open state.
    g_bHidOpen = 1;
    EXPECT_EQ(link->ListUsbDevices(), 0);
    EXPECT_TRUE(g_astrUsbDevices.empty());
    EXPECT_EQ(g_bHidOpen.load(), 0);
}

TEST_F(UsbLinkTest, CloseUsbLinkEndState)
{
    struct Row {
        const char* name;
        bool open;
        int closes;
    };
    const Row rows[] = { { "linked", true, 1 }, { "nothing open", false, 0 } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RecreateLink();
        Processor().closes = 0;
        if (r.open) {
            Connect();
            Driven([&] { link->StopLink(true); });
        }
        // Every flag, the pending stamp and both reports are dirtied, so the checks show
        // CloseUsbLink clears each of them whether or not a device was open.
        g_bBatchBusy = 1;
        g_bLinkSynced = 1;
        ASSERT_TRUE(RequestSystem144()); // a pending stamp
        g_abInReport.fill(0x11);
        g_abOutReport.fill(0x22);
        view.Take();

        EXPECT_EQ(link->CloseUsbLink(), 1);
        EXPECT_EQ(view.Take(),
            (std::vector<std::string> {
                "kill timer 1", "bar 0", "name ''", "caption 'ORVANTA-PRO'", "meter 0", "hide busy", "connect off" }));
        EXPECT_EQ(Processor().closes.load(), r.closes);
        EXPECT_FALSE(link->IsDeviceOpen());
        EXPECT_TRUE(link->IsDevicePathFree(kProcessorPath)) << "the claim is released";
        EXPECT_EQ(g_abInReport, HidReport {});
        EXPECT_EQ(g_abOutReport, HidReport {});
        EXPECT_FALSE(link->IsConnected());
        EXPECT_EQ(g_bHidOpen.load(), 0);
        EXPECT_EQ(g_bBatchBusy.load(), 0);
        EXPECT_EQ(g_bLinkSynced.load(), 0);
        EXPECT_EQ(g_bReqSystem144.load(), 0) << "every pending stamp is cleared";
    }
}

TEST_F(UsbLinkTest, EachCloseRoadStopsTheLinkAndClosesTheDeviceOnce)
{
    // The view's close button, the main frame's close and the view's
    // destruction each stop the link (not fully); the device closes with the link.
    const std::vector<std::vector<const char*>> roads = {
        { "destroy" },
        { "button", "destroy" },
        { "frame", "destroy" },
        { "button", "frame", "destroy" },
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.size());
        RecreateLink();
        Processor().closes = 0;
        Connect();
        ASSERT_TRUE(RunUntil([&] { return source.log.Count('W') >= 1; }));
        for (const char* step : road) {
            if (std::string(step) == "destroy")
                Driven([&] { link.reset(); });
            else
                EXPECT_FALSE(Driven([&] { return link->StopLink(false); }));
        }
        // However many roads are taken, the processor is closed exactly once.
        EXPECT_EQ(Processor().closes.load(), 1);
        // A fresh link for the next road, whose RecreateLink stops and destroys it.
        link = std::make_unique<CUsbLink>(engine, *model, owner, view, source);
    }
}

TEST_F(UsbLinkTest, DeviceInfoRequests)
{
    link->SetBatchCount(4);
    link->RequestDeviceInfo(false);
    link->RequestDeviceInfo(true);
    // Byte 8 of each frame is read as the item and byte 6 as the source, alongside the sequence
    // and the progress flag.
    std::vector<std::tuple<int, int, int, int>> queued; // item, source, sequence, counts progress
    {
        std::lock_guard lock(g_csLink);
        while (CSendData* head = engine.GetHead()) {
            const auto bytes = head->GetBuffer();
            queued.emplace_back(bytes[8], bytes[6], head->GetSequence(), head->GetCountsProgress());
            engine.OnAckPopHead();
        }
    }
    // The identity read takes sequence 0 and does not count toward progress; the batched reads
    // number on from the batch count of 4, and the six preset names carry sources 1 to 6.
    const std::vector<std::tuple<int, int, int, int>> expected = {
        { SYS_IDENTITY, 0, 0, 0 },
        { SYS_GENERAL, 0, 4, 1 },
        { SYS_AUX_LEVELS, 0, 5, 1 },
        { SYS_OUTPUT_ROLES, 0, 6, 1 },
        { SYS_PRESET_NAME, 1, 7, 1 },
        { SYS_PRESET_NAME, 2, 8, 1 },
        { SYS_PRESET_NAME, 3, 9, 1 },
        { SYS_PRESET_NAME, 4, 10, 1 },
        { SYS_PRESET_NAME, 5, 11, 1 },
        { SYS_PRESET_NAME, 6, 12, 1 },
    };
    EXPECT_EQ(queued, expected);
    // Nine batched requests raise the count from 4 to 13.
    EXPECT_EQ(link->GetBatchCount(), 13);
}

TEST(UsbClaims, DevicePathsCompareIgnoringCase)
{
    EXPECT_TRUE(SameDevicePath("/dev/hidraw3", "/DEV/HIDRAW3"));
    EXPECT_FALSE(SameDevicePath("/dev/hidraw3", "/dev/hidraw30"));
    // An empty path matches no device path.
    EXPECT_FALSE(SameDevicePath("/dev/hidraw3", ""));
}

} // namespace

TEST_F(UsbLinkTest, OpeningTheDeviceWhileNoLinkIsUpClearsTheNetworkRetries)
{
    struct Row {
        const char* name;
        bool connected;
        bool byPath;
        int retries;
    };
    // Opening by search or by stored path resets g_nTcpRetryCount only while no link is up; with a
    // link up it stays 2.
    for (const Row r : { Row { "search, no link", false, false, 0 }, Row { "path, no link", false, true, 0 },
             Row { "search, link up", true, false, 2 } }) {
        SCOPED_TRACE(r.name);
        g_nTcpRetryCount = 2;
        link->SetConnected(r.connected);
        StoreDevicePath(kProcessorPath);
        ASSERT_TRUE(r.byPath ? link->OpenHidPath() : link->FindHidDevice());
        EXPECT_EQ(g_nTcpRetryCount.load(), r.retries);
        link->SetConnected(false);
    }
    // Reset so later tests start with no network retries.
    g_nTcpRetryCount = 0;
}
