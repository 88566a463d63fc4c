// Mode files from the surface: the names they are saved under, the
// questions asked, a save and load round trip, refused files, and the setup
// item a load sends to a connected processor.

#include <QFile>
#include <filesystem>
#include <fstream>

#include "SurfaceFixture.h"
#include "ViewLinkFixture.h"
#include "image/DeviceImage.h"
#include "model/VelmarDoc.h"
#include "platform/core/ByteOrder.h"
#include "platform/ui/CommonDialogs.h"

namespace
{

std::vector<char> ReadAll(const std::string& path)
{
    // Reads a whole file as bytes; a file that cannot be opened gives an empty vector, because the
    // stream iterators end at once.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteAll(const std::string& path, const std::vector<char>& bytes)
{
    // Truncating on open means a shorter image, such as the truncated row below, really ends
    // shorter on disk rather than keeping the old tail.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Position p's delays: base + k for delay k.
void FillPosition(int p, int base)
{
    // Each position holds six two-byte delays, so delay k of position p starts at byte (p * 6 + k)
    // * 2. For example, delay 3 of position 2 starts at byte 30.
    for (int k = 0; k < 6; ++k)
        bytes::PutU16(&g_DelayPositions[(p * 6 + k) * 2], static_cast<std::uint16_t>(base + k));
}

class ViewModeFilesTest : public SurfaceFixture
{
protected:
    // Restores the default data, so the delay positions a test filled do not carry into the next
    // test.
    void TearDown() override
    {
        InitDefaultData();
        SurfaceFixture::TearDown();
    }
    std::string PathOf(const std::string& name) const
    {
        // Every name resolves inside the fixture's own directory, so saves and loads never touch
        // other files.
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // Saves the current position under the name the file dialog answers.
    void SaveAs(const std::string& name)
    {
        // The dialog's answer is queued before the command is sent, because the command asks for
        // the file while SendMessage runs.
        m_services.AnswerFileDialog(PathOf(name));
        view->SendMessage(WM_COMMAND, MAKEWPARAM(2071, BN_CLICKED), 0);
    }
    void Load(const std::string& name)
    {
        m_services.AnswerFileDialog(PathOf(name));
        view->SendMessage(WM_COMMAND, MAKEWPARAM(2070, BN_CLICKED), 0);
    }
};

TEST_F(ViewModeFilesTest, ASavedPositionLoadsBackWithItsDelays)
{
    g_DelayPositions[image::kCurrentPositionByte] = 2;
    FillPosition(2, 48);
    SaveAs("show");
    ASSERT_TRUE(std::filesystem::exists(PathOf("show.klac")));
    // The copy holds the whole table, current-position byte included, so the comparison after the
    // load checks both the position and its delays.
    const auto saved = g_DelayPositions;

    // Both the position and its delays are scrambled, so only a working load can bring back the
    // saved values.
    g_DelayPositions[image::kCurrentPositionByte] = 0;
    FillPosition(2, 300);
    Load("show.klac");
    EXPECT_EQ(g_DelayPositions, saved);
    EXPECT_EQ(view->m_lblPositionDelay[0].GetWindowText(), "1.000MS") << "the loaded position is shown";
    EXPECT_TRUE(m_services.Boxes().empty());

    // The dialogs: the save takes new names and asks nothing itself; the open takes existing files.
    ASSERT_EQ(m_services.FileDialogs().size(), 2u);
    const FileDialogRequest& save = m_services.FileDialogs()[0];
    EXPECT_FALSE(save.open);
    // The save dialog sets neither flag, so replacing an existing file is asked by the view
    // itself, as the next test shows.
    EXPECT_EQ(save.flags & (OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT), 0u);
    EXPECT_NE(m_services.FileDialogs()[1].flags & OFN_FILEMUSTEXIST, 0u);

    // The delay manager's load button takes the same road.
    g_DelayPositions[image::kCurrentPositionByte] = 0;
    FillPosition(2, 300);
    m_services.AnswerFileDialog(PathOf("show.klac"));
    // The delay manager's entry reads the same queued dialog answer and must restore the same
    // table.
    view->CallLoadModeFile();
    EXPECT_EQ(g_DelayPositions, saved);
}

TEST_F(ViewModeFilesTest, TheExtensionIsAddedUnlessTheNameHoldsIt)
{
    // Only a trailing ".klac", in any case, counts as the extension. So "x.KLAC" is kept as it is,
    // while "a.klac.bak" gets a second extension.
    const struct {
        const char* chosen;
        const char* written;
    } rows[] = {
        { "show", "show.klac" },
        { "x.KLAC", "x.KLAC" },
        { "twice.klac", "twice.klac" },
        { "a.klac.bak", "a.klac.bak.klac" },
    };
    for (const auto& row : rows) {
        SaveAs(row.chosen);
        EXPECT_TRUE(std::filesystem::exists(PathOf(row.written))) << row.chosen;
        // Every saved file is 29 bytes, whatever name it was saved under.
        EXPECT_EQ(ReadAll(PathOf(row.written)).size(), 29u) << row.chosen;
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("x.KLAC.klac")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("twice.klac.klac")));
    EXPECT_TRUE(m_services.Boxes().empty());
}

TEST_F(ViewModeFilesTest, ReplacingTheWrittenFileAsksFirst)
{
    FillPosition(0, 10);
    g_DelayPositions[image::kCurrentPositionByte] = 0;
    SaveAs("room");
    const auto first = ReadAll(PathOf("room.klac"));
    FillPosition(0, 20);

    m_services.AnswerMessageBox(IDCANCEL);
    // "room" itself does not exist, so the question can only come from the file actually written.
    // Answering Cancel leaves the first contents in place.
    SaveAs("room"); // the name chosen does not exist; the file written does
    ASSERT_EQ(m_services.Boxes().size(), 1u);
    EXPECT_NE(m_services.Boxes()[0].text.find(PathOf("room.klac")), std::string::npos);
    EXPECT_EQ(ReadAll(PathOf("room.klac")), first);

    // With OK, a second box is shown and the file is rewritten with the base-20 delays.
    m_services.AnswerMessageBox(IDOK);
    SaveAs("room.klac");
    EXPECT_EQ(m_services.Boxes().size(), 2u);
    EXPECT_NE(ReadAll(PathOf("room.klac")), first);
}

TEST_F(ViewModeFilesTest, ARefusedFileShowsTheMessageAndChangesNothing)
{
    g_DelayPositions[image::kCurrentPositionByte] = 1;
    FillPosition(1, 100);
    SaveAs("good");
    const std::vector<char> good = ReadAll(PathOf("good.klac"));
    ASSERT_EQ(good.size(), 29u);
    FillPosition(1, 7);
    const auto before = g_DelayPositions;

    // These are three variants of a good file: one byte short, one byte long, and byte 16 set to
    // 5. The rows show the load refusing each one.
    std::vector<char> truncated(good.begin(), good.end() - 1);
    std::vector<char> oversized = good;
    oversized.push_back(0);
    std::vector<char> index5 = good;
    index5[16] = 5;
    const struct {
        const char* name;
        std::vector<char> bytes;
        int chinese;
        const char* message;
    } rows[] = {
        { "truncated.klac", truncated, 0, "Read Mode File  Error" },
        { "oversized.klac", oversized, 0, "Read Mode File  Error" },
        { "index5.klac", index5, 1, "读模式文件错误!" },
    };
    for (const auto& row : rows) {
        WriteAll(PathOf(row.name), row.bytes);
        g_bChineseMsg = row.chinese;
        const std::size_t boxes = m_services.Boxes().size();
        Load(row.name);
        ASSERT_EQ(m_services.Boxes().size(), boxes + 1) << row.name;
        EXPECT_EQ(m_services.Boxes().back().text, row.message) << row.name;
        // A refused load leaves the table exactly as it was, still holding the base-7 delays.
        EXPECT_EQ(g_DelayPositions, before) << row.name;
    }
    // The message-language flag is reset, so later tests see English boxes.
    g_bChineseMsg = 0;
}

class ViewModeFileLinkTest : public ViewLinkFixture
{
};

TEST_F(ViewModeFileLinkTest, AGoodLoadWhileConnectedSendsTheSetupItemOnce)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    const std::string path = m_dir.filePath(QStringLiteral("seat.klac")).toStdString();
    // The file is saved straight through the document, without the dialog, so only the load goes
    // through the view.
    ASSERT_EQ(view.GetDocument()->SaveFile(DocFileKind::Mode, path), DocFileResult::Ok);
    emulator.ClearReceived();
    auto setupWrites = [&] {
        int n = 0;
        for (const ParsedFrame& f : Received())
            n += f.Class() == CMD_WRITE && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_SETUP;
        return n;
    };
    m_services.AnswerFileDialog(path);
    view.LoadModeFile();
    ASSERT_TRUE(Run([&] { return setupWrites() == 1; }));
    // Waiting on while the worker keeps polling gives a repeated setup write time to appear before
    // the count is checked again.
    ASSERT_TRUE(RunFor(500)); // the worker polls on: a second write would be out by now
    EXPECT_EQ(setupWrites(), 1);
}

} // namespace
