#pragma once
// A USB link with a firmware update over the in-process emulator on the
// manual clock: a recording host, bar and status text, and firmware files in
// a folder of the test's own.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "link/UpgradeTransfer.h"
#include "tests/link/UsbLinkFixture.h"

// The view's side of the update: message boxes and the transfer bar's range.
class RecordingUpgradeHost final : public IUpgradeHost
{
public:
    void ShowMessageBox(const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back("box '" + text + "'");
    }
    void SetTransferBarRange(int lower, int upper) override
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back("range " + std::to_string(lower) + ".." + std::to_string(upper));
    }
    std::vector<std::string> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_calls, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// The update dialog's bar and status text as the engine drives them.
class RecordingUpgradeBar final : public ILinkProgressBar
{
public:
    void SetRange(int lower, int upper) override
    {
        m_lower = lower;
        m_upper = upper;
    }
    void SetPos(int pos) override { m_pos = pos; }
    void OffsetPos(int delta) override { m_pos += delta; }
    std::atomic<int> m_lower { 0 }, m_upper { 100 }, m_pos { 0 };
};

class RecordingStatus final : public ILinkStatusText
{
public:
    void SetText(const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_texts.push_back(text);
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

class UpgradeTransferFixture : public UsbLinkFixture
{
protected:
    void SetUp() override
    {
        UsbLinkFixture::SetUp();
        folder = std::filesystem::temp_directory_path()
            / ("sabreli-upgrade-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        transfer = std::make_unique<CUpgradeTransfer>(engine, *link, owner, host);
        bar = std::make_shared<RecordingUpgradeBar>();
        status = std::make_shared<RecordingStatus>();
        g_pUpgradeProgress.store(bar);
        g_pUpgradeStatus.store(status);
    }
    void TearDown() override
    {
        if (link)
            Driven([&] { link->StopLink(true); });
        transfer.reset();
        g_strFirmwarePath.clear();
        g_bUpgradeDone = 0;
        g_bMainFirmwareLoaded = 0;
        g_bControllerFirmwareLoaded = 0;
        g_nUpgradeBlocks = 0;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        UsbLinkFixture::TearDown();
    }

    // A file of size bytes (a pattern) under name; its path.
    std::string WriteFile(const std::string& name, std::size_t size)
    {
        const auto path = folder / name;
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(0x30 + i % 61));
        return path.string();
    }
    static std::vector<BYTE> Pattern(std::size_t size)
    {
        std::vector<BYTE> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<BYTE>(0x30 + i % 61);
        return bytes;
    }

    // Loads path, stops the link and connects for the update as the dialog does.
    void StartUpdate(const std::string& path)
    {
        g_strFirmwarePath = path;
        ASSERT_EQ(transfer->LoadUpgradeFile(), 1);
        Driven([&] { return transfer->StopLinkForUpgrade(); });
        ASSERT_EQ(transfer->BeginSearch(), CUpgradeTransfer::Search::Connected);
    }

    // Runs f on another thread, moving the clock to each deadline it waits for.
    template <class F> auto Paced(F f) -> decltype(f())
    {
        auto done = std::async(std::launch::async, f);
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            clock.AdvanceToNextDeadline(20);
        return done.get();
    }

    // The clock times of the reports written.
    std::vector<std::int64_t> WriteTimes() const
    {
        std::vector<std::int64_t> times;
        for (const DeviceCall& c : source.log.Calls())
            if (c.kind == 'W')
                times.push_back(c.ms);
        return times;
    }

    std::filesystem::path folder;
    RecordingUpgradeHost host;
    std::unique_ptr<CUpgradeTransfer> transfer;
    std::shared_ptr<RecordingUpgradeBar> bar;
    std::shared_ptr<RecordingStatus> status;
};
