// The main view's network link against the emulator's TCP adapter on
// loopback, on the manual clock: the start over the older link thread and
// its identity check, a failed connect, the posted receive count and the
// close.

#include <algorithm>

#include "ViewLinkFixture.h"
#include "controls/GradientProgressCtrl.h"
#include "image/DeviceImage.h"
#include "link/ClientSocket.h"
#include "tests/support/EmulatorTcp.h"
#include "tests/support/ReplyFrame.h"

namespace
{

// The second argument follows the interface language, as the failed-connect test shows by passing
// the language flag.
const res::ConnectButtonImages kShownConnected = res::ConnectButtonImagesFor(true, false);
const res::ConnectButtonImages kShownClosed = res::ConnectButtonImagesFor(false, false);

class ViewNetworkTest : public ViewLinkFixture
{
protected:
    void SetUp() override
    {
        ViewLinkFixture::SetUp();
        std::string error;
        tcp = EmulatorTcp::Listen(tcpEmulator, error);
        ASSERT_TRUE(tcp) << error;
        // No USB processor: the view's own start finds nothing.
        Processor().present = false;
    }
    void TearDown() override
    {
        // The link thread is stopped only when an application was started.
        if (app)
            View().StopOlderLinkThread();
        tcpDriver.reset();
        Finish();
        tcp.reset();
        // These restore the link globals the tests change, so the next test starts from the
        // defaults.
        g_strDeviceIp = "192.168.1.100";
        g_nDevicePort = 8989;
        g_nTcpRetryCount = 0;
        ViewLinkFixture::TearDown();
    }

    // The application, its start run, the network link chosen at the emulator.
    CVelmarView& StartOnNetwork()
    {
        CVelmarView& view = Start();
        ::RunUntil([] { return false; }, 20);
        g_nLinkType = LINK_NETWORK;
        g_strDeviceIp = "127.0.0.1";
        g_nDevicePort = tcp->Port();
        // The network link gets its own clock driver, run only inside RunNetwork.
        tcpDriver = std::make_unique<ClockDriver>(clock);
        return view;
    }
    bool RunNetwork(const std::function<bool()>& done)
    {
        // The driver runs only while waiting, so the manual clock does not advance once the
        // condition holds or the safety limit passes.
        tcpDriver->Start();
        const bool result = ::RunUntil(done, kSafetyNetMs);
        tcpDriver->Stop();
        return result;
    }
    std::vector<ParsedFrame> ReadsReceived() const
    {
        std::vector<ParsedFrame> reads;
        for (const ParsedFrame& f : tcp->Responder().ReceivedFrames())
            if (!(f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_STATUS))
                reads.push_back(f);
        return reads;
    }

    ProcessorEmulator tcpEmulator;
    std::unique_ptr<EmulatorTcp> tcp;
    std::unique_ptr<ClockDriver> tcpDriver; // the network link's own, for RunNetwork
};

TEST_F(ViewNetworkTest, TheStartReadsSettingsNamesAndLiveParametersInOrderWithoutAnIdentityAndLoadsTheModel)
{
    PresetImage live = tcpEmulator.Live();
    // The delay is stored low byte first: 1234 is 4 * 256 + 210, so the bytes are 210 and then 4.
    live.Output(2)[image::out::kDelay] = 1234 & 0xFF;
    live.Output(2)[image::out::kDelay + 1] = 1234 >> 8;
    live.Output(5)[image::out::kPolarity] = 1;
    live.Music()[0] = 0x21;
    tcpEmulator.SetLive(live);
    CVelmarView& view = StartOnNetwork();
    view.ConnectCurrentLink();
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_EQ(view.ConnectImages(), kShownConnected);
    view.StartOlderLinkThread();
    ASSERT_TRUE(RunNetwork([] { return g_bLinkSynced.load() != 0 && g_bBatchBusy.load() == 0; }));
    view.StopOlderLinkThread();

    const std::vector<ParsedFrame> reads = ReadsReceived();
    // The 20 reads are 3 system items at 0 to 2, six preset names at 3 to 8 (index 2 + source),
    // the music block at 9, and the ten outputs at 10 to 19.
    ASSERT_EQ(reads.size(), 20u);
    const int system[] = { SYS_GENERAL, SYS_AUX_LEVELS, SYS_OUTPUT_ROLES };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reads[i].header.channel, system[i]) << i;
    for (int source = 1; source <= 6; ++source) {
        EXPECT_EQ(reads[2 + source].header.channel, SYS_PRESET_NAME);
        EXPECT_EQ(reads[2 + source].header.source, source);
    }
    EXPECT_EQ(reads[9].header.block, BLOCK_MUSIC);
    for (int ch = 0; ch < 10; ++ch) {
        EXPECT_EQ(reads[10 + ch].header.block, BLOCK_OUTPUT);
        EXPECT_EQ(reads[10 + ch].header.channel, ch);
    }
    // The live image holds the emulator's live state, and the model was loaded from it.
    PresetImage device = tcpEmulator.Live();
    EXPECT_TRUE(std::ranges::equal(device.Music(), g_DeviceImage.Music()));
    for (std::size_t ch = 0; ch < 10; ++ch)
        EXPECT_TRUE(std::ranges::equal(device.Output(ch).first(296), g_DeviceImage.Output(ch).first(296))) << ch;
    EXPECT_EQ(view.m_pData->GetOutput(2)->GetDelay(), 1234);
    EXPECT_EQ(view.m_pData->GetOutput(5)->GetPolarity(), 1);
}

TEST_F(ViewNetworkTest, AFailureAndConnectCloseTheNetworkLink)
{
    // Both closing paths run on a fresh application. The pass ends by restarting, so the second
    // pass does not inherit a closed link.
    for (const bool failure : { true, false }) {
        SCOPED_TRACE(failure ? "failure" : "Connect");
        CVelmarView& view = StartOnNetwork();
        ASSERT_EQ(view.OpenTcpLink(), 1);
        ASSERT_TRUE(view.TcpLink()->Socket().IsOpen());
        driver.Start();
        if (failure)
            view.SendMessage(WM_LINK_FAILED, 0, 0);
        else
            view.SendMessage(WM_COMMAND, MAKEWPARAM(1413, BN_CLICKED), 0);
        EXPECT_FALSE(view.TcpLink()->Socket().IsOpen());
        EXPECT_FALSE(view.TcpLink()->IsUp());
        EXPECT_EQ(view.m_bConnected, 0);
        EXPECT_EQ(view.ConnectImages(), kShownClosed);
        driver.Stop();
        tcpDriver.reset();
        // After the restart the USB processor is marked absent again, as in SetUp.
        Restart();
        Processor().present = false;
    }
}

TEST_F(ViewNetworkTest, NobodyListeningShowsTheFailureInTheLanguageAndLeavesTheLinkDown)
{
    for (const auto& [chinese, text] :
        { std::pair { 0, "Connection failure!" }, std::pair { 1, "     连接失败!    " } }) {
        CVelmarView& view = StartOnNetwork();
        g_bChineseUI = chinese;
        // Dropping the listener frees the port. A new listener is made at the end of the pass, so
        // the next pass and TearDown still have one.
        tcp.reset(); // the port is free again: nobody listens
        const std::size_t boxes = m_services.Boxes().size();
        EXPECT_EQ(view.OpenTcpLink(), 0);
        ASSERT_EQ(m_services.Boxes().size(), boxes + 1);
        EXPECT_EQ(m_services.Boxes().back().text, text);
        EXPECT_EQ(view.m_bConnected, 0);
        // The closed-link images follow the language chosen for this pass.
        EXPECT_EQ(view.ConnectImages(), res::ConnectButtonImagesFor(false, chinese != 0));
        std::string error;
        tcp = EmulatorTcp::Listen(tcpEmulator, error);
        ASSERT_TRUE(tcp) << error;
        tcpDriver.reset();
        Restart();
        Processor().present = false;
    }
}

TEST_F(ViewNetworkTest, APostedReceiveCountHandsThatManyBytesToTheReceiver)
{
    CVelmarView& view = StartOnNetwork();
    ASSERT_EQ(view.OpenTcpLink(), 1);
    {
        // The queue is left holding just one poll frame, so a single acknowledgement is enough to
        // empty it.
        std::lock_guard lock(g_csLink);
        view.m_command.ClearQueue();
        view.m_command.QueuePacket(BuildParamFrame(BLOCK_POLL, 0, 0));
    }
    const std::vector<BYTE> ack = MakeReplyFrame({ REPLY_ACK, 1, 0, BLOCK_SYSTEM, SYS_STATUS, 0, 0 }, {});
    view.TcpLink()->Socket().FillReceiveBuffer(ack);
    ::PostMessage(view.GetSafeHwnd(), WM_LINK_TCP_DATA, 0, static_cast<LPARAM>(ack.size()));
    EXPECT_TRUE(::RunUntil([&] {
        std::lock_guard lock(g_csLink);
        return view.m_command.GetQueueSize() == 0;
    }));
}

TEST_F(ViewNetworkTest, ClosingResetsTheViewsLinkDisplay)
{
    CVelmarView& view = StartOnNetwork();
    ASSERT_EQ(view.OpenTcpLink(), 1);
    // Busy, synced, progress, bar position and caption are all set first, so the close has to
    // reset each of them.
    g_bBatchBusy = 1;
    g_bLinkSynced = 1;
    view.ShowBatchProgress(0, 19);
    view.SetTransferBarPos(12);
    view.SetCaptionText("ORVANTA-PRO:LIVE");
    ASSERT_TRUE(view.m_pProgressDlg->IsWindowVisible());
    EXPECT_EQ(view.CloseTcpLink(), 1);
    EXPECT_EQ(view.m_bConnected, 0);
    EXPECT_EQ(g_bBatchBusy.load(), 0);
    EXPECT_EQ(g_bLinkSynced.load(), 0);
    EXPECT_EQ(dynamic_cast<CGradientProgressCtrl*>(view.GetDlgItem(1414))->GetPos(), 0);
    // Closing puts the caption back to the model name.
    EXPECT_EQ(view.GetDlgItem(2284)->GetWindowText(), g_strCaptionModel);
    EXPECT_EQ(view.ConnectImages(), kShownClosed);
    EXPECT_FALSE(view.m_pProgressDlg->IsWindowVisible());
    EXPECT_FALSE(view.TcpLink()->Socket().IsOpen());
}

} // namespace
