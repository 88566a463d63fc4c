// The preset recall window: its look, recall by slot and by menu, rename
// through the shared store road, the keys, and opening preset and bank files.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "dialogs/SourceLoadDlg.h"
#include "platform/gdi/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/dialogs/PresetDialogFixture.h"

namespace presettest
{
namespace
{
namespace recall = res::recall;

// Fixture for the recall window tests. It adds a temporary directory for files, and helpers that
// run the window modally, reach its slot buttons, choose from its slot menu and read or write raw
// file bytes.
class SourceLoadDlgTest : public PresetDialogFixture
{
protected:
    void TearDown() override
    {
        // Each test must leave g_pSourceLoadWnd cleared, so no recall window is still registered
        // after a test finishes.
        EXPECT_EQ(g_pSourceLoadWnd, nullptr);
        PresetDialogFixture::TearDown();
    }
    // Builds a fresh dialog attached to view, runs it modally with script executed inside the
    // modal run, and returns the dialog's end code.
    int RunLoad(RecordingMainView& view, const std::function<void(CSourceLoadDlg&)>& script)
    {
        CSourceLoadDlg dlg;
        dlg.SetView(&view);
        return harness::RunModal(dlg, [&] {
            script(dlg);
            // If the script neither closed the window nor set a result, the window is ended with
            // IDCANCEL so the modal run can return. A script that pressed Enter keeps its IDOK.
            if (dlg.GetSafeHwnd() != nullptr && dlg.GetResult() == 0)
                dlg.EndDialog(IDCANCEL);
        });
    }
    static CBitButton& LoadSlot(CWnd& dlg, int slot)
    {
        // Slots are numbered from 1, so slot 1 maps to recall::kFirstSlot and slot 6 maps to
        // kFirstSlot + 5.
        return Item<CBitButton>(dlg, recall::kFirstSlot + static_cast<UINT>(slot - 1));
    }
    void ChooseFromMenu(CWnd& dlg, int slot, UINT command)
    {
        // The popup answer is set before the right click, so the menu opened by that click returns
        // command. DeliverPosted then runs whatever the choice posted.
        Services().AnswerPopupMenu(command);
        harness::Click(LoadSlot(dlg, slot), QPoint(4, 4), Qt::RightButton);
        harness::DeliverPosted();
    }
    // Opens path through the open button.
    void Open(RecordingMainView& view, const std::string& path)
    {
        // The file dialog answer is queued before the window opens, so the open button's click
        // receives path. The script clicks the button and nothing else.
        Services().AnswerFileDialog(path);
        RunLoad(view,
            [&](CSourceLoadDlg& dlg) { harness::Click(Item<CBitButton>(dlg, recall::kOpenFileButton), QPoint(4, 4)); });
    }
    // Builds a path inside the fixture's temporary directory. For example, "good.dsps" becomes the
    // directory path followed by "/good.dsps".
    std::string Path(const std::string& name) const { return (m_dir.path() + "/").toStdString() + name; }
    static std::vector<char> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes. A missing file gives an empty vector because the
        // stream fails at once.
        return { std::istreambuf_iterator<char>(in), {} };
    }
    static void WriteBytes(const std::string& path, const std::vector<char>& bytes)
    {
        // Writes the bytes exactly and truncates any existing file. The temporary stream closes at
        // the end of the statement.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The directory is removed with its files when the fixture is destroyed, so each test starts
    // from an empty directory.
    QTemporaryDir m_dir;
};

// Everything a file can change: the images, the system block, the positions.
struct Everything {
    // A copy of the live device image bytes.
    std::vector<BYTE> live;
    // One byte vector for each entry of g_PresetImages, kept in the same order.
    std::vector<std::vector<BYTE>> stores;
    std::vector<BYTE> system;
    std::vector<BYTE> positions;
    // The defaulted comparison checks every field, so a single EXPECT_EQ proves that a refused
    // file changed none of them.
    bool operator==(const Everything&) const = default;
    static Everything Now()
    {
        // Copies the current globals into vectors, so later changes to the globals cannot alter
        // the snapshot.
        Everything e { { g_DeviceImage.bytes.begin(), g_DeviceImage.bytes.end() }, {},
            { g_SystemBlock.begin(), g_SystemBlock.end() }, { g_DelayPositions.begin(), g_DelayPositions.end() } };
        for (const PresetImage& p : g_PresetImages)
            e.stores.emplace_back(p.bytes.begin(), p.bytes.end());
        return e;
    }
};

TEST_F(SourceLoadDlgTest, OpensWithItsLookAndHoldsItsWindowPointerWhileOpen)
{
    RecordingMainView view;
    // Runs the window once in each UI language. Each run checks that language's caption, slot
    // labels and open button picture.
    for (const int chinese : { 0, 1 }) {
        g_bChineseUI = chinese;
        RunLoad(view, [&](CSourceLoadDlg& dlg) {
            // The window registers itself in g_pSourceLoadWnd while it is open. After it closes,
            // the pointer must be null again.
            EXPECT_EQ(g_pSourceLoadWnd, &dlg);
            EXPECT_EQ(dlg.GetWindowText(), chinese ? "音效调用" : "Source Load");
            CRect client;
            dlg.GetClientRect(&client);
            EXPECT_EQ(client, CRect(0, 0, 500, 228));
            EXPECT_FALSE(Item<CWnd>(dlg, recall::kUnusedEdit).IsWindowVisible());
            EXPECT_FALSE(Item<CWnd>(dlg, recall::kHiddenButton).IsWindowVisible());
            EXPECT_TRUE(Item<CWnd>(dlg, recall::kOpenFileButton).IsWindowVisible());
            // Default labels are the language's word followed by the slot number. For example,
            // slot 3 reads "Source3" in English.
            for (int s = 1; s <= 6; ++s)
                EXPECT_EQ(LoadSlot(dlg, s).GetWindowText(), (chinese ? "音效" : "Source") + std::to_string(s));
            // The open button shows its language's face.
            const QImage shown = dlg.RenderWithChildren().convertToFormat(QImage::Format_RGB32);
            // The button's screen rectangle is converted to client coordinates so it can crop the
            // rendered window. The crop uses the bitmap's size, not the button's.
            CRect r;
            Item<CWnd>(dlg, recall::kOpenFileButton).GetWindowRect(&r);
            dlg.ScreenToClient(&r);
            // The first bitmap of the language's face list is the one the button must show.
            const UINT face = chinese ? recall::kOpenChinese[0] : recall::kOpenEnglish[0];
            const QImage picture = LoadBitmapResource(face).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shown.copy(r.left, r.top, picture.width(), picture.height()), picture);
        });
        EXPECT_EQ(g_pSourceLoadWnd, nullptr);
    }
}

TEST_F(SourceLoadDlgTest, SlotsRecallOnlyWhileSynchronisedAndTheMenuRecallsAlways)
{
    RecordingMainView view;
    RunLoad(view, [&](CSourceLoadDlg& dlg) {
        // With g_bLinkSynced unset, a slot click reads nothing back and also reports no link
        // failure.
        harness::Click(LoadSlot(dlg, 3), QPoint(4, 4));
        EXPECT_TRUE(view.readbacks.empty()) << "not synchronised: nothing";
        EXPECT_EQ(view.linkFailures, 0);
        g_bLinkSynced = 1;
        harness::Click(LoadSlot(dlg, 3), QPoint(4, 4));
        EXPECT_EQ(view.readbacks, std::vector<int> { 3 });
        // Clearing the flag makes the window behave as it would during a read-back, so the click
        // on slot 4 is ignored.
        g_bLinkSynced = 0; // as the read-back leaves it while it runs
        harness::Click(LoadSlot(dlg, 4), QPoint(4, 4));
        EXPECT_EQ(view.readbacks, std::vector<int> { 3 }) << "a second click waits for the first";
        // The menu load reads back slot 4 whatever the flag says, and records 4 as the dialog's
        // slot.
        ChooseFromMenu(dlg, 4, res::preset::kMenuLoad);
        EXPECT_EQ(dlg.GetSlot(), 4);
        EXPECT_EQ((view.readbacks), (std::vector<int> { 3, 4 })) << "the menu has no such test";
        EXPECT_NE(dlg.GetSafeHwnd(), nullptr) << "the window stays open";
        // The first and the last slot as well.
        for (const int slot : { 1, 6 }) {
            g_bLinkSynced = 1;
            harness::Click(LoadSlot(dlg, slot), QPoint(4, 4));
            EXPECT_EQ(view.readbacks.back(), slot);
        }
        g_bLinkSynced = 0;
    });
    // A second opening with the view disconnected: the menu load then reports one link failure.
    view.connected = false;
    RunLoad(view, [&](CSourceLoadDlg& dlg) {
        EXPECT_EQ(dlg.GetSlot(), 0) << "every opening starts without a slot";
        ChooseFromMenu(dlg, 2, res::preset::kMenuLoad);
        EXPECT_EQ(view.linkFailures, 1);
    });
}

TEST_F(SourceLoadDlgTest, RenameThroughTheMenuStoresWhatTheFieldHolds)
{
    g_bLinkSynced = 1;
    struct Row {
        const char* name;
        QString typed;
        bool connected;
        std::string field; // store 5's bytes afterwards
        bool refused;
    };
    // Rows: twenty typed characters keep only the first fifteen; a name of only spaces is refused
    // with a message; a disconnected view still renames locally.
    const Row rows[] = {
        { "fifteen bytes of twenty typed", "ABCDEFGHIJKLMNOPQRST", true, "ABCDEFGHIJKLMNO", false },
        { "blank", "   ", true, "", true },
        { "without a processor", "Live", false, "Live", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with store 5's name empty, so the final comparison sees only this row's
        // rename.
        SetStoreName(5, {});
        RecordingMainView view;
        view.connected = row.connected;
        std::string label;
        // The box count is taken first, so a refusal shows up as exactly one new box.
        const std::size_t boxes = Services().Boxes().size();
        RunLoad(view, [&](CSourceLoadDlg& dlg) {
            AnswerNameEntry(row.typed);
            ChooseFromMenu(dlg, 5, res::preset::kMenuSave);
            // Waits until either a new message box or a preset caption appears, with 2000 as the
            // limit.
            harness::RunUntil([&] { return Services().Boxes().size() > boxes || view.presetCaptions > 0; }, 2000);
            // The label is read while the window is still open, as the rename left it.
            label = LoadSlot(dlg, 5).GetWindowText();
        });
        EXPECT_EQ(StoreName(5), Field(row.field));
        if (row.refused) {
            ASSERT_EQ(Services().Boxes().size(), boxes + 1);
            EXPECT_EQ(Services().Boxes().back().text, "The name can not be all spaces!");
            EXPECT_TRUE(view.downloads.empty());
            EXPECT_EQ(view.presetCaptions, 0);
        } else if (row.connected) {
            // A connected rename sends store 5 once and updates the preset caption once.
            EXPECT_EQ(view.downloads, (std::vector<RecordingMainView::Download> { { 5, 1 } }));
            EXPECT_EQ(view.presetCaptions, 1);
        } else {
            EXPECT_EQ(view.linkFailures, 1) << "renamed locally, then the link failure";
            EXPECT_EQ(view.presetCaptions, 1);
        }
        // The label is the stored name (the default without a processor is
        // only what the next opening shows).
        EXPECT_EQ(label, row.refused ? "Source5" : row.field);
    }
}

TEST_F(SourceLoadDlgTest, EnterOnAFocusedSlotEndsTheWindowAndOpensNothing)
{
    RecordingMainView view;
    g_bLinkSynced = 1;
    // With the link synchronised, Enter on a focused slot still only ends the window with IDOK and
    // recalls nothing.
    const int enter = RunLoad(view, [&](CSourceLoadDlg& dlg) {
        LoadSlot(dlg, 2).SetFocus();
        harness::KeyClick(LoadSlot(dlg, 2), Qt::Key_Return);
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    EXPECT_EQ(enter, IDOK);
    EXPECT_TRUE(view.readbacks.empty());
    EXPECT_TRUE(Services().FileDialogs().empty());
    // Escape ends the window with IDCANCEL and also recalls nothing.
    const int escape = RunLoad(view, [&](CSourceLoadDlg& dlg) { harness::KeyClick(LoadSlot(dlg, 2), Qt::Key_Escape); });
    EXPECT_EQ(escape, IDCANCEL);
    EXPECT_TRUE(view.readbacks.empty());
}

TEST_F(SourceLoadDlgTest, OpeningFilesLoadsSendsAndShowsOrRefusesWithNothingChanged)
{
    // The files: the document's preset and bank with output 2 at gain 33.
    {
        RecordingMainView maker;
        // Only the maker's document gets gain 33. Each row's fresh view is asserted to start with
        // a different gain, so a changed gain proves a load.
        maker.doc.GetData().GetOutput(2)->SetGain(33);
        // Store 4's name and the position byte are set before saving, so a loaded bank must bring
        // both back.
        SetStoreName(4, Field("Bank4"));
        g_DelayPositions[image::kCurrentPositionByte] = 2;
        ASSERT_EQ(maker.doc.SaveFile(DocFileKind::Preset, Path("good.dsps")), DocFileResult::Ok);
        ASSERT_EQ(maker.doc.SaveFile(DocFileKind::Bank, Path("my.show.dspa")), DocFileResult::Ok);
        auto bank = Bytes(Path("my.show.dspa"));
        // A copy of the bank with position byte 5 at kBankDelayOffset. After loading it, the test
        // expects 3 rather than 5.
        bank[docfile::kBankDelayOffset + image::kCurrentPositionByte] = 5;
        WriteBytes(Path("position5.dspa"), bank);
        auto preset = Bytes(Path("good.dsps"));
        auto wrong = preset;
        // Changes the second header byte so the header no longer matches.
        wrong[1] = 'X';
        WriteBytes(Path("header.dsps"), wrong);
        // Presets one byte short and one byte long are both refused, so a preset file's size must
        // match exactly.
        WriteBytes(Path("short.dsps"), { preset.begin(), preset.end() - 1 });
        auto longer = preset;
        longer.push_back(0);
        WriteBytes(Path("long.dsps"), longer);
        // A bank cut to 1000 bytes is refused with the same message as a missing bank.
        WriteBytes(Path("short.dspa"), { bank.begin(), bank.begin() + 1000 });
        // Upper case and mixed case extensions load as well, so the extension check ignores case.
        WriteBytes(Path("SHOW.DSPS"), preset);
        WriteBytes(Path("Show.Dsps"), preset);
        WriteBytes(Path("LOUD.DSPA"), Bytes(Path("my.show.dspa")));
        WriteBytes(Path("Loud.dSpA"), Bytes(Path("my.show.dspa")));
        // A file with no extension is neither loaded nor refused: no box appears and nothing
        // changes.
        WriteBytes(Path("nodot"), preset);
    }
    enum class Kind { Preset, Bank, Refused, Ignored };
    struct Row {
        const char* file;
        bool connected;
        Kind kind;
        const char* caption;
        const char* message; // the refusal's
    };
    // Captions drop only the last extension. For example, "my.show.dspa" gives "my.show".
    const Row rows[] = {
        { "good.dsps", true, Kind::Preset, "good", "" },
        { "good.dsps", false, Kind::Preset, "good", "" },
        { "my.show.dspa", true, Kind::Bank, "my.show", "" },
        { "my.show.dspa", false, Kind::Bank, "my.show", "" },
        { "position5.dspa", true, Kind::Bank, "position5", "" },
        { "header.dsps", true, Kind::Refused, "", "error for file!" },
        { "short.dsps", true, Kind::Refused, "", "error for file!" },
        { "long.dsps", true, Kind::Refused, "", "error for file!" },
        { "short.dspa", true, Kind::Refused, "", "Read all MusicFile Error" },
        { "missing.dspa", true, Kind::Refused, "", "Read all MusicFile Error" },
        { "SHOW.DSPS", true, Kind::Preset, "SHOW", "" },
        { "Show.Dsps", true, Kind::Preset, "Show", "" },
        { "LOUD.DSPA", true, Kind::Bank, "LOUD", "" },
        { "Loud.dSpA", true, Kind::Bank, "Loud", "" },
        { "nodot", true, Kind::Ignored, "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + (row.connected ? ", connected" : ", not connected"));
        // Each row resets the globals before taking the snapshot that refused and ignored rows are
        // compared with.
        ResetGlobals();
        RecordingMainView view;
        view.connected = row.connected;
        const Everything before = Everything::Now();
        const int gainBefore = view.doc.GetData().GetOutput(2)->GetDeviceGain();
        ASSERT_NE(gainBefore, 33);
        const std::size_t boxes = Services().Boxes().size();
        Open(view, Path(row.file));
        const bool loaded = row.kind == Kind::Preset || row.kind == Kind::Bank;
        EXPECT_EQ(view.doc.GetData().GetOutput(2)->GetDeviceGain(), loaded ? 33 : gainBefore);
        EXPECT_EQ(view.refreshes, loaded ? 1 : 0);
        EXPECT_EQ(view.fileCaptions, loaded ? std::vector<std::string> { row.caption } : std::vector<std::string> {});
        using Downloads = std::vector<RecordingMainView::Download>;
        // Only a preset on a connected view sends a single download. A bank on a connected view
        // sends everything through one downloadAll instead.
        const Downloads sent = row.kind == Kind::Preset && row.connected ? Downloads { { 0, 0 } } : Downloads {};
        EXPECT_EQ(view.downloads, sent);
        // A disconnected preset load reports a link failure; a disconnected bank load reports
        // none.
        EXPECT_EQ(view.linkFailures, row.kind == Kind::Preset && !row.connected ? 1 : 0);
        EXPECT_EQ(view.downloadAlls, row.kind == Kind::Bank && row.connected ? 1 : 0);
        if (row.kind == Kind::Bank) {
            EXPECT_EQ(StoreName(4), Field("Bank4"));
            // Among the bank rows, only position5.dspa starts with 'p'. Its byte 5 comes back as
            // 3, while the other banks keep the saved 2.
            EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], row.file[0] == 'p' ? 3 : 2);
        }
        if (!loaded) {
            EXPECT_EQ(Everything::Now(), before);
        }
        if (row.kind == Kind::Refused) {
            ASSERT_EQ(Services().Boxes().size(), boxes + 1);
            EXPECT_EQ(Services().Boxes().back().text, row.message);
        } else {
            EXPECT_EQ(Services().Boxes().size(), boxes);
        }
        // Every row, including refused ones, used an open dialog with a single filter listing both
        // extensions.
        const auto& request = Services().FileDialogs().back();
        EXPECT_TRUE(request.open);
        ASSERT_EQ(request.filters.size(), 1u);
        EXPECT_EQ(request.filters[0].patterns, (std::vector<std::string> { "*.dsps", "*.dspa" }));
    }
}

// Missing preset and bank files each give their own message in the Chinese message language.
TEST_F(SourceLoadDlgTest, FileMessagesFollowTheMessageLanguage)
{
    RecordingMainView view;
    g_bChineseMsg = 1;
    Open(view, Path("absent.dsps"));
    Open(view, Path("absent.dspa"));
    ASSERT_EQ(Services().Boxes().size(), 2u);
    EXPECT_EQ(Services().Boxes()[0].text, "文件错误!");
    EXPECT_EQ(Services().Boxes()[1].text, "读所有音乐文件错误!");
}

TEST_F(SourceLoadDlgTest, ArrivingNamesRelabelTheOpenWindow)
{
    RecordingMainView view;
    RunLoad(view, [&](CSourceLoadDlg& dlg) {
        SetStoreName(1, Field("Arrived"));
        // Changing the stored name does not relabel the open window by itself; only
        // CallUpdateSlotNames does.
        EXPECT_EQ(LoadSlot(dlg, 1).GetWindowText(), "Source1");
        dlg.CallUpdateSlotNames();
        EXPECT_EQ(LoadSlot(dlg, 1).GetWindowText(), "Arrived");
    });
}

} // namespace
} // namespace presettest
