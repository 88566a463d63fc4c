// The firmware update on the main view against the in-process emulator on the
// manual clock: the update's end message, the factory reset with its
// read-back, and the surface refreshed by a read-back.

#include <QApplication>
#include <QTimer>

#include "ViewLinkFixture.h"
#include "dialogs/UpgradeDlg.h"
#include "link/UpgradeTransfer.h"
#include "res/ResourceIds.h"
#include "res/UpgradeTemplate.h"

namespace
{

// The emulator's live image carries kGain on output kOutput; kFactoryGain is the gain that output
// shows after a factory reset.
constexpr int kOutput = 2;
constexpr int kGain = 23;
constexpr int kFactoryGain = 60;

class ViewUpgradeTest : public ViewLinkFixture
{
protected:
    void SetUp() override
    {
        ViewLinkFixture::SetUp();
        PresetImage live = emulator.Live();
        // The gain is a two-byte value: kGain in the low byte, 0 in the high byte.
        live.Output(kOutput)[image::out::kGain] = kGain;
        live.Output(kOutput)[image::out::kGain + 1] = 0;
        emulator.SetLive(live);
    }
    // The texts of every message box shown so far, in order.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_services.Boxes())
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(ViewUpgradeTest, TheReadBackShowsTheProcessorsValuesOnTheSurface)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    EXPECT_EQ(view.m_sliderLevel[kOutput].GetValue(), kGain);
}

TEST_F(ViewUpgradeTest, TheFactoryResetGoesOutBeforeTheStartReadsAndTheSurfaceEndsWithTheFactoryValues)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    // Only frames from the reset on are seen below.
    emulator.ClearReceived();
    view.QueueFactoryReset();
    // Queuing the reset clears the synced flag at once, before any frame goes out.
    EXPECT_EQ(g_bLinkSynced.load(), 0) << "no edit goes out before the read-back";
    ASSERT_TRUE(RunToSynced());
    std::vector<int> systemItems;
    // System-block frames other than the status poll; a write is stored as a negative channel, so
    // the list shows the order of writes and reads.
    for (const ParsedFrame& f : Received())
        if (f.header.block == BLOCK_SYSTEM && f.header.channel != SYS_STATUS)
            systemItems.push_back(f.Class() == CMD_WRITE ? -f.header.channel : f.header.channel);
    ASSERT_GE(systemItems.size(), 4u);
    EXPECT_EQ(systemItems[0], -137) << "the reset is written first";
    // The read of the general item follows the reset write.
    EXPECT_EQ(systemItems[1], SYS_GENERAL);
    EXPECT_EQ(view.m_sliderLevel[kOutput].GetValue(), kFactoryGain);
}

TEST_F(ViewUpgradeTest, AResetConfirmedBeforeTheProcessorIsReadSaysItIsNotConnectedInEitherLanguage)
{
    // Each language runs from a fresh Restart.
    for (const auto& [chinese, text] :
        { std::pair { 0, "The device is not connected" }, std::pair { 1, "设备未连接" } }) {
        SCOPED_TRACE(text);
        Restart();
        CVelmarView& view = Start();
        g_bChineseUI = chinese;
        // Linked, the identity still unanswered: the clock stands.
        ASSERT_TRUE(::RunUntil([&] { return view.m_bConnected != 0; }));
        ASSERT_EQ(g_bLinkSynced.load(), 0);
        const std::size_t before = m_services.Boxes().size();
        int result = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CUpgradeDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
            ASSERT_NE(dialog, nullptr);
            // The confirm box is answered yes before the reset button is pressed; the window is
            // expected to end at once.
            m_services.AnswerMessageBox(IDYES);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(res::upgrade::kFactoryResetButton, BN_CLICKED), 0);
            result = dialog->IsWindowVisible() ? 0 : 1;
            if (dialog->IsWindowVisible())
                dialog->EndDialog(IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, ID_FIRMWARE_UPDATE, 0);
        EXPECT_EQ(result, 1) << "the window ends";
        const auto boxes = Boxes();
        // Two new boxes: the confirmation and the not-connected notice.
        ASSERT_EQ(boxes.size(), before + 2);
        EXPECT_EQ(boxes.back(), text);
        ASSERT_TRUE(RunToSynced());
        // After the read-back, no factory reset write was received.
        for (const ParsedFrame& f : Received())
            EXPECT_FALSE(f.Class() == CMD_WRITE && f.header.channel == SYS_FACTORY_RESET) << "no reset was queued";
    }
}

TEST_F(ViewUpgradeTest, OnlyTheUpdatesOwnDoneCodeClosesTheLinkWithTheSuccessText)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    // A done code other than kUpgradeDoneCode leaves the link up and shows no box.
    view.PostMessage(WM_LINK_UPGRADE_DONE, 0, kUpgradeDoneCode + 1);
    ::RunUntil([] { return false; }, 20);
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_TRUE(Boxes().empty());

    // The update's own code closes the link and shows the success box once.
    view.PostMessage(WM_LINK_UPGRADE_DONE, 0, kUpgradeDoneCode);
    ASSERT_TRUE(Run([&] { return view.m_bConnected == 0; }));
    EXPECT_EQ(Boxes(), (std::vector<std::string> { "Update successfully!" }));
    EXPECT_FALSE(Link().Worker().HasWorker());
    EXPECT_FALSE(Link().IsDeviceOpen());
    EXPECT_EQ(g_bUpgrading.load(), 0);
}

} // namespace
