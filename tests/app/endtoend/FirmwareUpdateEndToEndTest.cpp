// A firmware update through the view, as the help window's firmware button
// starts it (the firmware-update command sent to the view): a small main
// firmware file goes to the emulator program, which leaves the bus after the
// start and comes back; the window's bar, the closing message, the link
// closed, and Connect linking again.

#include <QApplication>
#include <QTimer>

#include "EndToEndFixture.h"
#include "dialogs/MainViewForDialogs.h"
#include "dialogs/UpgradeDlg.h"
#include "link/UpgradeFrames.h"
#include "link/UpgradeTransfer.h"
#include "res/ResourceIds.h"
#include "res/UpgradeTemplate.h"

namespace
{

using FirmwareUpdateEndToEndTest = EndToEndTest;

TEST_F(FirmwareUpdateEndToEndTest, TheCommandRunsTheWindowWhoseUpdateReachesTheRestartingProcessorThenConnectLinksAgain)
{
    constexpr std::size_t kSize = 400;
    std::vector<BYTE> file(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        file[i] = static_cast<BYTE>(i * 13 + 1);
    const std::string firmware = m_dir.filePath(QStringLiteral("dsp.MVA")).toStdString();
    std::ofstream(firmware, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    StartProgram({ "--restart-after-start", "300" });
    StartApplication();
    CVelmarView* view = View();
    ASSERT_TRUE(Wait([&] { return Synced(); })) << LogText();
    // The initial update stored the firmware history (no key yet): the view's folder.
    EXPECT_EQ(SettingsStore(SettingsPath()).GetString(CUpgradeTransfer::kHistoryKey, CUpgradeTransfer::kHistoryPath),
        view->m_szFirmwareFolder);

    int barPos = -1, barMax = -1;
    bool scripted = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CUpgradeDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
        ASSERT_NE(dialog, nullptr) << "the firmware-update window is open";
        dialog->GetDlgItem(res::upgrade::kPathEdit)->SetWindowText(firmware);
        dialog->SendMessage(WM_COMMAND, res::upgrade::kStartButton, 0);
        EXPECT_TRUE(Wait([&] {
            const auto texts = BoxTexts();
            return std::find(texts.begin(), texts.end(), "Update successfully!") != texts.end();
        })) << LogText();
        // The bar's last position was posted before the message box showed.
        Wait([&] { return dialog->Bar().GetPos() == dialog->Bar().GetRangeUpper(); });
        barPos = dialog->Bar().GetPos();
        barMax = g_nUpgradeBlocks.load();
        EXPECT_FALSE(dialog->IsBusy());
        scripted = true;
        dialog->SendMessage(WM_CLOSE, 0, 0);
    });
    view->SendMessage(WM_COMMAND, ID_FIRMWARE_UPDATE, 0);
    ASSERT_TRUE(scripted);

    EXPECT_EQ(g_pUpgradeProgress.load(), nullptr);
    EXPECT_EQ(g_bUpgrading.load(), 0);
    // A success shows the whole bar: 400 / 296 + 6 = 7.
    EXPECT_EQ(barPos, 7);
    EXPECT_EQ(barMax, 7);
    EXPECT_EQ(view->m_bConnected, 0) << "the update closed the link";
    EXPECT_FALSE(view->UsbLink()->Worker().HasWorker());
    EXPECT_NE(LogText().find("restarting after the firmware start"), std::string::npos);

    std::vector<int> items;
    for (const LoggedFrame& f : Frames())
        if (f.cls == CMD_WRITE && f.block == BLOCK_SYSTEM && f.channel >= UPG_MVA_START && f.channel <= UPG_MVA_END)
            items.push_back(f.channel);
    EXPECT_EQ(items, (std::vector<int> { 0xB0, 0xB1, 0xB2, 0xB2, 0xB3 }));
    const auto frames = Frames();
    const auto end = std::find_if(frames.rbegin(), frames.rend(),
        [](const LoggedFrame& f) { return f.cls == CMD_WRITE && f.block == BLOCK_SYSTEM && f.channel == UPG_MVA_END; });
    ASSERT_NE(end, frames.rend());
    char checksum[4];
    std::snprintf(checksum, sizeof checksum, "%02X", FirmwareChecksum(file));
    // The end item's payload (its one byte) stands before the frame's checksum and trailer.
    EXPECT_EQ(end->hex.substr(end->hex.size() - 8, 2), checksum) << end->hex;

    // Connect links again: the identity and the read-back.
    view->SendMessage(WM_COMMAND, linkids::kConnectButton, 0);
    EXPECT_TRUE(Wait([&] { return view->m_bConnected == 1 && Synced(); })) << LogText();
}

} // namespace
