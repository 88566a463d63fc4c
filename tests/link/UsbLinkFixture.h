#pragma once
// A USB link over a device source of fake entries (the processor an
// in-process emulator, other interfaces never answering), a recording view
// and owner, and the manual clock; helpers drive the worker's pacing.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/DevicePath.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "platform/core/Clock.h"
#include "protocol/FrameBuilders.h"
#include "tests/link/FakeHidSource.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/EmulatorHidDevice.h"
#include "tests/support/ProcessorEmulator.h"
#include "tests/support/RecordingUsbLinkView.h"

// Owner of the link and the engine: records each posted message with its
// clock time; an optional hook runs on the posting thread.
class TimedOwner final : public ILinkOwner
{
public:
    struct Post {
        std::int64_t ms;
        UINT message;
    };
    explicit TimedOwner(std::int64_t& t0)
        : m_t0(t0)
    {
    }
    void PostLinkMessage(UINT message, WPARAM, LPARAM) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_posts.push_back({ clk::NowMs() - m_t0, message });
        }
        if (onPost)
            onPost(message);
    }
    std::vector<std::int64_t> TimesOf(UINT message) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::int64_t> times;
        for (const Post& p : m_posts)
            if (p.message == message)
                times.push_back(p.ms);
        return times;
    }
    int Count(UINT message) const { return static_cast<int>(TimesOf(message).size()); }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_posts.clear();
    }

    std::function<void(UINT)> onPost; // set before the link starts

private:
    std::int64_t& m_t0;
    mutable std::mutex m_mutex;
    std::vector<Post> m_posts;
};

class UsbLinkFixture : public LinkFixture
{
protected:
    static constexpr const char* kProcessorPath = "/dev/hidraw3";

    void SetUp() override
    {
        LinkFixture::SetUp();
        RestoreLinkState();
        t0 = clk::NowMs();
        source.Add(kProcessorPath, &emulator);
        model = std::make_unique<CKTV_Data>();
        link = std::make_unique<CUsbLink>(engine, *model, owner, view, source);
        engine.SetOwner(&owner);
    }

    void TearDown() override
    {
        if (link) {
            Driven([&] { link->StopLink(true); });
            link.reset();
        }
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
        }
        model.reset();
        RestoreLinkState();
        LinkFixture::TearDown();
    }

    // A new link over a fresh emulator, for the next row of a table.
    void RecreateLink()
    {
        Driven([&] { link->StopLink(true); });
        link.reset();
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
        }
        RestoreLinkState();
        g_bHidOpen = 0;
        g_bFirmwareOutdated = 0;
        emulator.Reset();
        source.log.Clear();
        owner.Clear();
        owner.onPost = nullptr;
        view.Take();
        link = std::make_unique<CUsbLink>(engine, *model, owner, view, source);
    }

    static void RestoreLinkState()
    {
        g_liPerfFreq = clk::kTicksPerSecond;
        g_bBatchBusy = 0;
        g_bUpgrading = 0;
        g_nLastUpgradeItem = 0;
        g_liLinkStart = 0;
        g_bLinkSynced = 0;
        g_astrUsbDevices.clear();
        StoreDevicePath("");
        ClearSystemRequests();
    }

    // Advances the clock one waiting deadline at a time until done() holds.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60); // a safety net
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            clock.AdvanceToNextDeadline(20);
        }
        return true;
    }
    // Advances the clock through n waiting deadlines.
    void RunSteps(int n)
    {
        for (int i = 0; i < n; ++i)
            clock.AdvanceToNextDeadline(20);
    }
    // Runs what the user-interface thread does while the worker keeps its
    // pace: the clock moves only while f waits on it too (a stop waiting for
    // the worker), or when f has been blocked otherwise (on g_csLink, held by
    // a transaction that waits for the clock) for a while.
    template <class F> auto Driven(F f) -> decltype(f())
    {
        auto done = std::async(std::launch::async, f);
        const int idleWaiters = clk::UnlimitedWaiters();
        auto since = std::chrono::steady_clock::now();
        while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            const bool fWaits = clk::UnlimitedWaiters() > idleWaiters;
            if (fWaits || std::chrono::steady_clock::now() - since > std::chrono::milliseconds(200)) {
                clock.AdvanceToNextDeadline(20);
                since = std::chrono::steady_clock::now();
            }
        }
        return done.get();
    }

    // The host frames the processor received, oldest first.
    std::vector<ParsedFrame> Received() const { return emulator.ReceivedFrames(); }
    static bool IsPoll(const ParsedFrame& f)
    {
        return f.Class() == CMD_READ && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_STATUS;
    }
    static bool IsSystemRead(const ParsedFrame& f, int item)
    {
        return f.Class() == CMD_READ && f.header.block == BLOCK_SYSTEM && f.header.channel == item;
    }
    // A transaction may hold g_csLink while it waits for the clock (the last
    // step can wake the worker into the next one): the clock moves until the
    // lock is free.
    int QueueSize()
    {
        return Driven([&] {
            std::lock_guard lock(g_csLink);
            return engine.GetQueueSize();
        });
    }

    // Opens the processor and starts the link with the queue as it is.
    void Connect()
    {
        ASSERT_TRUE(link->FindHidDevice());
        link->StartLink();
    }

    clk::ManualClock clock; // first: installed before the worker exists, removed after
    std::int64_t t0 = 0;
    ProcessorEmulator emulator;
    FakeHidSource source { t0 };
    TimedOwner owner { t0 };
    RecordingView view;
    CKTVCommand engine;
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<CUsbLink> link;
};
