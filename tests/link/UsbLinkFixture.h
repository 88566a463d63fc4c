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
#include "tests/link/LinkFixture.h"
#include "tests/support/EmulatorHidDevice.h"
#include "tests/support/ProcessorEmulator.h"
#include "tests/support/RecordingUsbLinkView.h"

// Device calls with their clock time (ms since the test began).
struct DeviceCall {
    std::int64_t ms;
    char kind; // 'W' output report, 'R' input report
    bool ok;
    bool operator==(const DeviceCall&) const = default;
};

class DeviceLog
{
public:
    void Add(char kind, bool ok, std::int64_t t0)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({ clk::NowMs() - t0, kind, ok });
    }
    std::vector<DeviceCall> Calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }
    int Count(char kind) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(std::ranges::count(m_calls, kind, &DeviceCall::kind));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<DeviceCall> m_calls;
};

// One interface the fake source lists.
struct FakeEntry {
    HidDeviceInfo info;
    ProcessorEmulator* emulator = nullptr; // null: opens, but never answers
    HidOpenError refuse = HidOpenError::None; // every open fails with this
    bool present = true;
    std::atomic<bool> held { false }; // an open device of it exists
    std::atomic<int> opens { 0 };
    std::atomic<int> closes { 0 };
};

// The emulator behind the HID device interface, logging every call; its
// entry is held until it closes.
class TracingDevice final : public HidDevice
{
public:
    TracingDevice(FakeEntry& entry, ProcessorEmulator& fallback, DeviceLog& log, std::int64_t t0)
        : m_entry(entry)
        , m_inner(entry.emulator ? *entry.emulator : fallback)
        , m_log(log)
        , m_t0(t0)
    {
    }
    ~TracingDevice() override
    {
        ++m_entry.closes;
        m_entry.held = false;
    }
    bool SetOutputReport(std::span<const BYTE> report) override
    {
        const bool ok = m_inner.SetOutputReport(report);
        m_log.Add('W', ok, m_t0);
        return ok;
    }
    bool Write(std::span<const BYTE> report) override { return SetOutputReport(report); }
    bool GetInputReport(std::span<BYTE> report) override
    {
        const bool ok = m_inner.GetInputReport(report);
        m_log.Add('R', ok, m_t0);
        return ok;
    }
    std::string LastError() const override { return m_inner.LastError(); }

private:
    FakeEntry& m_entry;
    EmulatorHidDevice m_inner;
    DeviceLog& m_log;
    std::int64_t m_t0;
};

class FakeHidSource final : public IHidDeviceSource
{
public:
    explicit FakeHidSource(std::int64_t& t0)
        : m_t0(t0)
    {
        m_silent.Unplug(); // what a foreign interface answers: nothing
    }
    FakeEntry& Add(const std::string& path, ProcessorEmulator* emulator, WORD vendor = kProcessorVendorId,
        WORD product = kProcessorProductId, WORD release = kProcessorRelease)
    {
        auto& e = *m_entries.emplace_back(std::make_unique<FakeEntry>());
        e.info = { vendor, product, release, path };
        e.emulator = emulator;
        return e;
    }
    FakeEntry& Entry(const std::string& path)
    {
        for (auto& e : m_entries)
            if (e->info.path == path)
                return *e;
        throw std::out_of_range(path);
    }
    std::vector<HidDeviceInfo> Enumerate() override
    {
        std::vector<HidDeviceInfo> infos;
        for (const auto& e : m_entries)
            if (e->present)
                infos.push_back(e->info);
        return infos;
    }
    HidOpenResult Open(const std::string& path) override
    {
        for (auto& e : m_entries) {
            if (e->info.path != path || !e->present)
                continue;
            if (e->refuse != HidOpenError::None)
                return { nullptr, e->refuse,
                    e->refuse == HidOpenError::PermissionDenied ? HidPermissionMessage(path) : "refused" };
            if (e->held.exchange(true))
                return { nullptr, HidOpenError::Busy, "busy" };
            ++e->opens;
            return { std::make_unique<TracingDevice>(*e, m_silent, log, m_t0), HidOpenError::None, "" };
        }
        return { nullptr, HidOpenError::NotFound, "not found" };
    }

    DeviceLog log;

private:
    std::int64_t& m_t0;
    ProcessorEmulator m_silent;
    std::vector<std::unique_ptr<FakeEntry>> m_entries;
};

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
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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
    // Only while no transaction waits for the clock (it holds g_csLink).
    int QueueSize()
    {
        std::lock_guard lock(g_csLink);
        return engine.GetQueueSize();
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
