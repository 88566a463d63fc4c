#pragma once
// The network link against the processor emulator's TCP adapter on
// 127.0.0.1 at a free port, with a recording view and owner and the manual
// clock; helpers run a transaction on a thread of its own and move the clock
// only while no reply is on its way.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <utility>
#include <vector>

#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/TcpLink.h"
#include "model/KTV_Data.h"
#include "platform/core/Clock.h"
#include "platform/device/UnixSocket.h"
#include "protocol/FrameBuilders.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/EmulatorTcp.h"
#include "tests/support/ProcessorEmulator.h"
#include "tests/support/RecordingLinkOwner.h"

// The main view's part in the network link, recorded as lines of text.
class RecordingTcpView final : public ITcpLinkView
{
public:
    void SetConnected(bool connected) override { Add(connected ? "connected" : "not connected"); }
    void SetBatchCount(int count) override { Add("batch " + std::to_string(count)); }
    int StartLink() override
    {
        Add(g_bUpgrading.load() ? "start link (upgrade)" : "start link");
        return 1;
    }
    void StopLinkFully() override { Add("stop link"); }
    void SetTransferBarPos(int pos) override { Add("bar " + std::to_string(pos)); }
    void SetTransferText(const std::string& text) override { Add("transfer '" + text + "'"); }
    void SetCaptionText(const std::string& text) override { Add("caption '" + text + "'"); }
    void SetLevelMeters(int level) override { Add("meters " + std::to_string(level)); }
    void SetConnectButtonImage(bool connected) override { Add(connected ? "button connected" : "button closed"); }
    void HideBusy() override { Add("hide busy"); }
    void ShowMessageBox(const std::string& text) override { Add("box '" + text + "'"); }

    std::vector<std::string> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_calls, {});
    }

private:
    void Add(std::string call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// Waits in real time (at most realMs) until pred holds; pred's result.
template <class Pred> bool SoonEnough(Pred pred, int realMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A loopback port on which nobody listens (bound, then released).
inline int UnusedLoopbackPort()
{
    unixsock::Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        return 0;
    return ntohs(addr.sin_port);
}

class TcpLinkFixture : public LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        Restore();
        std::string error;
        tcp = EmulatorTcp::Listen(emulator, error);
        ASSERT_TRUE(tcp) << error;
        g_strDeviceIp = "127.0.0.1";
        g_nDevicePort = tcp->Port();
        g_nLinkType = LINK_NETWORK;
        link = std::make_unique<CTcpLink>(engine, model, owner, view);
        t0 = clk::NowMs();
    }

    void TearDown() override
    {
        link.reset();
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
        }
        tcp.reset();
        Restore();
        LinkFixture::TearDown();
    }

    static void Restore()
    {
        g_bUpgrading = 0;
        g_bLinkSynced = 0;
        g_bBatchBusy = 0;
        g_bReuseRunningLink = 0;
        g_nTcpRetryCount = 0;
        g_nLinkType = LINK_USB;
        g_bChineseUI = 0;
        g_strDeviceIp = "192.168.1.100";
        g_nDevicePort = 8989;
    }

    std::int64_t Ms() const { return clk::NowMs() - t0; }
    StreamResponder& Responder() { return tcp->Responder(); }

    // Opens the link and drops the identity read it queues.
    void Open()
    {
        ASSERT_EQ(link->OpenTcpLink(), 1);
        std::lock_guard lock(g_csLink);
        engine.ClearQueue();
        view.Take();
    }

    void Queue(std::unique_ptr<CSendData> record)
    {
        std::lock_guard lock(g_csLink);
        engine.QueuePacket(std::move(record));
    }
    int QueueSize()
    {
        std::lock_guard lock(g_csLink);
        return engine.GetQueueSize();
    }

    // Whether the emulator answers the requests of a Drive.
    enum class Peer { Answers, Silent };

    // Runs work on a thread of its own and moves the clock from one limited
    // wait's deadline to the next until it returns, never past a reply the
    // emulator is still sending: an answering emulator's reply is awaited
    // (its pauses between pieces do move the clock), a silent one's request
    // has reached it first; a connect is never cut short. The clock times (since t0) the clock was moved
    // to go into *steps when given. work's result.
    int Drive(const std::function<int()>& work, Peer peer, std::vector<std::int64_t>* steps = nullptr)
    {
        std::atomic<bool> done { false };
        int result = 0;
        std::thread worker([&] {
            result = work();
            done = true;
        });
        const auto limited = [] { return clk::Waiters() - clk::UnlimitedWaiters(); };
        const auto mayMove = [&] {
            const CClientSocket& socket = link->Socket();
            if (socket.IsConnecting())
                return false; // a loopback connect completes in real time
            if (!socket.IsAwaitingReply())
                return limited() > 0;
            if (peer == Peer::Answers)
                return limited() > 1; // the reply's wait and the emulator's pause
            return limited() > 0 && static_cast<int>(Responder().ReceivedFrames().size()) >= socket.RequestsSent();
        };
        while (!done.load()) {
            if (!SoonEnough([&] { return done.load() || mayMove(); }, 100) || done.load())
                continue;
            // A reply the emulator has written whole completes in real time: the clock
            // waits for it (a grace of one real second) before it may run out the reply's wait.
            if (peer == Peer::Answers && Responder().RepliesWritten() >= link->Socket().RequestsSent()
                && SoonEnough([&] { return done.load(); }, 1000))
                continue;
            if (clock.AdvanceToNextDeadline(50) && steps != nullptr)
                steps->push_back(Ms());
        }
        worker.join();
        return result;
    }

    std::vector<LinkMessage> Posted(UINT message)
    {
        std::vector<LinkMessage> found;
        for (const LinkMessage& m : owner.Messages())
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    clk::ManualClock clock;
    std::int64_t t0 = 0;
    ProcessorEmulator emulator;
    std::unique_ptr<EmulatorTcp> tcp;
    CKTVCommand engine;
    RecordingLinkOwner owner;
    RecordingTcpView view;
    CKTV_Data model;
    std::unique_ptr<CTcpLink> link;
    clk::ManualResetEvent stop;

private:
    int m_repliesTaken = 0;
};
