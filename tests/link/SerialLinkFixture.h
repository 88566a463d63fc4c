#pragma once
// The serial link over a pseudo-terminal pair with the processor emulator on
// the master side, a recording view and owner, and the manual clock; helpers
// hand the port thread a record and drive its pacing.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/SerialLink.h"
#include "model/KTV_Data.h"
#include "platform/core/Clock.h"
#include "protocol/FrameBuilders.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/EmulatorPty.h"
#include "tests/support/ProcessorEmulator.h"
#include "tests/support/RecordingLinkOwner.h"

// The main view's part in the serial link, recorded as lines of text.
class RecordingSerialView final : public ISerialLinkView
{
public:
    void SetConnected(bool connected) override
    {
        m_bConnected = connected;
        Add(connected ? "connected" : "not connected");
    }
    int StartLink() override
    {
        Add(g_bUpgrading.load() ? "start link (upgrade)" : "start link");
        return 1;
    }
    void SetTransferBarPos(int pos) override { Add("bar " + std::to_string(pos)); }
    void SetTransferText(const std::string& text) override { Add("transfer '" + text + "'"); }
    void SetCaptionText(const std::string& text) override { Add("caption '" + text + "'"); }
    void Redraw() override { Add("redraw"); }
    void ShowMessageBox(const std::string& text, const std::string& caption, bool stop) override
    {
        Add("box '" + text + "' '" + caption + "'" + (stop ? " stop" : ""));
    }

    bool IsConnected() const { return m_bConnected.load(); }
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
    std::atomic<bool> m_bConnected { false };
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// Waits in real time (at most realMs) until pred holds; pred's result.
template <class Pred> bool Eventually(Pred pred, int realMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class SerialLinkFixture : public LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        g_bUpgrading = 0;
        g_bLinkSynced = 0;
        g_bBatchBusy = 0;
        std::string error;
        pty = EmulatorPty::Open(emulator, error);
        ASSERT_TRUE(pty) << error;
        portName = pty->SlavePath().substr(5); // behind "/dev/"
        engine.SetOwner(&owner);
        g_pSerialCommand = &engine;
        link = std::make_unique<CSerialLink>(engine, model, owner, view);
        t0 = clk::NowMs();
    }

    void TearDown() override
    {
        link.reset();
        g_pSerialCommand = nullptr;
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
        }
        pty.reset();
        g_bUpgrading = 0;
        g_bLinkSynced = 0;
        g_bBatchBusy = 0;
        g_nLinkType = LINK_USB;
        LinkFixture::TearDown();
    }

    CSerialPort& Port() { return link->Port(); }
    std::int64_t Ms() const { return clk::NowMs() - t0; }

    // Opens the link on the emulator's port and waits until the port thread,
    // with no record yet, waits for the go event; view.Take() emptied.
    void Open()
    {
        const int idle = clk::UnlimitedWaiters();
        ASSERT_EQ(link->OpenComLink(portName), 1);
        ASSERT_TRUE(Eventually([&] { return clk::UnlimitedWaiters() > idle; }));
        view.Take();
    }

    // Queues record, makes it the port's current record and sets the write
    // and go events, as the feeding thread does. The record's bytes.
    std::vector<BYTE> HandOver(std::unique_ptr<CSendData> record)
    {
        std::vector<BYTE> bytes;
        {
            std::lock_guard lock(g_csLink);
            bytes.assign(record->GetBuffer().begin(), record->GetBuffer().end());
            engine.QueuePacket(std::move(record));
        }
        EXPECT_EQ(link->SerialStep(), 1);
        Port().RecordDone().Reset();
        Port().SetPortEvent(CSerialPort::kWrite);
        Port().SetPortEvent(CSerialPort::kGo);
        return bytes;
    }
    std::vector<BYTE> HandOverPoll() { return HandOver(BuildParamFrame(BLOCK_POLL, 0, 0)); }

    // Until what the port wrote has reached the emulator and, when it answers,
    // its reply has reached the port: then the clock may move.
    void Settle(bool answers)
    {
        auto& responder = pty->Responder();
        Eventually([&] { return static_cast<int>(responder.ReceivedFrames().size()) >= Port().FramesWritten(); });
        if (alsoSettled)
            Eventually(alsoSettled);
        if (!answers)
            return;
        responder.WaitForReplies(Port().FramesWritten(), 200);
        Eventually(
            [&] {
                return Port().RecordDone().IsSet() || Port().IsEventSet(CSerialPort::kComm)
                    || Port().IsEventSet(CSerialPort::kWrite);
            },
            200);
    }

    // Drives the port thread's pauses and waits until done() holds or no
    // timed wait begins any more; done()'s result.
    template <class Done> bool Drive(Done done, bool answers)
    {
        for (int step = 0; step < 100; ++step) {
            if (done())
                return true;
            // A write handed over is taken up first (a timed wait begun
            // before it is stale), then the thread has done what it does
            // before its next pause.
            Eventually([&] { return !Port().IsEventSet(CSerialPort::kWrite); }, 50);
            if (!Eventually([] { return clk::Waiters() > clk::UnlimitedWaiters(); }, 300))
                return done();
            Settle(answers);
            if (done())
                return true;
            clock.AdvanceToNextDeadline(300);
        }
        return done();
    }

    int FailuresPosted() const
    {
        int n = 0;
        for (const LinkMessage& m : owner.Messages())
            n += m.message == WM_LINK_FAILED ? 1 : 0;
        return n;
    }

    int QueueSize()
    {
        std::lock_guard lock(g_csLink);
        return engine.GetQueueSize();
    }

    // A further condition of Settle (the test's own record of what arrived).
    std::function<bool()> alsoSettled;

    clk::ManualClock clock;
    std::int64_t t0 = 0;
    ProcessorEmulator emulator;
    std::unique_ptr<EmulatorPty> pty;
    std::string portName;
    CKTVCommand engine;
    RecordingLinkOwner owner;
    RecordingSerialView view;
    CKTV_Data model;
    std::unique_ptr<CSerialLink> link;
};
