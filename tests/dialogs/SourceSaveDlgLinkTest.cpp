// The preset store window against the processor emulator: a store reaches
// the processor's preset, the all-presets read-back fills the bank file, and
// preset names that arrive relabel the open window.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/dialogs/PresetDialogFixture.h"

namespace presettest
{
namespace
{

// Fixture with a visible emulated view and a progress window registered in g_pProgressDlg, so the
// tests can watch progress appear and vanish.
class SourceSaveLink : public PresetDialogFixture
{
protected:
    void SetUp() override
    {
        PresetDialogFixture::SetUp();
        ASSERT_TRUE(view.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        progress = std::make_unique<CDisplayDlg>(&view);
        g_pProgressDlg = progress.get();
        ASSERT_TRUE(progress->Create(CDisplayDlg::IDD, &view));
    }
    void TearDown() override
    {
        // The progress window is destroyed and unregistered before the view that parents it is
        // destroyed.
        progress.reset();
        g_pProgressDlg = nullptr;
        view.DestroyWindow();
        PresetDialogFixture::TearDown();
    }
    std::string Path(const std::string& name) const { return (m_dir.path() + "/").toStdString() + name; }

    EmulatedLinkView view;
    std::unique_ptr<CDisplayDlg> progress;

private:
    QTemporaryDir m_dir;
};

// Copies the first n bytes of the span; n must not exceed its size.
std::vector<BYTE> Slice(std::span<const BYTE> bytes, std::size_t n)
{
    return { bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n) };
}

TEST_F(SourceSaveLink, StoreWhileSynchronisedReachesTheProcessorsPreset)
{
    g_bLinkSynced = 1;
    view.doc.GetData().GetOutput(1)->SetGain(20);
    bool shown = false;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        AnswerNameEntry("Stage");
        ClickSlot(dlg, 3);
        // Visibility is captured right after the click, before pumping finishes the transfer and
        // hides the progress window.
        shown = progress->IsWindowVisible() != FALSE;
        EXPECT_TRUE(view.Pump());
        harness::DeliverPosted();
        EXPECT_EQ(SlotText(dlg, 3), "Stage");
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(progress->IsWindowVisible());
    EXPECT_EQ(view.presetCaptions, 1);
    EXPECT_EQ(StoreName(3), Field("Stage"));

    const auto frames = view.emulator.ReceivedFrames();
    // Twelve frames arrive in order: the name, the music block, then the ten output channels, all
    // addressed to preset 3.
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_EQ(frames[0].header.block, BLOCK_SYSTEM);
    EXPECT_EQ(frames[0].header.channel, SYS_PRESET_NAME);
    EXPECT_EQ(frames[0].header.source, 3);
    EXPECT_EQ(frames[1].header.block, BLOCK_MUSIC);
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(frames[2 + c].header.block, BLOCK_OUTPUT);
        EXPECT_EQ(frames[2 + c].header.channel, c);
        EXPECT_EQ(frames[2 + c].header.source, 3);
    }
    PresetImage processor = view.emulator.Preset(3);
    EXPECT_EQ(Slice(processor.Header(), 16), Field("Stage"));
    EXPECT_EQ(Slice(processor.Music(), image::kInputBlockSize), Slice(g_DeviceImage.Music(), image::kInputBlockSize));
    for (std::size_t c = 0; c < 10; ++c)
        EXPECT_EQ(Slice(processor.Output(c), frame::kMaxPayload), Slice(g_DeviceImage.Output(c), frame::kMaxPayload))
            << c;
    EXPECT_NE(
        Slice(processor.Output(1), frame::kMaxPayload), Slice(view.emulator.Preset(4).Output(1), frame::kMaxPayload))
        << "the edited gain travelled";
}

TEST_F(SourceSaveLink, AllPresetsFileHoldsTheProcessorsSixPresets)
{
    // Fills each preset from kMusicOffset on with a pattern that depends on the preset. Byte i of
    // preset 2, for example, becomes i*3+2 truncated to a byte.
    for (int p = 1; p <= 6; ++p) {
        PresetImage img = view.emulator.Preset(p);
        for (std::size_t i = image::kMusicOffset; i < img.bytes.size(); ++i)
            img.bytes[i] = static_cast<BYTE>(i * 3 + static_cast<std::size_t>(p));
        view.emulator.SetPreset(p, img);
    }
    Services().AnswerFileDialog(Path("bank"));
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        harness::Click(Item<CBitButton>(dlg, preset::kAllPresetsChoice), QPoint(2, 2));
        harness::Click(Item<CBitButton>(dlg, preset::kSaveFileButton), QPoint(4, 4));
        EXPECT_TRUE(progress->IsWindowVisible());
    });
    // The read-back runs past the window.
    EXPECT_EQ(view.engine.GetQueueSize(), 66);
    EXPECT_TRUE(view.Pump());
    harness::DeliverPosted();
    EXPECT_FALSE(progress->IsWindowVisible());
    EXPECT_EQ(view.bankWrites, 1);

    std::ifstream in(Path("bank.dspa"), std::ios::binary);
    const std::vector<BYTE> bank { std::istreambuf_iterator<char>(in), {} };
    // The file name typed as "bank" gets ".dspa" appended.
    ASSERT_EQ(bank.size(), docfile::kBankSize);
    for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE(p);
        const PresetImage processor = view.emulator.Preset(p);
        // Store p starts after the file header and the system block, one preset image per store.
        // Preset 3, for example, starts two image sizes past that point.
        const std::size_t store = docfile::kHeaderSize + image::kSystemBlockSize
            + static_cast<std::size_t>(p - 1) * image::kPresetImageSize;
        const auto filed = [&](std::size_t offset, std::size_t n) {
            return std::vector<BYTE>(bank.begin() + static_cast<std::ptrdiff_t>(store + offset),
                bank.begin() + static_cast<std::ptrdiff_t>(store + offset + n));
        };
        auto music = Slice(std::span(processor.bytes).subspan(image::kMusicOffset), image::kInputBlockSize);
        music[image::kMusicOnOffByte - image::kMusicOffset] = 1; // every image is filed with the music on
        EXPECT_EQ(filed(image::kMusicOffset, image::kInputBlockSize), music);
        for (std::size_t c = 0; c < 10; ++c) {
            const std::size_t offset = image::OutputOffset(c);
            EXPECT_EQ(filed(offset, frame::kMaxPayload),
                Slice(std::span(processor.bytes).subspan(offset), frame::kMaxPayload))
                << c;
        }
    }
}

TEST_F(SourceSaveLink, LinkFailureHalfwayWritesNoFile)
{
    Services().AnswerFileDialog(Path("bank"));
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        harness::Click(Item<CBitButton>(dlg, preset::kAllPresetsChoice), QPoint(2, 2));
        harness::Click(Item<CBitButton>(dlg, preset::kSaveFileButton), QPoint(4, 4));
    });
    // The read-back is allowed to run partway before the emulator stops replying, so it fails in
    // the middle.
    EXPECT_TRUE(view.Pump(30));
    view.emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    EXPECT_FALSE(view.Pump());
    harness::DeliverPosted();
    EXPECT_EQ(view.failures, 1);
    EXPECT_EQ(view.bankWrites, 0);
    EXPECT_FALSE(std::filesystem::exists(Path("bank.dspa")));
    // The chosen path stays recorded even though no file was written.
    EXPECT_EQ(g_strPresetFilePath, Path("bank.dspa"));
}

TEST_F(SourceSaveLink, NamesThatArriveRelabelTheOpenWindow)
{
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        EXPECT_EQ(SlotText(dlg, 2), "Source2");
        {
            // The six name requests are queued together under g_csLink and then pumped. The
            // emulator's answers then relabel each slot "PRESET" followed by its number.
            std::lock_guard lock(g_csLink);
            for (int n = 1; n <= 6; ++n)
                view.QueuePacket(BuildSystemRequestFrame(SYS_PRESET_NAME, n, 0));
        }
        EXPECT_TRUE(view.Pump());
        harness::DeliverPosted();
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(SlotText(dlg, n), "PRESET " + std::to_string(n));
    });
}

} // namespace
} // namespace presettest
