// The serial link on the main view, over a pseudo-terminal pair with the
// processor emulator on the master side (no USB processor present): the
// view's open and close, its failure handling and link ends for the serial
// link type, and the firmware update's connect step on the serial port.

#include <chrono>
#include <thread>

#include "ViewLinkFixture.h"
#include "app/VelmarViewLinkIds.h"
#include "link/SerialLink.h"
#include "link/UpgradeTransfer.h"
#include "tests/support/EmulatorPty.h"

namespace
{

// The connect button's images that every link end in these tests must leave. They come from the
// same helper the view uses, with both of its flags false.
const res::ConnectButtonImages kShownClosed = res::ConnectButtonImagesFor(false, false);

class ViewSerialTest : public ViewLinkFixture
{
protected:
    // Marks the USB processor absent so only the serial port can bring a link up. It then opens
    // the pseudo-terminal pair with serialEmulator answering on the master side. A failed open
    // stops the test with the pty's error text.
    void SetUp() override
    {
        ViewLinkFixture::SetUp();
        Processor().present = false;
        std::string error;
        pty = EmulatorPty::Open(serialEmulator, error);
        ASSERT_TRUE(pty) << error;
        // The first five characters are dropped, so a slave path of "/dev/pts/3" gives "pts/3",
        // the bare form OpenComLink is given here.
        portName = pty->SlavePath().substr(5); // behind "/dev/"
    }
    void TearDown() override
    {
        // The fixture's teardown runs before the pty is released, so the emulator's end stays open
        // through it. The globals the tests change are then reset so the next test starts with no
        // port named and reuse off.
        ViewLinkFixture::TearDown();
        pty.reset();
        g_strComPort = "NULL";
        g_bReuseRunningLink = 0;
    }
    // Valid only after Start() has built the view, whose serial link owns the port.
    CSerialPort& Port() { return View().SerialLink()->Port(); }
    // Collects the recorded message boxes' texts in order, so a test can compare the whole
    // sequence as one vector.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_services.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    // A second emulator, apart from the fixture's in-process one, that answers only what arrives
    // over the pty.
    ProcessorEmulator serialEmulator;
    std::unique_ptr<EmulatorPty> pty;
    std::string portName;
};

TEST_F(ViewSerialTest, TheViewOwnsTheSerialLinkOpensItsPortAndKeepsItsFlagOnAFailedOpen)
{
    CVelmarView& view = Start();
    ASSERT_NE(view.SerialLink(), nullptr);
    EXPECT_EQ(g_pSerialCommand.load(), &view.m_command) << "the port thread feeds the view's engine";
    ::RunUntil([] { return false; }, 20); // the link start has run and found no USB processor
    EXPECT_EQ(view.m_bConnected, 0);

    // A port that does not exist returns 0 and leaves m_bConnected at 0, while the pty's slave
    // returns 1 and sets it.
    EXPECT_EQ(view.OpenComLink("ttyNoSuchPort9"), 0);
    EXPECT_EQ(view.m_bConnected, 0);
    EXPECT_EQ(view.OpenComLink(portName), 1);
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_TRUE(view.UsbLink()->IsConnected()) << "one link-up flag for every transport";
    EXPECT_TRUE(Port().IsThreadAlive());
    EXPECT_TRUE(Boxes().empty());

    // The window's end stops the port thread before the engine is forgotten.
    driver.Start();
    app->GetMainFrame()->DestroyWindow();
    EXPECT_EQ(g_pSerialCommand.load(), nullptr);
}

TEST_F(ViewSerialTest, ASerialFailureClosesThroughTheSerialLinkAndShowsItsText)
{
    CVelmarView& view = Start();
    // With the link type set to serial, the failure below is handled as a serial failure.
    g_nLinkType = LINK_SERIAL;
    ASSERT_EQ(view.OpenComLink(portName), 1);
    // Synced, busy and every route item modified are set by hand, so each can be seen cleared by
    // the failure.
    g_bLinkSynced = 1;
    g_bBatchBusy = 1;
    view.m_pData->GetOutRoute().SetAllModified(1);

    // Posted rather than sent, so it is handled inside Run's event loop; the lparam carries the
    // serial port's failure code.
    view.PostMessage(WM_LINK_FAILED, 0, CSerialPort::kFailureCode);
    ASSERT_TRUE(Run([&] { return view.m_bConnected == 0 && !Boxes().empty(); }));
    EXPECT_FALSE(Port().IsThreadAlive());
    EXPECT_FALSE(Port().IsOpen());
    EXPECT_EQ(g_bLinkSynced.load(), 0);
    EXPECT_EQ(g_bBatchBusy.load(), 0);
    EXPECT_EQ(view.m_pData->GetOutput(0)->GetGainGroupStamp(), 0) << "every pending stamp cleared";
    EXPECT_EQ(view.GetDlgItem(linkids::kCaption)->GetWindowText(), g_strCaptionModel);
    EXPECT_EQ(view.ConnectImages(), kShownClosed);
    EXPECT_EQ(Boxes(), (std::vector<std::string> { SerialLinkFailureText() }));
    EXPECT_TRUE(shown.empty()) << "the USB link's text is not the serial link's";

    // The view's stop-and-close closes the serial link too.
    ASSERT_EQ(view.OpenComLink(portName), 1);
    driver.Start();
    EXPECT_EQ(view.StopAndCloseLink(), 1);
    EXPECT_FALSE(Port().IsOpen());
    EXPECT_EQ(view.m_bConnected, 0);
}

TEST_F(ViewSerialTest, TheUpdatesConnectStepOpensTheChosenPortAfreshOrReportsAMissingOne)
{
    CVelmarView& view = Start();
    ::RunUntil([] { return false; }, 20); // the link start has run and found no USB processor
    CUpgradeTransfer& update = view.FirmwareUpgrade();
    g_nLinkType = LINK_SERIAL;

    // A missing port makes the search fail, leaves g_bUpgrading at 0 and shows the serial failure
    // text once.
    g_strComPort = "ttyNoSuchPort9";
    EXPECT_EQ(update.BeginSearch(), CUpgradeTransfer::Search::Failed);
    EXPECT_EQ(g_bUpgrading.load(), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string> { SerialLinkFailureText() }));

    // A serial link that runs is closed by the update's stop; with reuse set
    // the connect step still opens the port afresh.
    g_strComPort = portName;
    ASSERT_EQ(view.OpenComLink(portName), 1);
    driver.Start();
    update.StopLinkForUpgrade();
    EXPECT_FALSE(Port().IsOpen());
    EXPECT_EQ(view.m_bConnected, 0);
    // Reuse is set only after the stop, so the connect step finds no running link and must open
    // the port itself.
    g_bReuseRunningLink = 1;
    EXPECT_EQ(update.BeginSearch(), CUpgradeTransfer::Search::Connected);
    EXPECT_TRUE(Port().IsOpen());
    EXPECT_TRUE(Port().IsThreadAlive());
    EXPECT_EQ(g_bUpgrading.load(), 1);
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_EQ(view.StopAndCloseLink(), 1);
    EXPECT_FALSE(Port().IsOpen());
}

TEST_F(ViewSerialTest, EveryEndOfTheViewClosesTheSerialLinkThatIsUp)
{
    // Each row brings a serial link up and ends it one way. Every row must leave the port closed,
    // its thread stopped and both link flags down.
    enum class End { Connect, WrongIdentity, OutdatedFirmware, Failure };
    const struct {
        const char* name;
        End end;
    } rows[] = {
        { "Connect pressed", End::Connect },
        { "wrong identity", End::WrongIdentity },
        { "outdated firmware", End::OutdatedFirmware },
        { "failure", End::Failure },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        // Set again after each Restart and before Start, so no row can link over USB.
        Processor().present = false;
        CVelmarView& view = Start();
        ::RunUntil([] { return false; }, 20);
        g_nLinkType = LINK_SERIAL;
        ASSERT_EQ(view.OpenComLink(portName), 1);
        ASSERT_TRUE(Port().IsOpen());
        driver.Start();
        switch (row.end) {
        case End::Connect:
            view.SendMessage(WM_COMMAND, MAKEWPARAM(linkids::kConnectButton, BN_CLICKED), 0);
            break;
        case End::WrongIdentity:
            // The row's wrong identity is written into the shared identity bytes before the notice
            // is sent.
            std::ranges::copy(std::string("KESTRON-31EQ-V4.0"), g_abDeviceIdentity.begin());
            view.SendMessage(WM_LINK_IDENTITY, 0, 0);
            break;
        case End::OutdatedFirmware:
            view.SendMessage(WM_LINK_FIRMWARE_OUTDATED, 0, 0);
            break;
        case End::Failure:
            view.SendMessage(WM_LINK_FAILED, 0, CSerialPort::kFailureCode);
            break;
        }
        EXPECT_FALSE(Port().IsOpen());
        EXPECT_FALSE(Port().IsThreadAlive());
        EXPECT_EQ(view.m_bConnected, 0);
        EXPECT_FALSE(view.UsbLink()->IsConnected());
        EXPECT_EQ(view.ConnectImages(), kShownClosed);
    }
}

TEST_F(ViewSerialTest, TheOlderLinkThreadHandsTheSerialPortItsRecords)
{
    CVelmarView& view = Start();
    ::RunUntil([] { return false; }, 20);
    g_nLinkType = LINK_SERIAL;
    ASSERT_EQ(view.OpenComLink(portName), 1);
    // The start's reads are queued before the older thread starts, so its first frame on the port
    // is the SYS_GENERAL read.
    view.QueueStartReads();
    view.StartOlderLinkThread();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60); // a safety net;
    // Yields until the pty's responder has a frame or 60 s of real time pass; the assertion below
    // catches the time-out.
    while (pty->Responder().ReceivedFrames().empty() && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    // The thread is stopped before the frames are copied, so no frame arrives while they are
    // checked.
    view.StopOlderLinkThread();
    const auto frames = pty->Responder().ReceivedFrames();
    ASSERT_FALSE(frames.empty()) << "the port wrote the head";
    EXPECT_EQ(frames[0].header.block, BLOCK_SYSTEM);
    EXPECT_EQ(frames[0].header.channel, SYS_GENERAL) << "the first of the start's reads";
    driver.Start();
    view.StopAndCloseLink();
}

} // namespace
