/*
 * Checks that the test-side frame reader and reply builder agree on one fixed hand-written frame.
 * Reading it must give one good frame, rebuilding that frame must give back the same hex text, and
 * flipping a single bit must be caught by the checksum.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/FrameReader.h"
#include "tests/support/Hex.h"
#include "tests/support/ReplyFrame.h"

namespace
{

// The test side reads and builds frames with its own layout and checksum;
// a hand-written frame pins both down.
TEST(WireFrame, ReaderAndBuilderAgreeWithAHandWrittenFrame)
{
    const char* hex = "A2 A2 A2 A3 B4 01 00 04 88 00 00 00 08 00 00 00 00 00 00 00 00 00 31 AA";
    const std::vector<BYTE> bytes = testhex::Bytes(hex);

    const auto frames = ReadFrames(bytes);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].Good());
    EXPECT_EQ(frames[0].header.block, 0x04);
    EXPECT_EQ(frames[0].header.channel, 0x88);
    EXPECT_EQ(frames[0].payload.size(), 8u);

    const auto built = MakeReplyFrame(frames[0].header, frames[0].payload);
    EXPECT_EQ(testhex::Text(built), hex);

    // Each flipped offset must still parse as exactly one frame with checksumOk false, so a
    // one-bit change is caught without breaking the framing; the streamed offset tells which case
    // failed.
    for (const std::size_t at : { std::size_t { 4 }, std::size_t { 14 }, bytes.size() - 2 }) {
        std::vector<BYTE> bad = bytes;
        bad[at] ^= 0x01;
        const auto read = ReadFrames(bad);
        ASSERT_EQ(read.size(), 1u) << at;
        EXPECT_FALSE(read[0].checksumOk) << at;
    }
}

} // namespace
