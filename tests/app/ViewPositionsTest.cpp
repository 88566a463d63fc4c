// The listening positions on the view, and the controls a closed link resets.

#include <functional>

#include "ViewLinkFixture.h"
#include "model/VelmarDoc.h"
#include "platform/core/ByteOrder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressCtrl.h"

namespace
{

// Fixture for the listening-position radios and for the controls that reset when the link closes.
class ViewPositionsTest : public ViewLinkFixture
{
protected:
    // Radio n is the view's control 2066 + n, so positions 0 to 3 are controls 2066 to 2069;
    // dynamic_cast gives null for a control that is not a button.
    CButton* Radio(CVelmarView& view, int n) { return dynamic_cast<CButton*>(view.GetDlgItem(2066 + n)); }
    // Counts the write frames to the system block's setup channel among all the frames the
    // emulator received; each match adds its bool, so 1.
    int SetupWrites() const
    {
        int n = 0;
        for (const ParsedFrame& f : Received())
            n += f.Class() == CMD_WRITE && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_SETUP;
        return n;
    }
};

// Drives SelectDelayPosition and ApplyDelayPosition through a change, a repeat of the current
// position, a redraw without change, the range limits and a setup reply, and counts the setup
// writes after each step.
TEST_F(ViewPositionsTest, ChoosingAPositionSendsItChecksItsRadioAndNamesIt)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    for (int n = 0; n < 4; ++n)
        ASSERT_NE(Radio(view, n), nullptr);
    // Position 0 is made current by hand, its radio is checked and the received frames are
    // cleared, so the write count below starts at 0.
    g_DelayPositions[image::kCurrentPositionByte] = 0;
    Radio(view, 0)->SetCheck(1);
    emulator.ClearReceived();

    // Selecting 2 must store it in the current-position byte, move the check from radio 0 to radio
    // 2, name it in control 2072 and queue exactly one setup write.
    view.SelectDelayPosition(2);
    EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], 2);
    EXPECT_EQ(Radio(view, 0)->GetCheck(), 0);
    EXPECT_EQ(Radio(view, 2)->GetCheck(), 1);
    EXPECT_EQ(view.GetDlgItem(2072)->GetWindowText(), "R&&Front");
    ASSERT_TRUE(Run([&] { return SetupWrites() == 1; }));

    // The current position again, with change: nothing at all.
    view.ApplyDelayPosition(2, TRUE);
    // Without change: the position stays, shown again.
    Radio(view, 2)->SetCheck(0);
    // With the Chinese flag on, ApplyDelayPosition(0, FALSE) keeps the stored position at 2,
    // checks radio 2 again and shows its Chinese name; without change the position argument is not
    // applied.
    g_bChineseUI = 1;
    view.ApplyDelayPosition(0, FALSE);
    EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], 2);
    EXPECT_EQ(Radio(view, 2)->GetCheck(), 1);
    EXPECT_EQ(view.GetDlgItem(2072)->GetWindowText(), "前右");
    // With change to another: sent.
    view.ApplyDelayPosition(3, TRUE);
    EXPECT_EQ(Radio(view, 3)->GetCheck(), 1);
    EXPECT_EQ(Radio(view, 2)->GetCheck(), 0);
    // The repeat of position 2 with change added no write, so the change to 3 brings the total
    // from 1 to 2.
    ASSERT_TRUE(Run([&] { return SetupWrites() == 2; }));
    ASSERT_TRUE(RunFor(500)); // the worker polls on: a second write would be out by now
    EXPECT_EQ(SetupWrites(), 2);

    // The first position, and none past the last.
    view.SelectDelayPosition(0);
    EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], 0);
    EXPECT_EQ(Radio(view, 0)->GetCheck(), 1);
    EXPECT_EQ(Radio(view, 3)->GetCheck(), 0);
    ASSERT_TRUE(Run([&] { return SetupWrites() == 3; }));
    // Position 4 is past the last of the four radios, so the byte stays 0 and no fourth write
    // follows within the next 500 ms.
    view.SelectDelayPosition(4);
    EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], 0);
    ASSERT_TRUE(RunFor(500));
    EXPECT_EQ(SetupWrites(), 3);

    // A setup reply unchecks the four radios.
    view.SendMessage(WM_LINK_SETUP_READ, 0, 0);
    // After WM_LINK_SETUP_READ all four radios must be unchecked, including radio 0, which the
    // last selection checked.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Radio(view, n)->GetCheck(), 0) << n;
}

// Each row sets the unit and language flags, blanks the six labels 8960 to 8965 and then brings in
// position 1, so the labels show only what that path wrote.
TEST_F(ViewPositionsTest, APositionShowsItsSixDelaysInTheCurrentUnit)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    // Position 1's delays: 0, 48 (1 ms), 96, 144, 192, 240 steps.
    for (std::size_t i = 0; i < image::kDelaysPerPosition; ++i)
        bytes::PutU16(&g_DelayPositions[(image::kDelaysPerPosition + i) * 2], static_cast<std::uint16_t>(48 * i));
    // A mode file of position 1, loaded while position 0 (all delays 0) is current.
    const std::string modeFile = m_dir.filePath(QStringLiteral("seat1.klac")).toStdString();
    // The file is saved while position 1 is current, so loading it later must make position 1
    // current again, as the second row asserts.
    g_DelayPositions[image::kCurrentPositionByte] = 1;
    ASSERT_EQ(view.GetDocument()->SaveFile(DocFileKind::Mode, modeFile), DocFileResult::Ok);
    // In milliseconds, 48 × i steps reads i.000, so 240 steps gives 5.000MS; in centimetres each
    // millisecond reads 34.60, so 240 steps gives 5 × 34.60 = 173.00CM.
    const struct {
        const char* name;
        int unit;
        int chinese;
        std::function<void()> choose;
        std::vector<std::string> labels;
    } rows[] = {
        { "chosen, ms", 0, 0, [&] { view.SelectDelayPosition(1); },
            { "0.000MS", "1.000MS", "2.000MS", "3.000MS", "4.000MS", "5.000MS" } },
        { "after a mode file, cm", 1, 0,
            [&] {
                // Position 0 is made current again before the load, so the assertion after it
                // shows that the file set position 1.
                g_DelayPositions[image::kCurrentPositionByte] = 0;
                m_services.AnswerFileDialog(modeFile);
                view.SendMessage(WM_COMMAND, 2070); // the mode-file load
                ASSERT_EQ(g_DelayPositions[image::kCurrentPositionByte], 1);
            },
            { "0.00CM", "34.60CM", "69.20CM", "103.80CM", "138.40CM", "173.00CM" } },
        { "chosen again, ms in Chinese", 0, 1, [&] { view.SelectDelayPosition(1); },
            { "0.000毫秒", "1.000毫秒", "2.000毫秒", "3.000毫秒", "4.000毫秒", "5.000毫秒" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Per the expected labels, g_nDelayUnit 0 shows milliseconds and 1 shows centimetres.
        g_nDelayUnit = row.unit;
        g_bChineseUI = row.chinese;
        for (int i = 0; i < 6; ++i)
            view.GetDlgItem(8960 + i)->SetWindowText("");
        row.choose();
        std::vector<std::string> labels;
        for (int i = 0; i < 6; ++i)
            labels.push_back(view.GetDlgItem(8960 + i)->GetWindowText());
        EXPECT_EQ(labels, row.labels);
    }
    // The unit is a global that outlives the test, so it is put back to milliseconds.
    g_nDelayUnit = 0;
}

// Command 1413 must clear control 1002, put g_strCaptionModel into control 2284, set progress bar
// 1414 to 0 and pick the connect images for both flags false.
TEST_F(ViewPositionsTest, AClosedLinkResetsTheControlsThatShowIt)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    view.GetDlgItem(1002)->SetWindowText("Preset 1");
    view.GetDlgItem(2284)->SetWindowText("connected");
    view.SetTransferBarPos(7);
    view.SendMessage(WM_COMMAND, 1413);
    EXPECT_EQ(view.GetDlgItem(1002)->GetWindowText(), "");
    EXPECT_EQ(view.GetDlgItem(2284)->GetWindowText(), g_strCaptionModel);
    auto* bar = dynamic_cast<CProgressCtrl*>(view.GetDlgItem(1414));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPos(), 0);
    // After the close the images must equal ConnectButtonImagesFor(false, false); with
    // g_bChineseUI at 1, SetConnectButtonImage(true) must give the (true, true) set.
    EXPECT_EQ(view.ConnectImages(), res::ConnectButtonImagesFor(false, false));
    g_bChineseUI = 1;
    view.SetConnectButtonImage(true);
    EXPECT_EQ(view.ConnectImages(), res::ConnectButtonImagesFor(true, true));
}

} // namespace
