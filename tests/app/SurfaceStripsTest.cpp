// The edited output's selection and the strips: level, on/off and polarity
// of the outputs with their link groups, the master slider and the hidden
// auxiliary levels.

#include "SurfaceFixture.h"
#include "app/AppGlobals.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "platform/core/ByteOrder.h"
#include "res/MessageIds.h"

namespace
{

class SurfaceStripsTest : public SurfaceFixture
{
protected:
    void SetUp() override
    {
        m_groups = g_nLinkGroup;
        m_system = g_SystemBlock;
        SurfaceFixture::SetUp();
        g_bLinkSynced = 0;
        g_bReqSystem144 = 0;
        g_bReqSystem146 = 0;
    }
    void TearDown() override
    {
        SurfaceFixture::TearDown();
        g_nLinkGroup = m_groups;
        g_SystemBlock = m_system;
        g_JointPairs = {};
        g_bLinkSynced = 0;
        g_bReqSystem144 = 0;
        g_bReqSystem146 = 0;
    }
    CKTV_OutData& Output(int n) { return *view->m_pData->GetOutput(n); }
    std::vector<int> CheckedSelectButtons() const
    {
        std::vector<int> out;
        for (int i = 0; i < 12; ++i)
            if (view->m_btnSelect[i].GetCheck())
                out.push_back(6703 + i);
        return out;
    }

private:
    std::array<int, kLinkGroupCount> m_groups {};
    std::array<BYTE, image::kSystemBlockSize> m_system {};
};

TEST_F(SurfaceStripsTest, TheSetUpSelectsOutputZero)
{
    EXPECT_EQ(view->m_nCurOut, 0);
    EXPECT_EQ(g_nCurChannel, 0);
    EXPECT_TRUE(view->m_btnCurve[0].GetCheck());
    EXPECT_EQ(view->m_graph.GetMode(), 4);
    // The link buttons start checked (link-all among them) until the refresh's
    // link reset, so no select button is marked yet.
    EXPECT_TRUE(view->m_btnLinkAll.GetCheck());
    EXPECT_EQ(CheckedSelectButtons(), std::vector<int> {});
}

TEST_F(SurfaceStripsTest, ASelectionMarksTheOutputItsPlaceAndItsJointPartnerAndOnlyTheModelsOutputs)
{
    for (std::size_t n = 0; n < image::kOutputCount; ++n)
        g_SystemBlock[image::sys::kRoles + n] = 0;
    g_SystemBlock[image::sys::kRoles + 3] = 3; // front left low: place CH3
    g_SystemBlock[image::sys::kRoles + 2] = 200; // no place
    const struct {
        const char* name;
        bool linkAll;
        bool joint;
        int select;
        std::vector<int> checked;
        int channel;
        int place; // checked place button, 0 for none
    } rows[] = {
        { "plain", false, false, 3, { 6706 }, 3, 2704 },
        { "a role without a place", false, false, 2, { 6705 }, 2, 0 },
        { "the eleventh changes nothing", false, false, 10, { 6705 }, 2, 0 },
        { "the twelfth changes nothing", false, false, 11, { 6705 }, 2, 0 },
        { "joint pair 4 and 5", false, true, 4, { 6707, 6708 }, 4, 0 },
        { "away from the pair", false, true, 2, { 6705 }, 2, 0 },
        { "link-all leaves the buttons", true, false, 3, { 6705 }, 3, 2704 },
    };
    g_JointPairs[0] = { 1, 4, 5 };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view->m_btnLinkAll.SetCheck(row.linkAll);
        view->m_btnJointTuning.SetCheck(row.joint);
        view->SelectOutput(row.select);
        EXPECT_EQ(CheckedSelectButtons(), row.checked);
        EXPECT_EQ(g_nCurChannel, row.channel);
        EXPECT_EQ(view->m_nCurOut, row.channel);
        EXPECT_TRUE(view->m_btnCurve[row.channel].GetCheck());
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(view->m_btnPlace[i].GetCheck() != FALSE, 2700 + i == row.place) << 2700 + i;
        EXPECT_EQ(view->m_graph.GetMode(), 4);
    }
}

TEST_F(SurfaceStripsTest, APreviousOutputKeepsItsCurveOnlyWhenItsOverlayIsOn)
{
    g_bShowOutputCurve[1] = 1;
    view->SelectOutput(1);
    view->SelectOutput(2);
    EXPECT_TRUE(view->m_btnCurve[1].GetCheck());
    view->SelectOutput(3);
    EXPECT_FALSE(view->m_btnCurve[2].GetCheck());
    g_bShowOutputCurve[1] = 0;
}

TEST_F(SurfaceStripsTest, ASliderAtZeroMutesItsGroupWhoseOtherSettingsStayAndOnOffAndPolarityStayPerOutput)
{
    g_nLinkGroup[2] = g_nLinkGroup[0];
    for (int n = 0; n < 3; ++n) {
        Output(n).SetGain(40);
        Output(n).SetDelay(100);
        view->m_spinLevel[n].SetPos(40);
    }
    view->m_sliderLevel[0].SetValue(0);
    EXPECT_EQ(view->SendMessage(WM_SLIDER_MOVED, 8650, 0), 1);
    for (const int n : { 0, 2 }) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Output(n).IsMuted());
        EXPECT_EQ(view->m_sliderLevel[n].GetValue(), 0);
        EXPECT_EQ(view->m_spinLevel[n].GetPos(), 0);
        EXPECT_EQ(Output(n).GetDelay(), 100);
    }
    EXPECT_EQ(Output(1).GetDeviceGain(), 40);
    EXPECT_EQ(view->m_spinLevel[1].GetPos(), 40);

    const BYTE on2 = Output(2).IsEnabled(), polarity2 = Output(2).GetPolarity();
    const BYTE on0 = Output(0).IsEnabled(), polarity0 = Output(0).GetPolarity();
    const BOOL button2 = view->m_btnOnOff[2].GetCheck();
    view->SendMessage(WM_COMMAND, 6050);
    view->SendMessage(WM_COMMAND, 1944);
    EXPECT_NE(Output(0).IsEnabled(), on0);
    EXPECT_EQ(view->m_btnOnOff[0].GetCheck() != FALSE, Output(0).IsEnabled() != 0);
    EXPECT_NE(Output(0).GetPolarity(), polarity0);
    EXPECT_EQ(view->m_btnPolarity[0].GetCheck() != FALSE, Output(0).GetPolarity() != 0);
    EXPECT_EQ(Output(2).IsEnabled(), on2);
    EXPECT_EQ(Output(2).GetPolarity(), polarity2);
    EXPECT_EQ(view->m_btnOnOff[2].GetCheck(), button2);
}

TEST_F(SurfaceStripsTest, TheEditAndTheSpinReachOneHandlerThatStampsOnlyWhileSynchronised)
{
    const struct {
        const char* name;
        int id;
        int synced;
    } rows[] = { { "edit, not synchronised", 8634, 0 }, { "spin, synchronised", 8614, 1 },
        { "edit, synchronised", 8634, 1 } };
    int value = 20;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_bLinkSynced = row.synced;
        Output(4).SetGainGroupStamp(0);
        view->m_spinLevel[4].SetPos(++value);
        view->SendMessage(WM_COMMAND, static_cast<WPARAM>(row.id));
        EXPECT_EQ(Output(4).GetDeviceGain(), value);
        EXPECT_EQ(view->m_sliderLevel[4].GetValue(), value);
        EXPECT_EQ(Output(4).GetGainGroupStamp() != 0, row.synced != 0);
    }
}

TEST_F(SurfaceStripsTest, TheMasterSliderStoresSwitchesOnAndRequestsOnlyAChangedLevel)
{
    bytes::PutU16(&g_SystemBlock[image::sys::kMasterLevel], 60);
    g_SystemBlock[image::sys::kMasterOn] = 0;
    view->m_btnMasterOnOff.SetCheck(FALSE);

    view->m_sliderMaster.SetValue(60);
    view->SendMessage(WM_SLIDER_MOVED, 2227, 0);
    EXPECT_EQ(g_bReqSystem144, 0);
    EXPECT_EQ(g_SystemBlock[image::sys::kMasterOn], 0);
    EXPECT_FALSE(view->m_btnMasterOnOff.GetCheck());

    view->m_sliderMaster.SetValue(66);
    view->SendMessage(WM_SLIDER_MOVING, 2227, 0);
    EXPECT_EQ(bytes::GetU16(&g_SystemBlock[image::sys::kMasterLevel]), 66);
    EXPECT_EQ(g_SystemBlock[image::sys::kMasterOn], 1);
    EXPECT_TRUE(view->m_btnMasterOnOff.GetCheck());
    EXPECT_EQ(view->m_editMaster.GetWindowText(), "6dB");
    EXPECT_EQ(g_bReqSystem144, 1);
}

TEST_F(SurfaceStripsTest, TheAuxiliaryLevelsRequestTheirItemEvenUnchanged)
{
    bytes::PutU16(&g_SystemBlock[image::sys::kAuxLevels + 2], 200);
    view->m_spinAuxLevel[1].SetPos(200);
    view->SendMessage(WM_COMMAND, 8641);
    EXPECT_EQ(g_bReqSystem146, 1);
    g_bReqSystem146 = 0;
    view->m_sliderAuxLevel[1].SetValue(150);
    view->SendMessage(WM_SLIDER_MOVING, 8661, 0);
    EXPECT_EQ(bytes::GetU16(&g_SystemBlock[image::sys::kAuxLevels + 2]), 150);
    EXPECT_EQ(view->m_spinAuxLevel[1].GetPos(), 150);
    EXPECT_EQ(g_bReqSystem146, 1);
}

TEST_F(SurfaceStripsTest, AMovedNoticeFocusesTheStripsEditAMovingOneDoesNotAnUnknownIdDoesNothing)
{
    Focus(*view);
    EXPECT_EQ(view->SendMessage(WM_SLIDER_MOVING, 8655, 0), 1);
    EXPECT_EQ(CWnd::GetFocus(), view);
    EXPECT_EQ(view->SendMessage(WM_SLIDER_MOVED, 8655, 0), 1);
    EXPECT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &view->m_editLevel[5]; }, 1000));
    Focus(*view);
    const auto system = g_SystemBlock;
    EXPECT_EQ(view->SendMessage(WM_SLIDER_MOVED, 8663, 0), 1);
    EXPECT_EQ(CWnd::GetFocus(), view);
    EXPECT_EQ(g_SystemBlock, system);
}

} // namespace
