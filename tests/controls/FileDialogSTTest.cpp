// The file dialog wrapper over the scripted dialog service: what reaches the
// service, the parts of the chosen path, the selection walk and the folder picker.

#include <gtest/gtest.h>

#include "controls/FileDialogST.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tests/support/WindowHarness.h"

namespace
{

// Fixture on harness::WindowTest. Members are built in declaration order and destroyed in reverse,
// so the scripted service exists before the scope guard that installs it. The guard is also
// removed before the service is destroyed.
class FileDialogSTTest : public harness::WindowTest
{
protected:
    // Records every file and folder request it receives and returns the answers queued by
    // AnswerFileDialog, AnswerFileDialogFiles and AnswerFolderDialog.
    ScriptedUiServices services;
    ScopedUiServices use { services };
};

// The filter string is label|pattern pairs closed by "||", so this one must arrive as two entries.
// A nullopt answer cancels, which leaves an empty path and no start position for the selection
// walk.
TEST_F(FileDialogSTTest, FilterExtensionNameAndFlagsReachTheService)
{
    CFileDialogST dialog(FALSE, "dsps", "Preset1", OFN_OVERWRITEPROMPT, "Preset files (*.dsps)|*.dsps|All|*.*||");
    services.AnswerFileDialog(std::nullopt);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(services.FileDialogs().size(), 1u);
    const FileDialogRequest& asked = services.FileDialogs()[0];
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.defaultExt, "dsps");
    EXPECT_EQ(asked.fileName, "Preset1");
    // The dialog adds OFN_EXPLORER to the caller's flags, so the request carries both bits.
    EXPECT_EQ(asked.flags, OFN_OVERWRITEPROMPT | OFN_EXPLORER);
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].label, "Preset files (*.dsps)");
    EXPECT_EQ(asked.filters[0].patterns, std::vector<std::string> { "*.dsps" });
    EXPECT_EQ(asked.filters[1].patterns, std::vector<std::string> { "*.*" });
    EXPECT_EQ(dialog.GetPathName(), "");
    EXPECT_EQ(dialog.GetStartPosition(), CFileDialogST::kNoPosition);
}

TEST_F(FileDialogSTTest, DefaultIsAnOpenDialog)
{
    CFileDialogST dialog;
    services.AnswerFileDialog(std::nullopt);
    dialog.DoModal();
    ASSERT_EQ(services.FileDialogs().size(), 1u);
    EXPECT_TRUE(services.FileDialogs()[0].open);
}

TEST_F(FileDialogSTTest, ChosenPathIsTakenApart)
{
    // One filter entry may hold several patterns, separated by a semicolon.
    CFileDialogST dialog(TRUE, "mva", {}, OFN_FILEMUSTEXIST, "Firmware|*.contr;*.mva||");
    // Two dots in the name: the extension is taken after the last dot ("mva", title "main.v2").
    // The directory keeps its trailing slash, and a POSIX path has an empty drive.
    services.AnswerFileDialog("/home/user/fw/main.v2.mva");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), "/home/user/fw/main.v2.mva");
    EXPECT_EQ(dialog.GetFileName(), "main.v2.mva");
    EXPECT_EQ(dialog.GetFileExt(), "mva");
    EXPECT_EQ(dialog.GetFileTitle(), "main.v2");
    EXPECT_EQ(dialog.GetFileDir(), "/home/user/fw/");
    EXPECT_EQ(dialog.GetFileDrive(), "");

    // A single chosen file still yields a start position. One GetNextPathName returns that file
    // and sets position to kNoPosition, and a further call then returns an empty string.
    std::size_t position = dialog.GetStartPosition();
    ASSERT_NE(position, CFileDialogST::kNoPosition);
    EXPECT_EQ(dialog.GetNextPathName(position), "/home/user/fw/main.v2.mva");
    EXPECT_EQ(position, CFileDialogST::kNoPosition);
    EXPECT_EQ(dialog.GetNextPathName(position), "");
}

TEST_F(FileDialogSTTest, FolderPickerPreselectsItsStartFolder)
{
    CFileDialogST dialog;
    services.AnswerFolderDialog("/srv/presets");
    EXPECT_EQ(dialog.SelectFolder("Choose a folder", "/srv"), IDOK);
    EXPECT_EQ(dialog.GetSelectedFolder(), "/srv/presets");
    ASSERT_EQ(services.FolderDialogs().size(), 1u);
    EXPECT_EQ(services.FolderDialogs()[0].title, "Choose a folder");
    EXPECT_EQ(services.FolderDialogs()[0].startFolder, "/srv");

    // With no folder answer queued the service cancels, and the earlier selection is kept rather
    // than cleared.
    EXPECT_EQ(dialog.SelectFolder("Again"), IDCANCEL); // unscripted: cancelled
    EXPECT_EQ(dialog.GetSelectedFolder(), "/srv/presets");
}

TEST_F(FileDialogSTTest, MultipleSelectionIsWalkedNameByName)
{
    CFileDialogST dialog(TRUE, {}, {}, OFN_ALLOWMULTISELECT, "Presets|*.dsps||");
    // Three paths in one answer. The walk returns them in order, and GetFileName and GetFileDir
    // describe the first one.
    services.AnswerFileDialogFiles({ "/data/p/a.dsps", "/data/p/b.dsps", "/data/p/c.dsps" });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> walked;
    // The loop ends only because GetNextPathName sets position to kNoPosition after handing out
    // the last name.
    for (std::size_t position = dialog.GetStartPosition(); position != CFileDialogST::kNoPosition;)
        walked.push_back(dialog.GetNextPathName(position));
    EXPECT_EQ(walked, (std::vector<std::string> { "/data/p/a.dsps", "/data/p/b.dsps", "/data/p/c.dsps" }));
    EXPECT_EQ(dialog.GetFileName(), "a.dsps");
    EXPECT_EQ(dialog.GetFileDir(), "/data/p/");
}
} // namespace
