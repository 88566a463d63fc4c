// The preset store window's files: the file choice, the single-preset file
// written at once, and the all-presets read-back queued for the bank file.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gdi/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/dialogs/PresetDialogFixture.h"

namespace presettest
{
namespace
{

// Fixture for the store window's file tests. It provides a temporary directory, raw byte helpers
// and a Save helper that drives the window.
class SourceSaveFiles : public PresetDialogFixture
{
protected:
    std::string Path(const std::string& name) const { return (m_dir.path() + "/").toStdString() + name; }
    static std::vector<char> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }
    // Writes text through a temporary stream, replacing any file already at path.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Saves through the window: the choice (all presets or one), the save
    // button, and the file dialog answering path.
    void Save(RecordingMainView& view, bool allPresets, std::optional<std::string> path)
    {
        // A nullopt answer makes the file dialog act as cancelled, which the last test relies on.
        Services().AnswerFileDialog(std::move(path));
        RunStore(view, [&](CSourceSaveDlg& dlg) {
            // The all-presets choice must be clicked before saving. Otherwise the one-preset
            // choice, set at every opening, is used.
            if (allPresets)
                harness::Click(Item<CBitButton>(dlg, preset::kAllPresetsChoice), QPoint(2, 2));
            harness::Click(Item<CBitButton>(dlg, preset::kSaveFileButton), QPoint(4, 4));
        });
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(SourceSaveFiles, ChoiceStartsOnOnePresetAndKeepsExactlyOneChecked)
{
    RecordingMainView view;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        auto& all = Item<CBitButton>(dlg, preset::kAllPresetsChoice);
        auto& one = Item<CBitButton>(dlg, preset::kOnePresetChoice);
        EXPECT_FALSE(all.GetCheck());
        EXPECT_TRUE(one.GetCheck());
        harness::Click(all, QPoint(2, 2));
        EXPECT_TRUE(all.GetCheck());
        EXPECT_FALSE(one.GetCheck());
        // Clicking the already checked box leaves it checked, so the pair always keeps exactly one
        // box ticked.
        harness::Click(all, QPoint(2, 2));
        EXPECT_TRUE(all.GetCheck());
        EXPECT_FALSE(one.GetCheck());
        harness::Click(one, QPoint(2, 2));
        EXPECT_FALSE(all.GetCheck());
        EXPECT_TRUE(one.GetCheck());
        // The boxes show their skins: unticked, ticked.
        const QImage shown = dlg.RenderWithChildren().convertToFormat(QImage::Format_RGB32);
        // After the click on one, all must show the normal skin and one must show the checked
        // skin.
        for (const auto& [box, skin] :
            { std::pair { &all, preset::kChoiceNormal }, { &one, preset::kChoiceChecked } }) {
            CRect r;
            box->GetWindowRect(&r);
            dlg.ScreenToClient(&r);
            const QImage picture = LoadBitmapResource(skin).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shown.copy(r.left, r.top, picture.width(), picture.height()), picture) << skin;
        }
        EXPECT_FALSE(Item<CWnd>(dlg, preset::kUnusedEdit).IsWindowVisible());
        EXPECT_FALSE(Item<CWnd>(dlg, preset::kHiddenButton).IsWindowVisible());
        EXPECT_FALSE(Item<CWnd>(dlg, preset::kHiddenButton).IsWindowEnabled());
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(client, CRect(0, 0, 500, 228));
    });
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        EXPECT_TRUE(Item<CBitButton>(dlg, preset::kOnePresetChoice).GetCheck()) << "every opening";
    });
}

TEST_F(SourceSaveFiles, OnePresetFileAppendsItsExtensionAndHoldsTheDocumentsPreset)
{
    struct Row {
        const char* chosen;
        const char* written;
        const char* caption;
        bool connected;
    };
    // Rows show the extension rule. A ".dsps" ending in any case is kept, and anything else gets
    // ".dsps" appended, as "old.dsps.bak" does. The caption is the name without that last ".dsps".
    const Row rows[] = {
        { "show", "show.dsps", "show", true },
        { "again.dsps", "again.dsps", "again", true },
        { "LOUD.DSPS", "LOUD.DSPS", "LOUD", true },
        { "old.dsps.bak", "old.dsps.bak.dsps", "old.dsps.bak", true },
        { "offline", "offline.dsps", "offline", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chosen);
        RecordingMainView view;
        view.connected = row.connected;
        view.doc.GetData().GetOutput(2)->SetGain(33);
        Save(view, false, Path(row.chosen));
        ASSERT_TRUE(std::filesystem::exists(Path(row.written)));
        // When a suffix was appended, no file may exist under the name exactly as typed.
        EXPECT_FALSE(row.chosen != std::string(row.written) && std::filesystem::exists(Path(row.chosen)));
        // The reference is the same document saved directly, so the window must write identical
        // bytes.
        ASSERT_EQ(view.doc.SaveFile(DocFileKind::Preset, Path("reference")), DocFileResult::Ok);
        EXPECT_EQ(Bytes(Path(row.written)), Bytes(Path("reference")));
        EXPECT_EQ(view.fileCaptions, std::vector<std::string> { row.caption });
        EXPECT_TRUE(Services().Boxes().empty());
        // Even on a disconnected view, a one-preset file save reports no link failure.
        EXPECT_EQ(view.linkFailures, 0);
    }
    const auto& request = Services().FileDialogs().back();
    EXPECT_FALSE(request.open);
    // Neither the overwrite prompt flag nor the must-exist flag is set. The window asks about
    // replacing a file itself, as the next test shows.
    EXPECT_EQ(request.flags & (OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST), 0u) << "new names are accepted";
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].patterns, std::vector<std::string> { "*.dsps" });
}

TEST_F(SourceSaveFiles, ReplacingTheFileWrittenIsAskedFirst)
{
    for (const int answer : { IDCANCEL, IDOK }) {
        SCOPED_TRACE(answer);
        // A three-byte file is placed at the name that the typed "show" expands to.
        Write(Path("show.dsps"), "old");
        RecordingMainView view;
        Services().AnswerMessageBox(answer);
        Save(view, false, Path("show"));
        ASSERT_FALSE(Services().Boxes().empty());
        // The question names the expanded path, not the typed one.
        EXPECT_NE(Services().Boxes().back().text.find(Path("show.dsps")), std::string::npos);
        // Cancel keeps the three bytes; OK replaces them with a full preset of kPresetSize bytes.
        EXPECT_EQ(Bytes(Path("show.dsps")).size(), answer == IDOK ? docfile::kPresetSize : 3u);
        EXPECT_EQ(view.fileCaptions.size(), answer == IDOK ? 1u : 0u);
    }
}

TEST_F(SourceSaveFiles, FileThatCannotBeCreatedShowsTheMessageAndWritesNothing)
{
    // "plain" is a regular file, so "plain/show" cannot be created under it.
    Write(Path("plain"), "x");
    for (const int chinese : { 0, 1 }) {
        g_bChineseMsg = chinese;
        RecordingMainView view;
        Save(view, false, Path("plain/show"));
        ASSERT_FALSE(Services().Boxes().empty());
        EXPECT_EQ(Services().Boxes().back().text, chinese ? "保存音乐文件错误!" : "Save MusicFile Error!");
        EXPECT_TRUE(view.fileCaptions.empty());
    }
    // The existing file is left untouched by both failed saves.
    EXPECT_EQ(Bytes(Path("plain")), std::vector<char> { 'x' });
}

TEST_F(SourceSaveFiles, AllPresetsWithoutAProcessorReportsTheLinkAndAsksNoFile)
{
    RecordingMainView view;
    view.connected = false;
    Save(view, true, Path("all"));
    EXPECT_EQ(view.linkFailures, 1);
    // The link is checked before any file dialog opens. Nothing is queued and the path global
    // stays empty.
    EXPECT_TRUE(Services().FileDialogs().empty());
    EXPECT_TRUE(view.queued.empty());
    EXPECT_TRUE(g_strPresetFilePath.empty());
}

TEST_F(SourceSaveFiles, AllPresetsQueuesSixtySixNumberedStoreReads)
{
    RecordingMainView view;
    Save(view, true, Path("all.dspa"));
    EXPECT_EQ(g_strPresetFilePath, Path("all.dspa"));
    EXPECT_EQ(g_strPresetFileTitle, "all");
    // 66 reads are six presets of eleven blocks each. The window reports the count once to the
    // progress display.
    EXPECT_EQ(view.progressCounts, std::vector<int> { 66 });
    EXPECT_EQ(view.batchSequence, 66);
    EXPECT_TRUE(view.fileCaptions.empty()) << "the view shows the caption when it writes";
    ASSERT_EQ(view.queued.size(), 66u);
    for (int i = 0; i < 66; ++i) {
        SCOPED_TRACE(i);
        CSendData& f = *view.queued[static_cast<std::size_t>(i)];
        const auto bytes = f.GetBuffer();
        // For example, i = 13 gives preset 2 with k = 2, which reads output channel 1. A k of 0
        // reads the music block on channel 2.
        const int p = 1 + i / 11, k = i % 11;
        EXPECT_EQ(bytes[frame::kClass], CMD_READ);
        EXPECT_EQ(bytes[frame::kSource], p);
        EXPECT_EQ(bytes[frame::kBlock], k == 0 ? BLOCK_MUSIC : BLOCK_OUTPUT);
        EXPECT_EQ(bytes[frame::kChannel], k == 0 ? 2 : k - 1);
        EXPECT_EQ(bytes[frame::kItem], ITEM_TO_STORE);
        EXPECT_EQ(f.GetSequence(), i);
        EXPECT_EQ(f.GetCountsProgress(), 1);
        HidReport out;
        while (f.NextUsbChunk(out)) { } // the mark counts once the frame has gone out
        // Only the sixty-sixth frame, i = 65, carries the end-of-batch mark.
        EXPECT_EQ(f.IsLastOfReadBatch() != 0, i == 65);
    }
    const auto& request = Services().FileDialogs().back();
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].patterns, std::vector<std::string> { "*.dspa" });

    RecordingMainView cancelled;
    // A cancelled file dialog queues nothing and shows no progress.
    Save(cancelled, true, std::nullopt);
    EXPECT_TRUE(cancelled.queued.empty());
    EXPECT_TRUE(cancelled.progressCounts.empty());
}

} // namespace
} // namespace presettest
