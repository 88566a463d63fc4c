// The quick-preset popup: its menus and their actions on presets 1 to 4, its
// life (the owner alone destroys it), dragging and keys.

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "dialogs/DisplayDlg.h"
#include "dialogs/SourceChangeDlg.h"
#include "res/MessageIds.h"
#include "tests/dialogs/PresetDialogFixture.h"

namespace presettest
{
namespace
{

namespace quick = res::quick;

class SourceChange : public PresetDialogFixture
{
protected:
    void SetUp() override
    {
        PresetDialogFixture::SetUp();
        // The view is shown and active before any popup opens, so it can own the popup, receive
        // its posted notices and take activation back.
        ASSERT_TRUE(view.Create(WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        harness::ShowActive(view);
        harness::DeliverPosted();
    }
    void TearDown() override
    {
        // The popup is destroyed before its owner window.
        popup.reset();
        view.DestroyWindow();
        PresetDialogFixture::TearDown();
    }
    // A fresh popup over the view, shown and active.
    CSourceChangeDlg& Open()
    {
        // Each Open replaces the previous popup, destroying it first, and places the new one at
        // (20, 40) at its own size.
        popup = std::make_unique<CSourceChangeDlg>(&view);
        popup->SetView(&view);
        EXPECT_TRUE(popup->Create(CSourceChangeDlg::IDD, &view));
        popup->SetWindowPos(nullptr, 20, 40, popup->GetWidth(), popup->GetHeight(), SWP_NOZORDER);
        harness::ShowActive(*popup);
        harness::DeliverPosted();
        // Anything posted while opening is drained, so ClosedNotices counts only what the test
        // causes.
        view.TakePosted();
        return *popup;
    }
    // Chooses a menu entry of style button k (1..4).
    void Choose(int k, UINT command)
    {
        // The menu's answer is queued before the click. Command 0 chooses no entry and is used
        // only to inspect the menu.
        Services().AnswerPopupMenu(command);
        // Style button ids are consecutive, so k = 1 is kFirstStyleButton.
        harness::Click(Item<CBitButton>(*popup, quick::kFirstStyleButton + static_cast<UINT>(k - 1)), QPoint(4, 4));
        harness::DeliverPosted();
    }
    int ClosedNotices()
    {
        // Drains every posted message, so each call counts only what arrived since the last drain.
        const auto posted = view.TakePosted();
        return static_cast<int>(std::count_if(posted.begin(), posted.end(),
            [](const RecordingMainView::Posted& p) { return p.message == WM_SOURCECHANGEDLG_CLOSED; }));
    }
    static std::vector<BYTE> LiveName()
    {
        const auto header = g_DeviceImage.Header();
        // The first kPresetNameSize bytes of the live header hold the current preset's name.
        return { header.begin(), header.begin() + static_cast<std::ptrdiff_t>(image::kPresetNameSize) };
    }

    RecordingMainView view;
    std::unique_ptr<CSourceChangeDlg> popup;
};

TEST_F(SourceChange, EachStyleButtonOffersItsPresetsThreeActionsInChinese)
{
    CSourceChangeDlg& dlg = Open();
    EXPECT_EQ(dlg.GetWidth(), quick::kBackgroundWidth);
    EXPECT_EQ(dlg.GetHeight(), quick::kBackgroundHeight);
    const char* english[] = { "Pop", "Jazz", "Rock", "Dance" };
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(
            Item<CBitButton>(dlg, quick::kFirstStyleButton + static_cast<UINT>(k - 1)).GetWindowText(), english[k - 1]);
        Choose(k, 0);
        const auto& items = Services().Popups().back().items;
        ASSERT_EQ(items.size(), 3u);
        // Each button owns three consecutive ids from 700. For k = 3 these are 706, 707 and 708,
        // in the order recall, store, delete.
        const UINT first = 700 + 3 * static_cast<UINT>(k - 1);
        EXPECT_EQ(items[0].text, "读取");
        EXPECT_EQ(items[1].text, "保存");
        EXPECT_EQ(items[2].text, "删除");
        for (UINT j = 0; j < 3; ++j)
            EXPECT_EQ(items[j].id, first + j);
    }
    popup.reset();
    // Set only for the new popup, which names button 4 in Chinese.
    g_bChineseUI = 1;
    CSourceChangeDlg& zh = Open();
    EXPECT_EQ(Item<CBitButton>(zh, quick::kFirstStyleButton + 3).GetWindowText(), "舞曲");
}

TEST_F(SourceChange, RecallStoreAndDeleteActOnTheButtonsPreset)
{
    struct Row {
        const char* name;
        UINT command;
        bool synced;
        bool connected;
        int answer; // the delete question's answer
        std::vector<int> readbacks;
        std::vector<RecordingMainView::Download> downloads;
        std::string storeName; // the store's name afterwards ("Old" untouched)
        std::string liveName;
        int nameItems; // item-134 frames sent
        int linkFailures;
    };
    const Row rows[] = {
        { "recall 2, synchronised", 703, true, true, 0, { 2 }, {}, "Old", "Old", 0, 0 },
        { "recall 2, not synchronised", 703, false, true, 0, {}, {}, "Old", "Live", 0, 0 },
        { "recall 1", 700, true, true, 0, { 1 }, {}, "Old", "Old", 0, 0 },
        { "recall 4", 709, true, true, 0, { 4 }, {}, "Old", "Old", 0, 0 },
        { "recall 5 refused", 712, true, true, 0, {}, {}, "Old", "Live", 0, 0 },
        { "store 3, synchronised", 707, true, true, 0, {}, { { 3, 1 } }, "3", "3", 0, 0 },
        { "store 3, no processor", 707, false, false, 0, {}, {}, "3", "3", 0, 1 },
        { "store 1", 701, true, true, 0, {}, { { 1, 1 } }, "1", "1", 0, 0 },
        { "store 4", 710, true, true, 0, {}, { { 4, 1 } }, "4", "4", 0, 0 },
        { "store 5 refused", 713, true, true, 0, {}, {}, "Old", "Live", 0, 0 },
        { "delete 2 after OK", 705, true, true, IDOK, {}, {}, "", "Live", 1, 0 },
        { "delete 2 cancelled", 705, true, true, IDCANCEL, {}, {}, "Old", "Live", 0, 0 },
        { "delete 2 not synchronised", 705, false, true, IDOK, {}, {}, "Old", "Live", 0, 0 },
        { "delete 1 after OK", 702, true, true, IDOK, {}, {}, "", "Live", 1, 0 },
        { "delete 4 after OK", 711, true, true, IDOK, {}, {}, "", "Live", 1, 0 },
        { "delete 5 refused, unasked", 714, true, true, 0, {}, {}, "Old", "Live", 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The preset comes from the command. For 707, (7 / 3) + 1 = 3, and (707 - 700) % 3 = 1
        // selects store. For 712, the preset is 5.
        const int k = static_cast<int>((row.command - 700) / 3 + 1);
        SetStoreName(k, Field("Old"));
        auto live = g_DeviceImage.Header();
        // The live name is zero-filled before "Live" is copied in, so the comparison covers the
        // whole field.
        std::fill_n(live.begin(), image::kPresetNameSize, BYTE { 0 });
        std::copy_n("Live", 4, live.begin());
        g_bLinkSynced = row.synced ? 1 : 0;
        view.connected = row.connected;
        view.readbacks.clear();
        view.downloads.clear();
        view.sent.clear();
        view.linkFailures = 0;
        Open();
        if (row.answer != 0)
            Services().AnswerMessageBox(row.answer);
        const std::size_t boxes = Services().Boxes().size();
        // Preset 5 has no button, so its action is called directly. Every action on preset 5 is
        // refused, and delete does not even ask.
        if (k <= quick::kStyles) {
            Choose(k, row.command);
        } else {
            // No button stands for it: the window is asked directly.
            void (CSourceChangeDlg::*const actions[])(int)
                = { &CSourceChangeDlg::Recall, &CSourceChangeDlg::Store, &CSourceChangeDlg::Delete };
            (popup.get()->*actions[(row.command - 700) % 3])(k);
            harness::DeliverPosted();
        }
        // The table shows that a recall copies the name only when synchronised, and a store writes
        // its name even without a processor but downloads only when connected. A delete clears the
        // store and sends one name item only when the question is confirmed while synchronised.
        EXPECT_EQ(view.readbacks, row.readbacks);
        EXPECT_EQ(view.downloads, row.downloads);
        EXPECT_EQ(StoreName(k), Field(row.storeName));
        EXPECT_EQ(LiveName(), Field(row.liveName));
        EXPECT_EQ(Services().Boxes().size() - boxes, row.answer != 0 ? 1u : 0u) << "the delete question";
        ASSERT_EQ(static_cast<int>(view.sent.size()), row.nameItems);
        if (row.nameItems == 1) {
            EXPECT_EQ(view.sent[0].item, SYS_PRESET_NAME);
            EXPECT_EQ(view.sent[0].source, k);
        }
        EXPECT_EQ(view.linkFailures, row.linkFailures);
        // The window stays whatever the action.
        EXPECT_EQ(ClosedNotices(), 0);
        EXPECT_NE(popup->GetSafeHwnd(), nullptr);
    }
    // No queued answer went unmatched across all the rows.
    EXPECT_EQ(Services().Mismatches(), 0);
}

TEST_F(SourceChange, CloseBoxAndLostActivationEachAskTheOwnerOnce)
{
    CSourceChangeDlg& dlg = Open();
    harness::Click(Item<CBitButton>(dlg, quick::kCloseButton), QPoint(4, 4));
    // A second click posts nothing more, and the popup stays until its owner destroys it.
    harness::Click(Item<CBitButton>(dlg, quick::kCloseButton), QPoint(4, 4));
    EXPECT_EQ(ClosedNotices(), 1);
    EXPECT_NE(dlg.GetSafeHwnd(), nullptr); // the owner destroys it

    Open();
    // Losing activation to the view posts exactly one closed notice.
    view.GetWidget()->activateWindow();
    ASSERT_TRUE(harness::RunUntil([&] { return QApplication::activeWindow() == view.GetWidget(); }));
    harness::DeliverPosted();
    EXPECT_EQ(ClosedNotices(), 1);
}

TEST_F(SourceChange, ItsOwnQuestionAndTheProgressWindowKeepItOpen)
{
    g_bLinkSynced = 1;
    CSourceChangeDlg& dlg = Open();
    // While the question's call has not yet been followed by its posted end, a lost activation closes nothing.
    Services().AnswerMessageBox(IDCANCEL);
    // Command 702 is the delete for preset 1. The popup stays busy until the question's posted end
    // is delivered, and an activation loss during that time closes nothing.
    dlg.SendMessage(WM_COMMAND, 702);
    ASSERT_TRUE(dlg.IsBusy());
    dlg.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(ClosedNotices(), 0);
    harness::DeliverPosted();
    EXPECT_FALSE(dlg.IsBusy());

    // A store's progress window takes the activation.
    CDisplayDlg progress(&view);
    ASSERT_TRUE(progress.Create(CDisplayDlg::IDD, &view));
    CDisplayDlg* const previous = g_pProgressDlg;
    g_pProgressDlg = &progress;
    // A busy progress window that takes the activation does not count as leaving the popup.
    progress.ShowBusy(1);
    progress.GetWidget()->activateWindow();
    ASSERT_TRUE(harness::RunUntil([&] { return QApplication::activeWindow() == progress.GetWidget(); }));
    harness::DeliverPosted();
    EXPECT_EQ(ClosedNotices(), 0);
    progress.HideBusy();
    g_pProgressDlg = previous;
    progress.DestroyWindow();
}

TEST_F(SourceChange, TheTopBandDragsTheWindowAndKeysCloseNothing)
{
    CSourceChangeDlg& dlg = Open();
    CRect before;
    dlg.GetWindowRect(&before);
    // A press at y = 40 is below the top band, so dragging does not move the window.
    harness::Press(dlg, QPoint(100, 40)); // below the band
    harness::MoveTo(dlg, QPoint(130, 60), Qt::LeftButton);
    harness::Release(dlg, QPoint(130, 60));
    CRect after;
    dlg.GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());

    // A press inside the band drags the window by the pointer's offset: (100, 10) to (130, 25)
    // moves it 30 right and 15 down.
    harness::Press(dlg, QPoint(100, 10));
    harness::MoveTo(dlg, QPoint(130, 25), Qt::LeftButton);
    harness::Release(dlg, QPoint(130, 25));
    dlg.GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 15);

    CBitButton& pop = Item<CBitButton>(dlg, quick::kFirstStyleButton);
    pop.SetFocus();
    // Neither key closes the popup or opens the focused button's menu. Focus moves to the popup
    // itself, so it is set back on the button before the next key.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        harness::KeyClick(pop, key);
        harness::DeliverPosted();
        EXPECT_NE(dlg.GetSafeHwnd(), nullptr);
        EXPECT_EQ(CWnd::GetFocus(), &dlg);
        EXPECT_EQ(ClosedNotices(), 0);
        EXPECT_TRUE(Services().Popups().empty()); // Return did not press the focused button
        pop.SetFocus();
    }
}

} // namespace
} // namespace presettest
