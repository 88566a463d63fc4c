#pragma once
// A device source of fake entries for the USB link: the processor an
// in-process emulator, other interfaces never answering; every device call is
// logged with its clock time, and each entry counts its opens and closes.

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/HidDeviceSource.h"
#include "platform/core/Clock.h"
#include "tests/support/EmulatorHidDevice.h"
#include "tests/support/ProcessorEmulator.h"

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
