// The surface's delays: their text by unit and language, the speaker places'
// delay edits, and the hidden steppers of the listening positions' delays.

#include "SurfaceFixture.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/core/ByteOrder.h"
#include "protocol/LinkGlobals.h"
#include "res/MessageIds.h"

namespace
{

class ViewDelaysTest : public SurfaceFixture
{
protected:
    // Clears the 12 role bytes, so no output plays a speaker place unless a test assigns one.
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        for (std::size_t n = 0; n < 12; ++n)
            g_SystemBlock[image::sys::kRoles + n] = 0;
    }
    void TearDown() override
    {
        // Resets the link flag, the delay unit, the language and the link groups (each output in
        // its own group), which several tests change.
        g_bLinkSynced = 0;
        g_nDelayUnit = 0;
        g_bChineseUI = 0;
        for (std::size_t n = 0; n < 10; ++n)
            g_nLinkGroup[n] = static_cast<int>(n);
        SurfaceFixture::TearDown();
    }
    static void SetRole(int output, int role) { g_SystemBlock[image::sys::kRoles + output] = static_cast<BYTE>(role); }
    CKTV_OutData& Output(int n) { return *view->m_pData->GetOutput(n); }
    // ORs the gain-group stamps of outputs 0–9. The result is nonzero as soon as any output was
    // stamped.
    int AnyStamp()
    {
        int stamps = 0;
        for (int n = 0; n < 10; ++n)
            stamps |= Output(n).GetGainGroupStamp();
        return stamps;
    }
    // Slot k's spin at `steps`, then the spin's notice.
    void EnterSlotDelay(int k, int steps)
    {
        view->m_spinDelay[k].SetPos(steps);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(2610 + k, 0), 0);
    }
};

TEST_F(ViewDelaysTest, FormatDelayFollowsUnitAndLanguage)
{
    // steps is in 1/48 ms units: 48 gives "1.000MS" and 960 gives "20.000MS". Unit 3 produces an
    // empty string in both languages.
    const struct {
        int unit;
        bool chinese;
        int steps;
        const char* text;
    } rows[] = {
        { 0, false, 1, "0.021MS" },
        { 0, false, 48, "1.000MS" },
        { 0, false, 960, "20.000MS" },
        { 1, false, 48, "34.60CM" },
        { 1, false, 960, "692.00CM" },
        { 2, false, 48, "13.62INCH" },
        { 2, false, 960, "272.37INCH" },
        { 0, true, 48, "1.000毫秒" },
        { 1, true, 960, "692.00厘米" },
        { 2, true, 48, "13.62英寸" },
        { 3, false, 48, "" },
        { 3, true, 48, "" },
    };
    for (const auto& row : rows) {
        g_nDelayUnit = row.unit;
        g_bChineseUI = row.chinese ? 1 : 0;
        EXPECT_EQ(view->FormatDelay(row.steps), row.text) << row.unit << " " << row.chinese << " " << row.steps;
    }
}

TEST_F(ViewDelaysTest, ASlotDelaySetsItsOutputOnlyAndSelectsIt)
{
    g_bLinkSynced = 1;
    // Role 7 makes output 6 the output for slot 3.
    SetRole(6, 7); // front right high: slot 3 (edit 2583, spin 2613)
    SetRole(7, 10); // its family's mid-high, a later output: the family takes the first
    // Puts output 8 in output 6's link group, to show that the slot's delay is not copied to the
    // group.
    g_nLinkGroup[8] = g_nLinkGroup[6];
    view->SelectOutput(0);
    Output(6).SetDelay(100);
    Output(6).SetGainGroupStamp(0);
    const WORD linked = Output(8).GetDelay();

    // Entering the delay the output already has stores nothing and stamps nothing, yet it still
    // selects output 6.
    EnterSlotDelay(3, 100); // the output's own delay: nothing stored, nothing stamped
    EXPECT_EQ(AnyStamp(), 0);
    EXPECT_EQ(g_nCurChannel, 6) << "the slot's output is selected all the same";

    view->SelectOutput(0);
    EnterSlotDelay(3, 240);
    EXPECT_EQ(Output(6).GetDelay(), 240);
    EXPECT_NE(Output(6).GetGainGroupStamp(), 0);
    EXPECT_EQ(Output(8).GetDelay(), linked) << "delays are never copied to the link group";
    EXPECT_EQ(g_nCurChannel, 6);

    // A slot that no output plays (rear left high, slot 6) does nothing.
    Output(6).SetGainGroupStamp(0);
    // No output plays slot 6, so no stamp appears and the selection stays on output 6.
    EnterSlotDelay(6, 300);
    EXPECT_EQ(AnyStamp(), 0);
    EXPECT_EQ(g_nCurChannel, 6);
}

TEST_F(ViewDelaysTest, SetOutputDelayShowsItInItsPlaceAndRefusesOutOfRange)
{
    // Role 22 places output 2 on spin 12 (id 2622).
    SetRole(2, 22); // left subwoofer: spin 2622
    view->SetOutputDelay(480, 2);
    EXPECT_EQ(Output(2).GetDelay(), 480);
    EXPECT_EQ(view->m_spinDelay[12].GetPos(), 480);
    // Delays outside 0–960 are refused and leave the earlier 480 in place.
    view->SetOutputDelay(961, 2);
    view->SetOutputDelay(-1, 2);
    EXPECT_EQ(Output(2).GetDelay(), 480);
    view->SetOutputDelay(10, 10); // no such output
    // An output without a role gets its delay, no control changes.
    view->SetOutputDelay(12, 3);
    EXPECT_EQ(Output(3).GetDelay(), 12);
}

// The listening position's delays, stepped by held Up and Down buttons on the virtual clock.
class PositionStepTest : public ViewDelaysTest
{
protected:
    // The current position byte p selects a row of six 16-bit delays. Position 2, entry 3, for
    // example, is read from byte (12 + 3) * 2 = 30.
    static int Delay(int k)
    {
        const int p = g_DelayPositions[image::kCurrentPositionByte];
        return bytes::GetU16(&g_DelayPositions[(p * 6 + k) * 2]);
    }
    static void SetDelay(int k, int v)
    {
        const int p = g_DelayPositions[image::kCurrentPositionByte];
        bytes::PutU16(&g_DelayPositions[(p * 6 + k) * 2], static_cast<std::uint16_t>(v));
    }
    // Holds the button down for `repeats` repeat periods; the repeats run before it comes up.
    void Hold(CXPButton& button, int repeats)
    {
        button.SetAutoRepeat(TRUE);
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        for (int r = 0; r < repeats; ++r) {
            // Each repeat period on the manual clock is followed by delivering posted events, so
            // the repeat handler runs once per period.
            clock.AdvanceMs(CXPButton::kRepeatMs);
            Deliver();
        }
    }
    static void Deliver()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static void Release(CXPButton& button) { button.SendMessage(WM_LBUTTONUP, 0, 0); }

    clk::ManualClock clock;
};

// Each of the first ten repeats steps 1, the next ten step 20, later ones step 30. For 25 repeats:
// 10 + 200 + 150 = 360, so 100 goes to 460 and 500 goes down to 140.
TEST_F(PositionStepTest, HeldButtonsStepByTheRepeatCountWithinTheRange)
{
    // Connected and synchronised: an edit the steps sent would be queued.
    view->m_bConnected = 1;
    g_bLinkSynced = 1;
    g_DelayPositions[image::kCurrentPositionByte] = 2;
    const struct {
        const char* name;
        int k;
        bool up;
        int start;
        int repeats;
        int expected;
    } rows[] = {
        { "ten repeats step by one", 0, true, 100, 10, 110 },
        { "eleven to twenty by twenty", 1, true, 100, 20, 310 },
        { "beyond twenty by thirty", 2, true, 100, 25, 460 },
        { "up stops at 960", 3, true, 900, 25, 960 },
        { "down by the same steps", 4, false, 500, 25, 140 },
        { "down stops at 0", 5, false, 50, 25, 0 },
    };
    for (const auto& row : rows) {
        SetDelay(row.k, row.start);
        CXPButton& button = row.up ? view->m_btnPositionUp[row.k] : view->m_btnPositionDown[row.k];
        Hold(button, row.repeats);
        EXPECT_EQ(Delay(row.k), row.expected) << row.name;
        EXPECT_EQ(view->m_lblPositionDelay[row.k].GetWindowText(), view->FormatDelay(row.expected)) << row.name;
        Release(button);
    }
    EXPECT_EQ(AnyStamp(), 0) << "the steps stamp nothing";
    // The lock keeps the worker from draining the queue while its size is read.
    std::lock_guard lock(g_csLink);
    EXPECT_EQ(view->m_command.GetQueueSize(), 0) << "and send nothing";
    view->m_command.ClearQueue();
    view->m_bConnected = 0;
}

TEST_F(PositionStepTest, ClicksStepTheirOwnDelayAndStopAtTheEnds)
{
    g_DelayPositions[image::kCurrentPositionByte] = 0;
    for (int k = 0; k < 6; ++k)
        SetDelay(k, 500);
    // Up buttons start at 8914 and down buttons at 8920, both plus the delay's index. A single
    // click moves a delay by exactly 1.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(8914 + 4, BN_CLICKED), 0);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(8920 + 1, BN_CLICKED), 0);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(8920, BN_CLICKED), 0);
    EXPECT_EQ(Delay(4), 501);
    EXPECT_EQ(Delay(1), 499);
    EXPECT_EQ(Delay(0), 499);
    EXPECT_EQ(Delay(2), 500);

    // At the ends, 960 going up and 0 going down, the delay stays put and the label is not even
    // rewritten.
    SetDelay(3, 960);
    SetDelay(5, 0);
    view->m_lblPositionDelay[3].SetText("kept");
    view->m_lblPositionDelay[5].SetText("kept");
    view->SendMessage(WM_COMMAND, MAKEWPARAM(8914 + 3, BN_CLICKED), 0);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(8920 + 5, BN_CLICKED), 0);
    EXPECT_EQ(Delay(3), 960);
    EXPECT_EQ(Delay(5), 0);
    EXPECT_EQ(view->m_lblPositionDelay[3].GetWindowText(), "kept");
    EXPECT_EQ(view->m_lblPositionDelay[5].GetWindowText(), "kept");

    // A repeat notice from another button does nothing.
    view->SendMessage(WM_XPBUTTON_REPEAT, 8926, 1);
    EXPECT_EQ(Delay(0), 499);
}

TEST_F(ViewDelaysTest, PositionDelaysShowInTheUnitAndAnOutOfTableIndexReadsTheLast)
{
    g_nDelayUnit = 1;
    // Position 9 lies beyond the table. The delay is written in row 3, which is the row the test
    // expects to be read in its place.
    g_DelayPositions[image::kCurrentPositionByte] = 9;
    bytes::PutU16(&g_DelayPositions[(3 * 6 + 2) * 2], 48);
    view->ShowPositionDelays();
    EXPECT_EQ(view->m_lblPositionDelay[2].GetWindowText(), "34.60CM");
}

} // namespace
