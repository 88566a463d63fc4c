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

// Fixture over the surface view that saves the link groups and the system block before the base
// setup and writes them back after the base teardown, so a test may change either global freely.
// It also clears the synchronised flag and the two system request flags at both ends, so each test
// starts unsynchronised with nothing requested.
class SurfaceStripsTest : public SurfaceFixture
{
protected:
    void SetUp() override
    {
        // The copies are taken before the base SetUp runs, so TearDown restores the values from
        // before the base setup's view refresh changed them.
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
        // The joint pairs are not saved but emptied, so a pairing set by one test never carries
        // into the next.
        g_JointPairs = {};
        g_bLinkSynced = 0;
        g_bReqSystem144 = 0;
        g_bReqSystem146 = 0;
    }
    // Dereferences GetOutput's result unchecked, so n must be an index the model has an output
    // for.
    CKTV_OutData& Output(int n) { return *view->m_pData->GetOutput(n); }
    // Lists the ids of the checked select buttons among the twelve, each id being 6703 plus its
    // index: output 0 gives 6703 and output 3 gives 6706.
    std::vector<int> CheckedSelectButtons() const
    {
        std::vector<int> out;
        for (int i = 0; i < 12; ++i)
            if (view->m_btnSelect[i].GetCheck())
                out.push_back(6703 + i);
        return out;
    }

private:
    // Copies filled in SetUp and written back in TearDown.
    std::array<int, kLinkGroupCount> m_groups {};
    std::array<BYTE, image::kSystemBlockSize> m_system {};
};

// After setup the view shows output 0 as current, with its curve button checked and the graph in
// mode 4.
TEST_F(SurfaceStripsTest, TheSetUpSelectsOutputZero)
{
    EXPECT_EQ(view->m_nCurOut, 0);
    EXPECT_EQ(g_nCurChannel, 0);
    EXPECT_TRUE(view->m_btnCurve[0].GetCheck());
    EXPECT_EQ(view->m_graph.GetMode(), 4);
    // The refresh's link reset unchecked link-all, so output 0's select button shows.
    EXPECT_FALSE(view->m_btnLinkAll.GetCheck());
    EXPECT_EQ(CheckedSelectButtons(), std::vector<int> { 6703 });
}

// Rows run in order on the same view, so a row expected to change nothing checks the state the row
// before left. Each row sets link-all and joint tuning, selects an output and then checks the
// select buttons, the current channel, the curve button, the place buttons and the graph mode.
TEST_F(SurfaceStripsTest, ASelectionMarksTheOutputItsPlaceAndItsJointPartnerAndOnlyTheModelsOutputs)
{
    // All roles are cleared, so only outputs 2 and 3 carry a role below.
    for (std::size_t n = 0; n < image::kOutputCount; ++n)
        g_SystemBlock[image::sys::kRoles + n] = 0;
    // Role 3 maps to place button 2704, which the "plain" row expects when selecting output 3.
    g_SystemBlock[image::sys::kRoles + 3] = 3; // front left low: place CH3
    // Role 200 has no place, so selecting output 2 leaves every place button unchecked.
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
    // Slot 0 pairs outputs 4 and 5. With joint tuning on, selecting 4 checks both 6707 and 6708.
    // Selecting 2 afterwards checks only 6705, because 2 is outside the pair.
    g_JointPairs[0] = { 1, 4, 5 };
    // The "eleventh" and "twelfth" rows select 10 and 11 and still expect output 2, as the
    // previous row left it, so selections at those indexes leave the state as it was.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view->m_btnLinkAll.SetCheck(row.linkAll);
        view->m_btnJointTuning.SetCheck(row.joint);
        view->SelectOutput(row.select);
        EXPECT_EQ(CheckedSelectButtons(), row.checked);
        EXPECT_EQ(g_nCurChannel, row.channel);
        EXPECT_EQ(view->m_nCurOut, row.channel);
        EXPECT_TRUE(view->m_btnCurve[row.channel].GetCheck());
        // Place ids run from 2700 to 2717. Exactly the row's place must be checked, and a place of
        // 0 matches no id, so it means none.
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(view->m_btnPlace[i].GetCheck() != FALSE, 2700 + i == row.place) << 2700 + i;
        EXPECT_EQ(view->m_graph.GetMode(), 4);
    }
}

// Output 1's overlay flag is on, so its curve stays checked after moving to 2. Output 2 has no
// overlay, so moving on to 3 unchecks it. The flag is reset at the end because the fixture does
// not restore it.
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
    // Output 2 joins output 0's group and output 1 keeps its own, which is the control case for
    // the mute.
    g_nLinkGroup[2] = g_nLinkGroup[0];
    for (int n = 0; n < 3; ++n) {
        Output(n).SetGain(40);
        Output(n).SetDelay(100);
        view->m_spinLevel[n].SetPos(40);
    }
    // Id 8650 is strip 0's slider, and the handler returns 1. A slider at zero mutes 0 and 2 and
    // zeroes both strips, while their delay stays 100 and output 1 keeps gain 40.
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

    // These snapshots prove that the toggles below act on output 0 alone, even though output 2
    // shares its group.
    const BYTE on2 = Output(2).IsEnabled(), polarity2 = Output(2).GetPolarity();
    const BYTE on0 = Output(0).IsEnabled(), polarity0 = Output(0).GetPolarity();
    const BOOL button2 = view->m_btnOnOff[2].GetCheck();
    // Without the synchronised flag the toggles would leave no stamp for the checks below to see.
    g_bLinkSynced = 1; // the toggles stamp what goes to the processor
    // Command 6050 flips output 0's on/off and 1944 flips its polarity, and each one sets the
    // output's gain group stamp.
    view->SendMessage(WM_COMMAND, 6050);
    EXPECT_NE(Output(0).GetGainGroupStamp(), 0) << "the switch goes to the processor";
    // The stamp is cleared between the toggles, so the next check proves that the polarity toggle
    // stamps by itself.
    Output(0).SetGainGroupStamp(0);
    view->SendMessage(WM_COMMAND, 1944);
    EXPECT_NE(Output(0).GetGainGroupStamp(), 0) << "the polarity goes to the processor";
    EXPECT_NE(Output(0).IsEnabled(), on0);
    EXPECT_EQ(view->m_btnOnOff[0].GetCheck() != FALSE, Output(0).IsEnabled() != 0);
    EXPECT_NE(Output(0).GetPolarity(), polarity0);
    EXPECT_EQ(view->m_btnPolarity[0].GetCheck() != FALSE, Output(0).GetPolarity() != 0);
    EXPECT_EQ(Output(2).IsEnabled(), on2);
    EXPECT_EQ(Output(2).GetPolarity(), polarity2);
    EXPECT_EQ(view->m_btnOnOff[2].GetCheck(), button2);
}

// Id 8634 is strip 4's edit and 8614 its spin. Both read the spin position into the device gain
// and the slider, and only a synchronised link leaves a stamp.
TEST_F(SurfaceStripsTest, TheEditAndTheSpinReachOneHandlerThatStampsOnlyWhileSynchronised)
{
    const struct {
        const char* name;
        int id;
        int synced;
    } rows[] = { { "edit, not synchronised", 8634, 0 }, { "spin, synchronised", 8614, 1 },
        { "edit, synchronised", 8634, 1 } };
    // The pre-increment gives each row a new level (21, 22, 23), so a handler that did nothing
    // could not pass on the previous row's value.
    int value = 20;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_bLinkSynced = row.synced;
        // The stamp is cleared so each row sees only its own call's stamping.
        Output(4).SetGainGroupStamp(0);
        view->m_spinLevel[4].SetPos(++value);
        view->SendMessage(WM_COMMAND, static_cast<WPARAM>(row.id));
        EXPECT_EQ(Output(4).GetDeviceGain(), value);
        EXPECT_EQ(view->m_sliderLevel[4].GetValue(), value);
        EXPECT_EQ(Output(4).GetGainGroupStamp() != 0, row.synced != 0);
    }
}

// The stored level is 60 with the master off. A moved notice at that same 60 requests nothing and
// leaves the master off. A move to 66 stores 66, switches the master on, shows "6dB" and raises
// the request flag for item 144.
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
    // The refresh test shows 90 clamped to this same "6dB", so 66 is the top of the slider's
    // range.
    EXPECT_EQ(view->m_editMaster.GetWindowText(), "6dB");
    EXPECT_EQ(g_bReqSystem144, 1);
}

TEST_F(SurfaceStripsTest, TheAuxiliaryLevelsRequestTheirItemEvenUnchanged)
{
    // Offset kAuxLevels + 2 is the second 16-bit level, the one tied to spin index 1 and slider id
    // 8661.
    bytes::PutU16(&g_SystemBlock[image::sys::kAuxLevels + 2], 200);
    view->m_spinAuxLevel[1].SetPos(200);
    // Command 8641 with the spin at the stored 200 still requests item 146, so an unchanged
    // auxiliary level is requested too.
    view->SendMessage(WM_COMMAND, 8641);
    EXPECT_EQ(g_bReqSystem146, 1);
    // The flag is cleared so the slider step's own request can be seen.
    g_bReqSystem146 = 0;
    view->m_sliderAuxLevel[1].SetValue(150);
    view->SendMessage(WM_SLIDER_MOVING, 8661, 0);
    EXPECT_EQ(bytes::GetU16(&g_SystemBlock[image::sys::kAuxLevels + 2]), 150);
    EXPECT_EQ(view->m_spinAuxLevel[1].GetPos(), 150);
    EXPECT_EQ(g_bReqSystem146, 1);
}

// Id 8655 is strip 5's slider. A moving notice keeps the focus on the view. A moved notice sends
// it to strip 5's level edit, which the test waits for with RunUntil for up to 1000 rather than
// checking at once. An unknown id, 8663, returns 1 yet changes neither the focus nor the system
// block.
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

namespace
{

using SurfaceRefreshTest = SurfaceStripsTest;

// The refresh shows clamped values, writes back only the input source and shows no message box.
TEST_F(SurfaceRefreshTest, TheRefreshShowsTheModelClampsWhatIsOutOfRangeAndReportsNothing)
{
    auto& block = g_SystemBlock;
    // 90 shows as "6dB", and the block keeps 90.
    bytes::PutU16(&block[image::sys::kMasterLevel], 90); // above 66
    block[image::sys::kMasterOn] = 1;
    // 9 is shown as the last entry, 6, and 6 is also written back to the block.
    block[image::sys::kInputSource] = 9; // past the list
    // The edit shows 5 while the block keeps 2.
    block[image::sys::kPowerOnDelay] = 2; // below 5
    bytes::PutU16(&block[image::sys::kAuxLevels + 4], 150);
    for (std::size_t n = 0; n < 12; ++n)
        block[image::sys::kRoles + n] = 0;
    // Roles 3 and 6 both map to CH3, so CH3's delay spin (index 2) shows output 5's 2000 clamped
    // to 960, not output 3's 96.
    block[image::sys::kRoles + 3] = 3; // front left low: CH3
    block[image::sys::kRoles + 5] = 6; // front left full range: CH3 too
    block[image::sys::kRoles + 7] = 40; // no name, no place
    Output(3).SetDelay(96);
    Output(5).SetDelay(2000); // above 960
    // Gain 25 sets the slider to 25 and the level text to "-35dB".
    Output(6).SetGain(25);
    Output(6).SetEnabled(0);
    Output(6).SetPolarity(1);
    CKTV_OutData::Levels levels {};
    // Column 2 of output 8's A levels checks mix toggle 12 * 8 + 2, since each output has a row of
    // twelve toggles.
    levels[2] = 1;
    Output(8).SetLevelsA(levels);

    view->UpdateAllControls();
    // Boxes records every message box shown, so zero means the refresh reported nothing.
    const std::size_t boxes = m_services.Boxes().size();
    EXPECT_EQ(boxes, 0u);

    const struct {
        const char* name;
        std::string shown;
        std::string expected;
    } rows[] = {
        { "master level, clamped", view->m_editMaster.GetWindowText(), "6dB" },
        { "input source, the last entry", std::to_string(view->m_cbSource.GetCurSel()), "6" },
        { "power-on delay, clamped", view->m_editPowerOn.GetWindowText(), "5" },
        { "strip 7 level", view->m_editLevel[6].GetWindowText(), "-35dB" },
        { "strip 7 slider", std::to_string(view->m_sliderLevel[6].GetValue()), "25" },
        { "strip 7 on/off", std::to_string(view->m_btnOnOff[6].GetCheck()), "0" },
        { "strip 7 polarity", std::to_string(view->m_btnPolarity[6].GetCheck()), "1" },
        { "CH3's delay is output 5's, clamped", std::to_string(view->m_spinDelay[2].GetPos()), "960" },
        { "auxiliary level 3", std::to_string(view->m_sliderAuxLevel[2].GetValue()), "150" },
        { "role 3 of output 3", view->m_btnRole[3].GetWindowText(), g_strChannelTypes[3] },
        { "role 40 of output 7", view->m_btnRole[7].GetWindowText(), "" },
        { "mix toggle of output 9, column 2", std::to_string(view->m_btnMix[12 * 8 + 2].GetCheck()), "1" },
        { "mix toggle of output 9, column 1", std::to_string(view->m_btnMix[12 * 8 + 1].GetCheck()), "0" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.shown, row.expected) << row.name;
    // The block keeps the processor's values but the input source's.
    EXPECT_EQ(bytes::GetU16(&block[image::sys::kMasterLevel]), 90);
    EXPECT_EQ(block[image::sys::kInputSource], 6);
    EXPECT_EQ(block[image::sys::kPowerOnDelay], 2);
    EXPECT_EQ(Output(5).GetDelay(), 2000);
    // Only the places in use are offered.
    EXPECT_TRUE(view->m_btnPlace[4].IsWindowEnabled()); // CH3
    EXPECT_TRUE(view->m_editDelay[2].IsWindowVisible());
    EXPECT_FALSE(view->m_btnPlace[0].IsWindowEnabled()); // CH1
    EXPECT_FALSE(view->m_editDelay[0].IsWindowVisible());
}

TEST_F(SurfaceRefreshTest, AfterTheRefreshEveryOutputIsItsOwnGroupAndNoLinkButtonIsChecked)
{
    // Groups with shared members before the refresh. Afterwards every entry equals its own index.
    g_nLinkGroup = { 0, 0, 0, 3, 3, 5, 6, 7, 8, 9 };
    view->m_btnJointTuning.SetCheck(TRUE);
    view->m_btnLink34.SetCheck(TRUE);
    view->m_btnLinkAll.SetCheck(TRUE);
    // With channel 2 current, only select button 6705 stays checked once the link buttons are
    // cleared. The channel is set back at the end because the fixture does not restore it.
    g_nCurChannel = 2;
    view->UpdateAllControls();
    EXPECT_EQ(g_nLinkGroup, (std::array<int, kLinkGroupCount> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    for (const CXPButton* link :
        { &view->m_btnJointTuning, &view->m_btnLink34, &view->m_btnLink56, &view->m_btnLinkAll })
        EXPECT_FALSE(link->GetCheck()) << link->GetDlgCtrlID();
    EXPECT_EQ(CheckedSelectButtons(), std::vector<int> { 6705 });
    EXPECT_TRUE(view->m_cbCrossoverMode.IsWindowVisible());
    g_nCurChannel = 0;
}

} // namespace

namespace
{

using SurfaceCaptionTest = SurfaceStripsTest;

// A file title is cut at 13 bytes, but never inside a character. At two bytes each, a seventh
// Chinese character would span bytes 13 and 14, so six characters (12 bytes) are shown. The
// caption label gets the prefix followed by the same text.
TEST_F(SurfaceCaptionTest, AFileTitleShowsItsFirst13BytesWithoutHalfACharacterAPresetNameShowsWhole)
{
    const struct {
        const char* name;
        std::string title;
        std::string shown;
    } rows[] = {
        { "20 characters", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLM" },
        { "Chinese: six characters, 12 bytes", "一二三四五六七八", "一二三四五六" },
        { "short", "Car", "Car" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view->ShowFileCaption(row.title);
        EXPECT_EQ(view->m_editName.GetWindowText(), row.shown);
        EXPECT_EQ(view->m_lblCaption.GetWindowText(), g_strCaptionPrefix + row.shown);
    }
    // The preset name comes from the first 16 bytes of the device image, terminated at byte 15.
    // All 15 characters are shown, past the file title's cap, and the image is put back
    // afterwards.
    const auto saved = g_DeviceImage.bytes;
    const std::string name = "ABCDEFGHIJKLMNO"; // 15 characters
    std::copy(name.begin(), name.end(), g_DeviceImage.bytes.begin());
    g_DeviceImage.bytes[15] = 0;
    view->ShowPresetCaption();
    EXPECT_EQ(view->m_editName.GetWindowText(), name);
    EXPECT_EQ(view->m_lblCaption.GetWindowText(), g_strCaptionPrefix + name);
    g_DeviceImage.bytes = saved;
}

} // namespace

namespace
{

using SurfaceMasterTest = SurfaceStripsTest;

TEST_F(SurfaceMasterTest, TheMasterEditAndOnOffQueueOneGeneralFrameEachWhileConnectedAndSynchronisedOnly)
{
    // The queue size is read while holding g_csLink, the same lock this document's tests take
    // around queue work.
    const auto queued = [&] {
        std::lock_guard lock(g_csLink);
        return view->m_command.GetQueueSize();
    };
    int value = 30;
    // When disconnected, the edit and on/off still update the block and controls but queue
    // nothing. When connected and synchronised, each queues one frame.
    for (const int connected : { 0, 1 }) {
        SCOPED_TRACE(connected);
        view->m_bConnected = connected;
        g_bLinkSynced = connected;
        const int before = queued();
        view->m_spinMaster.SetPos(++value);
        // Edit command 2225 stores the spin's level, switches the master on and moves the slider.
        view->SendMessage(WM_COMMAND, 2225);
        EXPECT_EQ(bytes::GetU16(&g_SystemBlock[image::sys::kMasterLevel]), value);
        EXPECT_EQ(g_SystemBlock[image::sys::kMasterOn], 1);
        EXPECT_EQ(view->m_sliderMaster.GetValue(), value);
        EXPECT_EQ(queued(), before + connected);
        view->SendMessage(WM_COMMAND, 2226); // the same level again: nothing
        EXPECT_EQ(queued(), before + connected);
        // Command 2280 switches the master off, clears its button and queues one more frame when
        // connected.
        view->SendMessage(WM_COMMAND, 2280);
        EXPECT_EQ(g_SystemBlock[image::sys::kMasterOn], 0);
        EXPECT_FALSE(view->m_btnMasterOnOff.GetCheck());
        EXPECT_EQ(queued(), before + 2 * connected);
    }
    // The queued frames are dropped and the view is marked disconnected so nothing is left for
    // teardown.
    view->m_bConnected = 0;
    std::lock_guard lock(g_csLink);
    view->m_command.ClearQueue();
}

} // namespace
