// The surface's parameter files against the in-process emulator: names and
// extensions, the replace question, refused files, what reaches the
// processor after a load, and the all-presets file written when its
// read-back ends.

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ViewLinkFixture.h"
#include "model/VelmarDoc.h"
#include "platform/core/ByteOrder.h"
#include "platform/ui/CommonDialogs.h"

namespace
{

// Fixture for the preset and bank file commands, with a temporary directory for the files each
// test writes.
class ViewPresetFiles : public ViewLinkFixture
{
protected:
    // The name is appended exactly as given, so each caller decides whether it carries an
    // extension.
    std::string Path(const std::string& name) const { return (m_files.path() + "/").toStdString() + name; }
    static std::vector<char> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file into bytes; a file that cannot be opened gives an empty vector.
        return { std::istreambuf_iterator<char>(in), {} };
    }
    static void WriteBytes(const std::string& path, const std::vector<char>& bytes)
    {
        // The temporary ofstream is flushed and closed at the end of the statement, so the bytes
        // are on disk before the next line reads them.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The view without a processor, its start done.
    CVelmarView& Offline()
    {
        // The processor is marked absent before Start, so the view runs with no link; the 50 ms
        // run lets its start-up steps finish.
        Processor().present = false;
        CVelmarView& view = Start();
        ::RunUntil([] { return false; }, 50);
        return view;
    }
    // What the processor received, status polls left out.
    std::vector<ParsedFrame> Frames() const
    {
        // Leaving out the polls keeps the counts independent of how long a test runs.
        std::vector<ParsedFrame> frames;
        for (const ParsedFrame& f : Received())
            if (!(f.Class() == CMD_READ && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_STATUS))
                frames.push_back(f);
        return frames;
    }
    static int Gain(CVelmarView& view, int output) { return view.m_pData->GetOutput(output)->GetDeviceGain(); }
    static std::string Caption(CVelmarView& view) { return view.m_editName.GetWindowText(); }
    // A preset file and a bank file of the current model with output 2 at gain 33, store 4 named "Bank4".
    void MakeFiles(CVelmarView& view)
    {
        // The current gain and store 4's 16-byte name are saved first and restored after both
        // files are written, so only the files hold gain 33 and "Bank4".
        const int gain = Gain(view, 2);
        const auto name = g_PresetImages[3].Header();
        std::array<BYTE, 16> savedName {};
        std::copy_n(name.begin(), 16, savedName.begin());
        view.m_pData->GetOutput(2)->SetGain(33);
        std::fill_n(g_PresetImages[3].Header().begin(), 16, BYTE { 0 });
        std::copy_n("Bank4", 5, g_PresetImages[3].Header().begin());
        ASSERT_EQ(view.GetVelmarDoc().SaveFile(DocFileKind::Preset, Path("good.dsps")), DocFileResult::Ok);
        ASSERT_EQ(view.GetVelmarDoc().SaveFile(DocFileKind::Bank, Path("good.sxba")), DocFileResult::Ok);
        view.m_pData->GetOutput(2)->SetGain(static_cast<short>(gain));
        std::copy(savedName.begin(), savedName.end(), g_PresetImages[3].Header().begin());
        // UpdateAllControls shows the restored model again, so a later load that shows 33 proves
        // the file was read.
        view.UpdateAllControls();
    }

    QTemporaryDir m_files;
};

// A round trip without a link: save with gain 33, set 10, load the file, then save under another
// name; both files must be identical and have the preset file size.
TEST_F(ViewPresetFiles, APresetFileSavedAndLoadedBackIsByteIdentical)
{
    CVelmarView& view = Offline();
    view.m_pData->GetOutput(2)->SetGain(33);
    // "show" has no extension, so the save writes show.dsps and the caption is the name without
    // it.
    m_services.AnswerFileDialog(Path("show"));
    EXPECT_EQ(view.CallSavePresetFile(), 1);
    ASSERT_TRUE(std::filesystem::exists(Path("show.dsps")));
    EXPECT_EQ(Caption(view), "show");
    view.m_pData->GetOutput(2)->SetGain(10);
    m_services.AnswerFileDialog(Path("show.dsps"));
    EXPECT_EQ(view.CallLoadPresetFile(), 1);
    EXPECT_EQ(Gain(view, 2), 33);
    EXPECT_EQ(view.m_spinLevel[2].GetPos(), 33) << "the surface shows the file";
    m_services.AnswerFileDialog(Path("again"));
    EXPECT_EQ(view.CallSavePresetFile(), 1);
    EXPECT_EQ(Bytes(Path("again.dsps")), Bytes(Path("show.dsps")));
    EXPECT_EQ(Bytes(Path("show.dsps")).size(), docfile::kPresetSize);
    // Without a processor the load sends nothing and reports the missing link.
    EXPECT_EQ(shown, Trace { "unable to connect" });
    // Nothing reaches the emulator, because no link was ever made.
    EXPECT_TRUE(Received().empty());
}

// The kind's extension is added only when the name does not already end with it, in any letter
// case, and the caption is the name without that one extension: "show.dsps.bak" becomes
// "show.dsps.bak.dsps", while "LOUD.Dsps" stays.
TEST_F(ViewPresetFiles, NamesGetTheirExtensionOnlyWhenThePathLacksIt)
{
    CVelmarView& view = Offline();
    enum class Command { SavePreset, AskAllPresets };
    struct Row {
        Command command;
        const char* chosen;
        const char* written;
        const char* title;
    };
    const Row rows[] = {
        { Command::SavePreset, "show", "show.dsps", "show" },
        { Command::SavePreset, "show.dsps.bak", "show.dsps.bak.dsps", "show.dsps.bak" },
        { Command::SavePreset, "my.show.dsps", "my.show.dsps", "my.show" },
        { Command::SavePreset, "LOUD.Dsps", "LOUD.Dsps", "LOUD" },
        { Command::AskAllPresets, "bank", "bank.sxba", "bank" },
        { Command::AskAllPresets, "bank.SXBA", "bank.SXBA", "bank" },
        { Command::AskAllPresets, "bank.txt", "bank.txt.sxba", "bank.txt" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chosen);
        m_services.AnswerFileDialog(Path(row.chosen));
        if (row.command == Command::SavePreset) {
            ASSERT_EQ(view.CallSavePresetFile(), 1);
            EXPECT_TRUE(std::filesystem::exists(Path(row.written))) << "a new name is accepted";
            EXPECT_EQ(Caption(view), row.title);
        } else {
            ASSERT_EQ(view.CallAskAllPresetsPath(), 1);
            // For the all-presets command only the path and title are stored; the file itself is
            // written later, when its read-back ends.
            EXPECT_EQ(g_strPresetFilePath, Path(row.written));
            EXPECT_EQ(g_strPresetFileTitle, row.title);
            EXPECT_FALSE(std::filesystem::exists(Path(row.written))) << "nothing is written yet";
        }
        // The last dialog request must be a save dialog that asks neither about replacing nor
        // about existence; only the all-presets command sets the default extension "sxba".
        const auto& request = m_services.FileDialogs().back();
        EXPECT_FALSE(request.open);
        EXPECT_EQ(request.flags & (OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST), 0u) << "the file dialog asks nothing";
        EXPECT_EQ(request.defaultExt, row.command == Command::AskAllPresets ? "sxba" : "");
    }
    // No message box appeared, since none of the names existed before.
    EXPECT_TRUE(m_services.Boxes().empty());
    // Cancel: nothing changes.
    m_services.AnswerFileDialog(std::nullopt);
    EXPECT_EQ(view.CallAskAllPresetsPath(), 0);
    EXPECT_EQ(g_strPresetFilePath, Path("bank.txt.sxba"));
    m_services.AnswerFileDialog(std::nullopt);
    EXPECT_EQ(view.CallSavePresetFile(), 0);
}

// The replace question is about the path after the extension is added: choosing "show" while
// show.dsps exists asks, with the full path in the text, and IDCANCEL keeps the old bytes.
TEST_F(ViewPresetFiles, ReplacingTheFileActuallyWrittenIsAskedFirst)
{
    CVelmarView& view = Offline();
    WriteBytes(Path("show.dsps"), { 'o', 'l', 'd' });
    m_services.AnswerFileDialog(Path("show"));
    m_services.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(view.CallSavePresetFile(), 0);
    EXPECT_EQ(Bytes(Path("show.dsps")), (std::vector<char> { 'o', 'l', 'd' }));
    ASSERT_EQ(m_services.Boxes().size(), 1u);
    EXPECT_NE(m_services.Boxes()[0].text.find(Path("show.dsps")), std::string::npos);
    m_services.AnswerFileDialog(Path("show"));
    m_services.AnswerMessageBox(IDOK);
    EXPECT_EQ(view.CallSavePresetFile(), 1);
    EXPECT_EQ(Bytes(Path("show.dsps")).size(), docfile::kPresetSize);
    // The all-presets name asks the same, before anything is read.
    WriteBytes(Path("bank.sxba"), { 'o', 'l', 'd' });
    m_services.AnswerFileDialog(Path("bank"));
    m_services.AnswerMessageBox(IDCANCEL);
    // The path is cleared, so its staying empty shows that a declined replace stores nothing.
    g_strPresetFilePath.clear();
    EXPECT_EQ(view.CallAskAllPresetsPath(), 0);
    EXPECT_TRUE(g_strPresetFilePath.empty());
}

// Six broken files (a changed header byte, one byte short and one byte extra, for each kind) must
// each show their message, return 0, and leave the model, the live image, store 4, the caption and
// the transfer state unchanged.
TEST_F(ViewPresetFiles, RefusedFilesShowTheirMessageAndChangeNothing)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    MakeFiles(view);
    // The writes of the files' making go out first.
    ASSERT_TRUE(RunFor(1000));
    ASSERT_TRUE(Run([&] { return QueueSize() == 0; }));
    const auto preset = Bytes(Path("good.dsps"));
    const auto bank = Bytes(Path("good.sxba"));
    auto wrongHeader = preset;
    // XOR with 0x20 flips one bit of the fourth byte, the header change that both loaders must
    // reject.
    wrongHeader[3] ^= 0x20;
    auto wrongBankHeader = bank;
    wrongBankHeader[3] ^= 0x20;
    struct Row {
        const char* name;
        bool bank;
        std::vector<char> bytes;
        const char* message;
    };
    const Row rows[] = {
        { "preset, wrong header", false, wrongHeader, "error for file!" },
        { "preset, truncated", false, { preset.begin(), preset.end() - 1 }, "error for file!" },
        { "preset, one byte too many", false,
            [&] {
                auto b = preset;
                b.push_back(0);
                return b;
            }(),
            "error for file!" },
        { "bank, wrong header", true, wrongBankHeader, "Read all MusicFile Error" },
        { "bank, truncated", true, { bank.begin(), bank.end() - 1 }, "Read all MusicFile Error" },
        { "bank, one byte too many", true,
            [&] {
                auto b = bank;
                b.push_back(0);
                return b;
            }(),
            "Read all MusicFile Error" },
    };
    view.ShowFileCaption("before");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(Path("bad"), row.bytes);
        // The live image and store 4 are captured before each load and compared after it.
        const auto live = g_DeviceImage.bytes;
        const auto store4 = g_PresetImages[3].bytes;
        emulator.ClearReceived();
        const std::size_t boxes = m_services.Boxes().size();
        m_services.AnswerFileDialog(Path("bad"));
        EXPECT_EQ(row.bank ? view.CallLoadAllPresetsFile() : view.CallLoadPresetFile(), 0);
        ASSERT_EQ(m_services.Boxes().size(), boxes + 1);
        EXPECT_EQ(m_services.Boxes().back().text, row.message);
        EXPECT_NE(Gain(view, 2), 33);
        EXPECT_EQ(g_DeviceImage.bytes, live);
        EXPECT_EQ(g_PresetImages[3].bytes, store4);
        EXPECT_EQ(Caption(view), "before");
        EXPECT_EQ(g_bBatchBusy.load(), 0) << "no transfer";
    }
    // The driver is started and run for a second, so any frame a refused load had queued would
    // arrive; none may.
    driver.Start();
    ASSERT_TRUE(RunFor(1000));
    EXPECT_TRUE(Frames().empty());
}

// Each row restarts the fixture, syncs, makes the files and loads one of them; all the frames sent
// must be writes, and output 2's gain of 33 must be live on the emulator.
TEST_F(ViewPresetFiles, LoadsWhileConnectedSendTheirBatches)
{
    struct Row {
        const char* name;
        bool bank;
        std::size_t frames;
    };
    const Row rows[] = {
        { "preset file: DownloadPreset's 32 items", false, 32 },
        { "bank file: DownloadAll's 104 items", true, 104 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        CVelmarView& view = Start();
        ASSERT_TRUE(RunToSynced());
        MakeFiles(view);
        emulator.ClearReceived();
        m_services.AnswerFileDialog(Path(row.bank ? "good.sxba" : "good.dsps"));
        EXPECT_EQ(row.bank ? view.CallLoadAllPresetsFile() : view.CallLoadPresetFile(), 1);
        EXPECT_EQ(Gain(view, 2), 33);
        EXPECT_EQ(Caption(view), "good");
        ASSERT_TRUE(Run([&] { return g_bBatchBusy.load() == 0 && Frames().size() >= row.frames; }));
        const auto frames = Frames();
        EXPECT_EQ(frames.size(), row.frames);
        for (const ParsedFrame& f : frames)
            EXPECT_EQ(f.Class(), CMD_WRITE);
        EXPECT_EQ(bytes::GetU16(&emulator.Live().Output(2)[image::out::kGain]), 33) << "the file's settings are live";
        // Only the bank file carries the stores, so only its load renames the emulator's preset 4,
        // checked by the first letter of "Bank4".
        if (row.bank) {
            EXPECT_EQ(emulator.Preset(4).Header()[0], 'B');
        }
        EXPECT_TRUE(shown.empty());
    }
}

// Loads without a link change the model and send nothing; the bank load shows no message, while
// the preset load reports the missing link once.
TEST_F(ViewPresetFiles, LoadsWithoutAProcessorUpdateTheModelAndSendNothing)
{
    CVelmarView& view = Offline();
    MakeFiles(view);
    auto bank = Bytes(Path("good.sxba"));
    // The current-position byte in the bank file's delay area is set to 7; the load limits it to
    // 3, the last of the four positions.
    bank[docfile::kBankDelayOffset + image::kCurrentPositionByte] = 7;
    WriteBytes(Path("position7.sxba"), bank);
    m_services.AnswerFileDialog(Path("position7.sxba"));
    EXPECT_EQ(view.CallLoadAllPresetsFile(), 1);
    EXPECT_EQ(Gain(view, 2), 33);
    EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], 3) << "limited as the file loaded";
    EXPECT_EQ(g_PresetImages[3].Header()[0], 'B');
    EXPECT_TRUE(shown.empty()) << "a bank load without a link reports nothing";
    EXPECT_EQ(Caption(view), "position7");
    view.m_pData->GetOutput(2)->SetGain(12);
    m_services.AnswerFileDialog(Path("good.dsps"));
    EXPECT_EQ(view.CallLoadPresetFile(), 1);
    EXPECT_EQ(Gain(view, 2), 33);
    // Only the preset load reports the missing link, so exactly one box is found, with the text
    // "unable to connect".
    EXPECT_EQ(shown, Trace { "unable to connect" });
    EXPECT_TRUE(Received().empty());
    ASSERT_EQ(m_services.Boxes().size(), 1u) << "no file message";
    EXPECT_EQ(m_services.Boxes()[0].text, "unable to connect");
}

// The command asks for the path first and then reads every store; the file appears only once that
// read-back ends, after 66 frames besides the polls.
TEST_F(ViewPresetFiles, TheAllPresetsFileIsWrittenWhenItsReadBackEnds)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    PresetImage two = emulator.Preset(2);
    bytes::PutU16(&two.Output(5)[image::out::kGain], 21);
    emulator.SetPreset(2, two);
    // Cancelled: nothing is read.
    m_services.AnswerFileDialog(std::nullopt);
    EXPECT_EQ(view.ReadAllPresetsToFile(), 0);
    EXPECT_EQ(g_bBatchBusy.load(), 0);
    emulator.ClearReceived(); // reads queued by the cancel would come on top of the 66 below
    m_services.AnswerFileDialog(Path("bank"));
    EXPECT_EQ(view.ReadAllPresetsToFile(), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("bank.sxba")));
    ASSERT_TRUE(Run([&] { return g_bBatchBusy.load() == 0 && std::filesystem::exists(Path("bank.sxba")); }));
    EXPECT_EQ(Frames().size(), 66u);
    const auto file = Bytes(Path("bank.sxba"));
    ASSERT_EQ(file.size(), docfile::kBankSize);
    // The bank file holds the header, then the system block, then the preset images in turn, so
    // preset 2 starts one image size past the system block.
    const std::size_t store2 = docfile::kHeaderSize + image::kSystemBlockSize + image::kPresetImageSize;
    PresetImage written;
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(store2), image::kPresetImageSize, written.bytes.begin());
    EXPECT_EQ(bytes::GetU16(&written.Output(5)[image::out::kGain]), 21) << "preset 2 as the processor holds it";
    EXPECT_EQ(Caption(view), "bank");
    EXPECT_TRUE(m_services.Boxes().empty());
}

// Without a link the command reports the missing link at once and opens no file dialog.
TEST_F(ViewPresetFiles, ReadingAllPresetsWithoutALinkAsksNothing)
{
    CVelmarView& view = Offline();
    EXPECT_EQ(view.ReadAllPresetsToFile(), 0);
    EXPECT_EQ(shown, Trace { "unable to connect" });
    EXPECT_TRUE(m_services.FileDialogs().empty());
}

} // namespace
