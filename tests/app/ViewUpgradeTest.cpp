// The firmware update on the main view against the in-process emulator on the
// manual clock: the update's end message, the factory reset with its
// read-back, and the surface refreshed by a read-back.

#include "ViewLinkFixture.h"
#include "link/UpgradeTransfer.h"

namespace
{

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
        live.Output(kOutput)[image::out::kGain] = kGain;
        live.Output(kOutput)[image::out::kGain + 1] = 0;
        emulator.SetLive(live);
    }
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
    emulator.ClearReceived();
    view.QueueFactoryReset();
    EXPECT_EQ(g_bLinkSynced.load(), 0) << "no edit goes out before the read-back";
    ASSERT_TRUE(RunToSynced());
    std::vector<int> systemItems;
    for (const ParsedFrame& f : Received())
        if (f.header.block == BLOCK_SYSTEM && f.header.channel != SYS_STATUS)
            systemItems.push_back(f.Class() == CMD_WRITE ? -f.header.channel : f.header.channel);
    ASSERT_GE(systemItems.size(), 4u);
    EXPECT_EQ(systemItems[0], -137) << "the reset is written first";
    EXPECT_EQ(systemItems[1], SYS_GENERAL);
    EXPECT_EQ(view.m_sliderLevel[kOutput].GetValue(), kFactoryGain);
}

TEST_F(ViewUpgradeTest, OnlyTheUpdatesOwnDoneCodeClosesTheLinkWithTheSuccessText)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    view.PostMessage(WM_LINK_UPGRADE_DONE, 0, kUpgradeDoneCode + 1);
    ::RunUntil([] { return false; }, 20);
    EXPECT_EQ(view.m_bConnected, 1);
    EXPECT_TRUE(Boxes().empty());

    view.PostMessage(WM_LINK_UPGRADE_DONE, 0, kUpgradeDoneCode);
    ASSERT_TRUE(Run([&] { return view.m_bConnected == 0; }));
    EXPECT_EQ(Boxes(), (std::vector<std::string> { "Update successfully!" }));
    EXPECT_FALSE(Link().Worker().HasWorker());
    EXPECT_FALSE(Link().IsDeviceOpen());
    EXPECT_EQ(g_bUpgrading.load(), 0);
}

} // namespace
