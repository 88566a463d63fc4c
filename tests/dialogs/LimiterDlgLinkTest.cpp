// A grid edit travels to the processor emulator: the model's pending group
// is taken as the link takes it (SendNextDirty) and carried in HID reports
// through the in-process emulator device.

#include <gtest/gtest.h>

#include "protocol/DeviceFrame.h"
#include "protocol/LinkGlobals.h"
#include "tests/dialogs/LevelGridFixture.h"
#include "tests/support/EmulatorHidDevice.h"
#include "tests/support/FrameReader.h"
#include "tests/support/ProcessorEmulator.h"

namespace gridtest
{
namespace
{

using LevelGridLink = LevelGridFixture;

TEST_F(LevelGridLink, SynchronisedCellChangeReachesTheProcessorsOutput)
{
    ProcessorEmulator emu;
    EmulatorHidDevice device(emu);
    g_bLinkSynced = 1;
    Open();
    Slider(3, 5).SetValue(70);
    dlg->SendMessage(WM_SLIDER_MOVED, grid::SliderId(3, 5), 70);

    int writes = 0;
    for (int n = 0; n < 20; ++n) {
        const auto record = Data().SendNextDirty();
        ASSERT_TRUE(record);
        const auto bytes = record->GetBuffer();
        if (bytes[frame::kClass] == CMD_READ && bytes[frame::kBlock] == BLOCK_SYSTEM)
            break; // the status poll: nothing pending any more
        EXPECT_EQ(bytes[frame::kClass], CMD_WRITE);
        EXPECT_EQ(bytes[frame::kBlock], BLOCK_OUTPUT);
        EXPECT_EQ(bytes[frame::kChannel], 3);
        EXPECT_EQ(bytes[frame::kItem], image::out::kItemLevelsA);
        HidReport out;
        while (record->NextUsbChunk(out))
            ASSERT_TRUE(device.SetOutputReport(out));
        HidReport in {};
        ASSERT_TRUE(device.GetInputReport(in));
        FrameReader reader;
        const auto replies = reader.Feed(std::span(in).subspan(1));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_TRUE(replies[0].Good());
        EXPECT_EQ(replies[0].Class(), REPLY_ACK);
        ++writes;
    }
    ASSERT_GE(writes, 1);
    EXPECT_EQ(emu.Live().Output(3)[image::out::kLevelsA + 5], 70);
}

} // namespace
} // namespace gridtest
