// The scene manager: the six presets' list, the name checks, Store, Recall
// and Delete on the processor, the file commands, the keys, and the progress
// window disabling it.

#include <gtest/gtest.h>

#include "dialogs/DisplayDlg.h"
#include "dialogs/ProgramDlg.h"
#include "tests/dialogs/PresetDialogFixture.h"

namespace presettest
{
namespace
{

namespace scene = res::scene;

class SceneManager : public PresetDialogFixture
{
protected:
    // The base fixture's SetUp runs first, and the six store names are set after it, so every test
    // starts from "Scene1" to "Scene6". For p = 3 the store holds "Scene3".
    void SetUp() override
    {
        PresetDialogFixture::SetUp();
        for (int p = 1; p <= 6; ++p)
            SetStoreName(p, Field("Scene" + std::to_string(p)));
    }
    // Runs the scene manager with script inside its modal loop, then closes it.
    int Run(const std::function<void(CProgramDlg&)>& script)
    {
        // Each Run builds a new dialog, and the view pointer is given before the modal loop
        // starts, so the dialog's setup can reach the view.
        CProgramDlg dlg;
        dlg.SetView(&view);
        return harness::RunModal(dlg, [&] {
            EXPECT_EQ(g_pModalOwner, &dlg);
            script(dlg);
            // The dialog is cancelled only if the script left it open with no result. A script
            // that ended the dialog itself keeps its own result, such as the IDOK in the last
            // test.
            if (dlg.GetSafeHwnd() != nullptr && dlg.GetResult() == 0)
                dlg.EndDialog(IDCANCEL);
        });
    }
    // Delivers the command straight to the dialog, with no mouse event on the control itself.
    static void Click(CProgramDlg& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, id); }
    // A click on radio id.
    static void Choose(CProgramDlg& dlg, UINT id)
    {
        // A real mouse click at (3, 3), so the radio's own checking runs. The id is streamed into
        // the failure message.
        harness::Click(Item<CButton>(dlg, id), QPoint(3, 3));
        EXPECT_EQ(Item<CButton>(dlg, id).GetCheck(), BST_CHECKED) << id;
    }
    static std::string NameField(CProgramDlg& dlg) { return Item<CEdit>(dlg, scene::kNameEdit).GetWindowText(); }
    static void Type(CProgramDlg& dlg, const std::string& text)
    {
        Item<CEdit>(dlg, scene::kNameEdit).SetWindowText(text);
    }
    static std::string Row(CProgramDlg& dlg, int preset)
    {
        // Presets are 1-based and list rows are 0-based, and the name sits in column 1. For
        // example, preset 4 is row 3.
        return Item<CListCtrl>(dlg, scene::kList).GetItemText(preset - 1, 1);
    }
    static void Select(CProgramDlg& dlg, int preset)
    {
        CListCtrl& list = Item<CListCtrl>(dlg, scene::kList);
        // Setting the selection alone is followed by the NM_CLICK notice, which the dialog handles
        // to read the selected row.
        list.SetItemState(preset - 1, LVIS_SELECTED, LVIS_SELECTED);
        NMLISTVIEW notice;
        notice.hdr = { list.GetSafeHwnd(), scene::kList, NM_CLICK };
        dlg.SendMessage(WM_NOTIFY, scene::kList, reinterpret_cast<LPARAM>(&notice));
    }

    // A member of the fixture, so the pointer that Run hands each dialog stays valid while it runs
    // and while the results are checked.
    RecordingMainView view;
};

TEST_F(SceneManager, StartsOnPresetOneWithTheStoresNames)
{
    // Set before Run, so the dialog takes its Chinese title when it opens.
    g_bChineseUI = 1;
    Run([&](CProgramDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "存储");
        CRect r;
        dlg.GetClientRect(&r);
        EXPECT_EQ(r.Width(), scene::kWidth);
        EXPECT_EQ(r.Height(), scene::kHeight);
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(Row(dlg, p), "Scene" + std::to_string(p));
        // With no row clicked yet, the current preset is 1, and the name field and number label
        // show it.
        EXPECT_EQ(dlg.GetCurrent(), 1);
        EXPECT_EQ(NameField(dlg), "Scene1");
        EXPECT_EQ(Item<CWnd>(dlg, scene::kNumber).GetWindowText(), "1");
        // Clicking row 4 moves the current preset, the name field and the number label together.
        Select(dlg, 4);
        EXPECT_EQ(dlg.GetCurrent(), 4);
        EXPECT_EQ(NameField(dlg), "Scene4");
        EXPECT_EQ(Item<CWnd>(dlg, scene::kNumber).GetWindowText(), "4");
    });
    EXPECT_EQ(g_pModalOwner, nullptr);
}

TEST_F(SceneManager, StoreChecksTheNameFirst)
{
    struct Case {
        const char* name;
        int preset;
        std::string typed;
        const char* message; // English; null: stored
        std::string fieldAfter;
    };
    // The first three names are refused and the field is cleared. "its own name" passes the
    // duplicate check because the only store holding "Scene5" is preset 5 itself.
    const Case cases[] = {
        { "empty", 5, "", "The name can not be empty!", "" },
        { "three spaces", 5, "   ", "The name can not be all spaces!", "" },
        { "another preset's name", 5, "Scene2", "Have been the same name!", "" },
        { "its own name", 5, "Scene5", nullptr, "Scene5" },
        { "a new name", 3, "Ballads", nullptr, "Ballads" },
    };
    // Store is enabled only while the link is marked synchronised, as the unsynchronised test
    // shows.
    g_bLinkSynced = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recordings are cleared and the box count is taken for each case, so each case counts
        // only its own message box and download.
        view.downloads.clear();
        view.presetCaptions = 0;
        const std::size_t boxes = Services().Boxes().size();
        Run([&](CProgramDlg& dlg) {
            Select(dlg, c.preset);
            Type(dlg, c.typed);
            Click(dlg, scene::kStore);
            EXPECT_EQ(NameField(dlg), c.fieldAfter);
            if (c.message != nullptr) {
                // A refused name raises exactly one MB_OK box, and the list row keeps the
                // fixture's name.
                ASSERT_EQ(Services().Boxes().size(), boxes + 1);
                EXPECT_EQ(Services().Boxes().back().text, c.message);
                EXPECT_EQ(Services().Boxes().back().type, static_cast<UINT>(MB_OK));
                EXPECT_EQ(Row(dlg, c.preset), "Scene" + std::to_string(c.preset));
            } else {
                EXPECT_EQ(Row(dlg, c.preset), c.typed);
            }
        });
        // A refusal reaches neither the processor nor the store.
        if (c.message != nullptr) {
            EXPECT_TRUE(view.downloads.empty());
            EXPECT_EQ(StoreName(c.preset), Field("Scene" + std::to_string(c.preset)));
        } else {
            // An accepted name goes into the store and into the first 16 bytes of the live header,
            // refreshes the caption once and downloads from store 1. For "Ballads" on preset 3 the
            // download is { 3, 1 }.
            EXPECT_EQ(StoreName(c.preset), Field(c.typed));
            const auto live = g_DeviceImage.Header();
            EXPECT_EQ(std::vector<BYTE>(live.begin(), live.begin() + 16), Field(c.typed));
            EXPECT_EQ(view.presetCaptions, 1);
            EXPECT_EQ(view.downloads, (std::vector<RecordingMainView::Download> { { c.preset, 1 } }));
        }
    }
}

TEST_F(SceneManager, TheNameFieldTakesThirteenSingleByteCharacters)
{
    g_bLinkSynced = 1;
    Run([&](CProgramDlg& dlg) {
        CEdit& edit = Item<CEdit>(dlg, scene::kNameEdit);
        edit.SetWindowText("");
        edit.SetFocus();
        // Fourteen letters and a double-byte character give only the first 13 letters.
        harness::TypeText(edit, QString::fromUtf8("ABCDEFGHIJKLMN摇"));
        EXPECT_EQ(edit.GetWindowText(), "ABCDEFGHIJKLM");
        edit.SetWindowText("");
        // The double-byte characters are refused outright, not counted toward the limit, so only
        // "X" remains.
        harness::TypeText(edit, QString::fromUtf8("摇滚X"));
        EXPECT_EQ(edit.GetWindowText(), "X");
    });
}

TEST_F(SceneManager, RecallAndDeleteWorkOnlyWhileSynchronised)
{
    g_bLinkSynced = 1;
    // The answers are used in order: the first delete question is cancelled and the second is
    // confirmed.
    Services().AnswerMessageBox(IDCANCEL);
    Services().AnswerMessageBox(IDOK);
    Run([&](CProgramDlg& dlg) {
        Select(dlg, 2);
        // Recall asks for preset 2 to be read back and copies its name into the live header.
        Click(dlg, scene::kRecall);
        EXPECT_EQ(view.readbacks, std::vector<int> { 2 });
        const auto live = g_DeviceImage.Header();
        EXPECT_EQ(std::vector<BYTE>(live.begin(), live.begin() + 16), Field("Scene2"));

        // A cancelled delete leaves both the row and the link untouched.
        Click(dlg, scene::kDelete); // cancelled
        EXPECT_EQ(Row(dlg, 2), "Scene2");
        EXPECT_TRUE(view.sent.empty());
        // A confirmed delete clears the row and the field, and sends one SYS_PRESET_NAME item for
        // source 2.
        Click(dlg, scene::kDelete);
        EXPECT_EQ(Services().Boxes().back().text, "Are you delete this Source Data?");
        EXPECT_EQ(Row(dlg, 2), "");
        EXPECT_EQ(NameField(dlg), "");
        ASSERT_EQ(view.sent.size(), 1u);
        EXPECT_EQ(view.sent[0].item, SYS_PRESET_NAME);
        EXPECT_EQ(view.sent[0].source, 2);
    });
    EXPECT_EQ(StoreName(2), Field(""));
}

TEST_F(SceneManager, UnsynchronisedItKeepsTheProcessorButtonsOffAndTheFileCommandsOn)
{
    Run([&](CProgramDlg& dlg) {
        // Without g_bLinkSynced set here, the three processor buttons and the name field stay
        // disabled.
        for (const UINT id : { scene::kStore, scene::kRecall, scene::kDelete, scene::kNameEdit })
            EXPECT_FALSE(Item<CWnd>(dlg, id).IsWindowEnabled()) << id;
        // The first recall and store use the radios' starting choices, which the recorded order
        // shows are the all-presets commands. After Choose they become the one-preset commands.
        Click(dlg, scene::kFileRecall);
        Choose(dlg, scene::kOpenOne);
        Click(dlg, scene::kFileRecall);
        Click(dlg, scene::kFileStore);
        Choose(dlg, scene::kSaveOne);
        Click(dlg, scene::kFileStore);
    });
    EXPECT_EQ(view.fileCommands,
        (std::vector<std::string> { "load all presets", "load preset", "read all presets", "save preset" }));
}

TEST_F(SceneManager, AnAllPresetsOpenRenamesTheListAOnePresetOpenDoesNot)
{
    // This runs only when the all-presets open returns 1, which is the view's fileResult unless a
    // test changes it.
    view.onLoadAllPresetsFile = [] { SetStoreName(1, Field("FromFile")); };
    Run([&](CProgramDlg& dlg) {
        Choose(dlg, scene::kOpenOne);
        // The store is renamed behind the dialog's back. A one-preset open does not reread the
        // list, so row 2 still shows "Scene2".
        SetStoreName(2, Field("Elsewhere"));
        Click(dlg, scene::kFileRecall);
        EXPECT_EQ(Row(dlg, 2), "Scene2");
        // The all-presets open rereads all six names, picking up both "FromFile" and "Elsewhere".
        // The field follows the current preset, 1.
        Choose(dlg, scene::kOpenAll);
        Click(dlg, scene::kFileRecall);
        EXPECT_EQ(Row(dlg, 1), "FromFile");
        EXPECT_EQ(Row(dlg, 2), "Elsewhere");
        EXPECT_EQ(NameField(dlg), "FromFile");
    });
}

TEST_F(SceneManager, UpAndDownMoveTheCurrentPresetWithinOneToSix)
{
    struct Case {
        int selected; // 0: no row selected
        Qt::Key key;
        int current;
    };
    // Up and Down are clamped at 1 and 6. From 3 they move by one.
    const Case cases[] = {
        { 6, Qt::Key_Down, 6 }, { 1, Qt::Key_Up, 1 }, { 3, Qt::Key_Down, 4 }, { 3, Qt::Key_Up, 2 },
        { 0, Qt::Key_Down, 1 }, { 0, Qt::Key_Up, 5 }, // nothing: stays on the preset chosen before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + (c.key == Qt::Key_Down ? " down" : " up"));
        Run([&](CProgramDlg& dlg) {
            CListCtrl& list = Item<CListCtrl>(dlg, scene::kList);
            // For the no-selection cases, preset 5 is clicked first, which makes it current, and
            // its selection is then cleared. Down then gives 1 and Up leaves 5.
            Select(dlg, c.selected == 0 ? 5 : c.selected);
            if (c.selected == 0)
                list.SetItemState(4, 0, LVIS_SELECTED);
            list.SetFocus();
            harness::KeyClick(list, c.key);
            EXPECT_EQ(dlg.GetCurrent(), c.current);
            EXPECT_EQ(NameField(dlg), "Scene" + std::to_string(c.current));
        });
    }
}

TEST_F(SceneManager, ReturnAndEscapeCloseNothing)
{
    g_bLinkSynced = 1;
    Run([&](CProgramDlg& dlg) {
        CEdit& edit = Item<CEdit>(dlg, scene::kNameEdit);
        // Neither key ends the dialog or stores the name. Focus leaves the edit for the dialog
        // itself, and posted events are delivered before the checks so a posted close would show.
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
            edit.SetFocus();
            harness::KeyClick(edit, key);
            harness::DeliverPosted();
            EXPECT_EQ(dlg.GetResult(), 0);
            EXPECT_EQ(CWnd::GetFocus(), &dlg);
        }
        EXPECT_TRUE(view.downloads.empty());
    });
}

TEST_F(SceneManager, ItsOwnTransferDisablesItAndStoringAsPresetSixEndsIt)
{
    g_bLinkSynced = 1;
    CWnd owner;
    ASSERT_TRUE(owner.Create(WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CDisplayDlg progress(&owner);
    ASSERT_TRUE(progress.Create(CDisplayDlg::IDD, &owner));
    // The global progress pointer is swapped for this test and restored after Run, so later tests
    // see the previous one.
    CDisplayDlg* const previous = g_pProgressDlg;
    g_pProgressDlg = &progress;
    const int result = Run([&](CProgramDlg& dlg) {
        Type(dlg, "Live");
        // With preset 1 current, this store is the { 1, 1 } download.
        Click(dlg, scene::kStore);
        // While the progress window is busy the scene manager is disabled, and HideBusy enables it
        // again.
        progress.ShowBusy(1); // the batch's progress window, over the open scene manager
        EXPECT_FALSE(dlg.IsWindowEnabled());
        progress.HideBusy(); // the batch's end
        EXPECT_TRUE(dlg.IsWindowEnabled());
        // Ends the dialog with IDOK after a download from store 1 into preset 6. Run's cancel is
        // skipped because the result is already set.
        dlg.StoreAsPresetSixAndClose();
    });
    g_pProgressDlg = previous;
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(view.downloads, (std::vector<RecordingMainView::Download> { { 1, 1 }, { 6, 1 } }));
}

} // namespace
} // namespace presettest
