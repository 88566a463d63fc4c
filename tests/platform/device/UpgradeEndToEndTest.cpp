// A firmware update end to end: a small main firmware file goes through the
// USB link over the virtual HID device to the emulator program, which leaves
// the bus after the start and comes back; the program's frame log shows what
// arrived. Runs on the real clock (the reader's 3 s wait for the restart).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/DevicePath.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/UpgradeTransfer.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "platform/device/VirtualHidProtocol.h"
#include "protocol/DeviceFrame.h"
#include "tests/platform/device/EventPump.h"
#include "tests/support/EmulatorProgram.h"
#include "tests/support/RecordingLinkOwner.h"
#include "tests/support/RecordingUsbLinkView.h"

namespace
{

// Counts the entries whose message field equals the given id, using a projection.
int CountOf(const std::vector<LinkMessage>& messages, UINT message)
{
    return static_cast<int>(std::ranges::count(messages, message, &LinkMessage::message));
}

// Records the text of every message box. The bar range is ignored.
class Host final : public IUpgradeHost
{
public:
    void ShowMessageBox(const std::string& text) override { boxes.push_back(text); }
    void SetTransferBarRange(int, int) override { }
    std::vector<std::string> boxes;
};

// SetPos stores the position and OffsetPos adds to it, so pos ends at the last position the
// upgrade set.
class CountingBar final : public ILinkProgressBar
{
public:
    void SetRange(int, int) override { }
    void SetPos(int p) override { pos = p; }
    void OffsetPos(int delta) override { pos += delta; }
    std::atomic<int> pos { 0 };
};

// The upgrade frames of the program's log: item and payload, in order.
struct LoggedStep {
    int item;
    std::vector<int> payload;
};
// Keeps the log lines that contain both "class B3" and "block 4 ", and reads the hex bytes after
// the last ": ". Frames shorter than frame::kOverhead are skipped. The channel byte is taken as
// the item, and only items from UPG_MVA_START to UPG_MVA_END are kept. The payload runs from
// frame::kPayload up to, but not including, the final two bytes.
std::vector<LoggedStep> UpgradeFramesOf(const std::string& logPath)
{
    std::ifstream log(logPath);
    std::vector<LoggedStep> steps;
    std::string line;
    while (std::getline(log, line)) {
        if (line.find("class B3") == std::string::npos || line.find("block 4 ") == std::string::npos)
            continue;
        const std::size_t colon = line.rfind(": ");
        std::istringstream hex(line.substr(colon + 2));
        std::vector<int> raw;
        std::string byte;
        while (hex >> byte)
            raw.push_back(std::stoi(byte, nullptr, 16));
        if (raw.size() < frame::kOverhead)
            continue;
        const int item = raw[frame::kChannel];
        if (item < UPG_MVA_START || item > UPG_MVA_END)
            continue;
        steps.push_back({ item, std::vector<int>(raw.begin() + frame::kPayload, raw.end() - 2) });
    }
    return steps;
}

TEST(UpgradeEndToEndTest, SmallMainFileReachesTheRestartingProgramAndTheLinkConnectsAgain)
{
    // Puts the shared globals read by the link and the transfer into a known state: USB link,
    // device closed, no upgrade item, no stored path, Chinese UI off.
    EnsureApplication();
    InitDefaultData();
    g_nLinkType = LINK_USB;
    g_bHidOpen = 0;
    g_nLastUpgradeItem = 0;
    g_bChineseUI = 0;
    StoreDevicePath("");
    char pattern[] = "/tmp/sabreli-upgrade-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string socket = dir + "/processor.sock";
    const std::string logPath = dir + "/frames.log";
    ::setenv(virtualhid::kEnvVariable, socket.c_str(), 1);

    const std::size_t size = 400;
    std::vector<BYTE> file(size);
    // Byte i holds (i × 13 + 1) mod 256, for example byte 20 = 261 mod 256 = 5. The varying
    // pattern makes a misplaced or repeated chunk show in the payload check.
    for (std::size_t i = 0; i < size; ++i)
        file[i] = static_cast<BYTE>(i * 13 + 1);
    {
        std::ofstream out(dir + "/dsp.MVA", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(size));
    }

    EmulatorProgram program;
    // The program logs every frame to logPath and is told, through --restart-after-start 300, to
    // leave the bus after the firmware start.
    ASSERT_TRUE(program.Start(socket, { "--log", logPath, "--restart-after-start", "300" }));
    SystemHidSource source;
    RecordingLinkOwner owner;
    RecordingView view;
    Host host;
    CKTVCommand engine;
    CKTV_Data model;
    engine.SetOwner(&owner);
    auto bar = std::make_shared<CountingBar>();
    // The progress bar is installed before the transfer starts and cleared only after the link and
    // transfer are destroyed.
    g_pUpgradeProgress.store(bar);
    {
        CUsbLink link(engine, model, owner, view, source);
        link.RegisterHidNotification();
        CUpgradeTransfer transfer(engine, link, owner, host);

        g_strFirmwarePath = dir + "/dsp.MVA";
        ASSERT_EQ(transfer.LoadUpgradeFile(), 1);
        // The order matters: load the file, stop the normal link, then search. BeginSearch must
        // report Connected for the upgrade to run.
        transfer.StopLinkForUpgrade();
        ASSERT_EQ(transfer.BeginSearch(), CUpgradeTransfer::Search::Connected);
        ASSERT_TRUE(PumpUntil([&] { return CountOf(owner.Messages(), WM_LINK_UPGRADE_DONE) == 1; }));
        // The test itself passes kUpgradeDoneCode to OnUpgradeDone once the done message has been
        // posted, and then checks the link is down and one success box was shown.
        transfer.OnUpgradeDone(0, kUpgradeDoneCode);
        EXPECT_FALSE(link.IsConnected());
        EXPECT_EQ(host.boxes, std::vector<std::string> { "Update successfully!" });
        EXPECT_EQ(CountOf(owner.Messages(), WM_LINK_FAILED), 0);
        // One step per accepted frame, ceil(400 / 296) + 3 = 5 of 400 / 296 + 6 = 7;
        // a success then fills the bar.
        EXPECT_EQ(g_nUpgradeBlocks.load(), 7);
        EXPECT_EQ(bar->pos.load(), 7);

        // Connect links again: the identity is read.
        ASSERT_TRUE(link.FindHidDevice());
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
            link.RequestDeviceInfo(false);
        }
        link.StartLink();
        EXPECT_TRUE(PumpUntil([&] { return CountOf(owner.Messages(), WM_LINK_IDENTITY) == 1; }));
        link.StopLink(true);
        link.CloseUsbLink();
    }
    g_pUpgradeProgress.store(nullptr);
    program.Stop();

    {
        std::ifstream log(logPath);
        std::stringstream text;
        text << log.rdbuf();
        // The log must show that the program did restart after the firmware start.
        EXPECT_NE(text.str().find("restarting after the firmware start"), std::string::npos);
    }
    const auto steps = UpgradeFramesOf(logPath);
    std::vector<int> items;
    for (const auto& s : steps)
        items.push_back(s.item);
    // The expected frames in order are B0, B1, two B2 data frames, and B3.
    EXPECT_EQ(items, (std::vector<int> { 0xB0, 0xB1, 0xB2, 0xB2, 0xB3 }));
    // The payloads are checked only when exactly five frames were logged, so a wrong count fails
    // above without indexing past the end.
    if (steps.size() == 5) {
        std::vector<int> data(steps[2].payload);
        data.insert(data.end(), steps[3].payload.begin(), steps[3].payload.end());
        std::vector<int> expected(file.begin(), file.end());
        // 400 bytes fill two 296-byte chunks: 296 in the first and 104 in the second. The second
        // chunk's remaining 192 bytes are padded with 0xFF.
        expected.resize(2 * 296, 0xFF);
        EXPECT_EQ(data, expected);
        // The B3 frame carries one payload byte equal to FirmwareChecksum of the file.
        EXPECT_EQ(steps[4].payload, std::vector<int> { FirmwareChecksum(file) });
    }
    ::unsetenv(virtualhid::kEnvVariable);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // Clears the upgrade and link globals the run set, so later tests start from closed and idle.
    g_bHidOpen = 0;
    g_bUpgrading = 0;
    g_bUpgradeDone = 0;
    g_bMainFirmwareLoaded = 0;
    g_strFirmwarePath.clear();
    StoreDevicePath("");
}

} // namespace
