// The in-process emulator as a HID device.

#include <gtest/gtest.h>

#include "protocol/FrameBuilders.h"
#include "tests/support/EmulatorHidDevice.h"
#include "tests/support/FrameReader.h"

TEST(EmulatorHidDeviceTest, AnswersThePollAndFailsWhileUnplugged)
{
    g_nLinkType = LINK_USB;
    ProcessorEmulator emulator;
    EmulatorHidDevice device(emulator);
    HidReport out {};
    // The poll frame fits in one USB chunk, which fills out.
    ASSERT_TRUE(BuildParamFrame(BLOCK_POLL, 0, 0)->NextUsbChunk(out));

    const auto poll = [&] {
        HidReport in;
        // Filling the buffer with 0xEE shows whether the device wrote to it. While unplugged it is
        // cleared to zeros.
        in.fill(0xEE);
        const bool sent = device.SetOutputReport(out);
        const bool read = device.GetInputReport(in);
        return std::make_tuple(sent, read, in);
    };
    auto [sent, read, in] = poll();
    EXPECT_TRUE(sent && read);
    // Byte 0 of the report is skipped before the frames are parsed.
    const auto frames = ReadFrames(std::span<const BYTE>(in).subspan(1));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Class(), REPLY_DATA);

    emulator.Unplug();
    std::tie(sent, read, in) = poll();
    EXPECT_FALSE(sent);
    EXPECT_FALSE(read);
    EXPECT_EQ(in, HidReport {});

    emulator.Replug();
    std::tie(sent, read, in) = poll();
    EXPECT_TRUE(sent && read);
    EXPECT_EQ(ReadFrames(std::span<const BYTE>(in).subspan(1)).size(), 1u);

    // A buffer shorter than a full report is refused but still zeroed, and sending only the first
    // 312 bytes of a report is refused as well.
    std::vector<BYTE> small(10, 0xEE);
    EXPECT_FALSE(device.GetInputReport(small));
    EXPECT_EQ(small, std::vector<BYTE>(10, 0));
    EXPECT_FALSE(device.SetOutputReport(std::span<const BYTE>(out).first(312)));
}
