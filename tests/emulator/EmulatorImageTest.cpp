// The emulator program's starting image: a bank file sets the system block,
// presets 1 to 6 and the live image; anything else is refused whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "protocol/DeviceFrame.h"
#include "tests/support/FrameReader.h"
#include "tests/support/ProcessorEmulator.h"
#include "tests/support/ReplyFrame.h"
#include "tools/emulator/EmulatorImage.h"

namespace
{

class EmulatorImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name gives each test process its own file, and TearDown removes it
        // after every test.
        path = std::filesystem::temp_directory_path() / ("sabreli-emulator-image-" + std::to_string(::getpid()));
        // Every byte tells where it lies: header, then the offset's low byte.
        bank.assign(emuimage::kFileSize, 0);
        // Each byte from kHeaderSize on is (i * 7 + i / 251) cut to its low byte. For example, i =
        // 300 gives 2100 + 1 = 2101, which stores 53. Neighbouring regions therefore hold
        // different bytes, so a block taken from the wrong offset would not compare equal.
        for (std::size_t i = emuimage::kHeaderSize; i < bank.size(); ++i)
            bank[i] = static_cast<BYTE>(i * 7 + i / 251);
        const std::string header = "SABRELI-PRO-1.0";
        // The header is length-prefixed: byte 0 holds 15, the text's size, and bytes 1 to 15 hold
        // the text.
        bank[0] = static_cast<BYTE>(header.size());
        std::copy(header.begin(), header.end(), bank.begin() + 1);
    }
    void TearDown() override { std::filesystem::remove(path); }
    void Write(const std::vector<BYTE>& bytes) const
    {
        // The stream opens with truncation, so each Write replaces the whole file. The refusal
        // test relies on this when it writes a shorter file after a longer one.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // There is no bounds check here; callers must keep offset + size within bank.
    std::vector<BYTE> At(std::size_t offset, std::size_t size) const
    {
        return { bank.begin() + static_cast<std::ptrdiff_t>(offset),
            bank.begin() + static_cast<std::ptrdiff_t>(offset + size) };
    }

    std::filesystem::path path;
    std::vector<BYTE> bank;
    ProcessorEmulator emu;
};

TEST_F(EmulatorImageTest, ABankFileSetsTheSystemBlockTheSixPresetsAndTheLiveImage)
{
    Write(bank);
    std::string error;
    ASSERT_TRUE(LoadEmulatorImage(path.string(), emu, error)) << error;
    const auto system = emu.SystemBlock();
    EXPECT_EQ(std::vector<BYTE>(system.begin(), system.end()), At(emuimage::kSystemOffset, system.size()));
    for (int n = 1; n <= ProcessorEmulator::kPresetCount; ++n) {
        // Preset n sits at kPresetsOffset + (n - 1) * kPresetImageSize. For example, preset 3
        // starts two preset images past kPresetsOffset.
        const auto p = emu.Preset(n).bytes;
        EXPECT_EQ(std::vector<BYTE>(p.begin(), p.end()),
            At(emuimage::kPresetsOffset + static_cast<std::size_t>(n - 1) * image::kPresetImageSize, p.size()))
            << n;
    }
    const auto live = emu.Live().bytes;
    EXPECT_EQ(std::vector<BYTE>(live.begin(), live.end()), At(emuimage::kLiveOffset, live.size()));

    // Whole output reads of the live image carry the image's block.
    emu.SetWholeOutputReads(true);
    // This reads output 2 of the live image (source 0). Its payload is larger under whole-output
    // reads, so ReadFrames is given kMaxReplyPayload as the limit.
    std::vector<BYTE> read = MakeFrame({ CMD_READ, 1, 0, BLOCK_OUTPUT, 2, ITEM_TO_STORE, 0 }, std::vector<BYTE>(8, 0));
    emu.FeedHostBytes(read);
    const auto replies = ReadFrames(emu.TakeReplyBytes(), kMaxReplyPayload);
    ASSERT_EQ(replies.size(), 1u);
    PresetImage liveImage = emu.Live(); // a copy: the block below looks into it
    const auto block = liveImage.Output(2);
    EXPECT_EQ(replies[0].payload, std::vector<BYTE>(block.begin(), block.end()));
}

TEST_F(EmulatorImageTest, AFileOfAnotherSizeOrHeaderIsRefusedWithTheEmulatorUnchanged)
{
    // The live image is taken before any load. Each refused file must leave it equal, which shows
    // that nothing is copied in part.
    const auto before = emu.Live().bytes;
    std::vector<BYTE> shorter(bank.begin(), bank.end() - 1);
    std::vector<BYTE> longer(bank);
    longer.push_back(0);
    std::vector<BYTE> header(bank);
    // Flipping bit 0x20 of one header text byte keeps the size right, so only the header check can
    // refuse this file.
    header[3] ^= 0x20;
    for (const auto* bytes : { &shorter, &longer, &header }) {
        Write(*bytes);
        std::string error;
        EXPECT_FALSE(LoadEmulatorImage(path.string(), emu, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(emu.Live().bytes, before);
    }
    std::string error;
    // A path with no file behind it also fails; the error text is not checked here.
    EXPECT_FALSE(LoadEmulatorImage((path.string() + ".missing"), emu, error));
}

} // namespace
