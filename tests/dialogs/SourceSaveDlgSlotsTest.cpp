// The preset store window's slots: labels, the name entry, the store road,
// the slot menu (recall, delete), the keys and its window pointer.

#include <gtest/gtest.h>

#include "tests/dialogs/PresetDialogFixture.h"

namespace presettest
{
namespace
{

using SourceSaveSlots = PresetDialogFixture;

// Six store names are set, then the window opens three times: connected in English, connected in
// Chinese, and disconnected. g_bChineseUI stays 1 for the last run, so its default labels are the
// Chinese ones.
TEST_F(SourceSaveSlots, LabelsShowTrimmedStoreNamesOnlyWhileConnected)
{
    struct Row {
        const char* name;
        std::string field; // store bytes, zero-filled
        const char* connected; // label while connected, English
    };
    // Each row is one slot, in order 1 to 6. An empty or all-space field falls back to the
    // numbered default label, and surrounding spaces are trimmed. A character cut in half at the
    // field's end shows as '?'.
    const Row rows[] = {
        { "empty", "", "Source1" },
        { "spaces around", " Rock ", "Rock" },
        { "chinese", "\xD2\xA1\xB9\xF6", "摇滚" },
        { "read back: 13 bytes and two spaces", "ABCDEFGHIJKLM  ", "ABCDEFGHIJKLM" },
        { "13th byte half a character", "ABCDEFGHIJKL\xD2  ", "ABCDEFGHIJKL?" },
        { "blank", "   ", "Source6" },
    };
    // Slot s takes row s - 1, so the row names in failure messages match the slots.
    for (int s = 1; s <= 6; ++s)
        SetStoreName(s, Field(rows[s - 1].field));

    RecordingMainView view;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        for (int s = 1; s <= 6; ++s)
            EXPECT_EQ(SlotText(dlg, s), rows[s - 1].connected) << rows[s - 1].name;
    });
    // Only the default labels and the title follow the language; slot 2's stored name reads the
    // same.
    g_bChineseUI = 1;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        EXPECT_EQ(SlotText(dlg, 1), "音效1");
        EXPECT_EQ(SlotText(dlg, 2), "Rock");
        EXPECT_EQ(SlotText(dlg, 6), "音效6");
        EXPECT_EQ(dlg.GetWindowText(), "音效保存");
    });
    // While disconnected every slot shows its default label, even a slot that holds a name.
    view.connected = false;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        for (int s = 1; s <= 6; ++s)
            EXPECT_EQ(SlotText(dlg, s), "音效" + std::to_string(s)) << rows[s - 1].name;
    });
}

// For each row, slot 3 is cleared, a name is typed and OK is pressed. The edit refuses input past
// the field's limits. What it shows before OK is what reaches the store, the device image header
// and the button.
TEST_F(SourceSaveSlots, NameEntryStoresWhatTheFieldHolds)
{
    struct Row {
        const char* name;
        QString typed;
        std::string shown; // the edit before OK
        std::string field; // store 3's bytes after OK
    };
    const Row rows[] = {
        { "ascii", "Rock", "Rock", "Rock" },
        { "chinese and a digit", QString::fromUtf8("音效3"), "音效3",
            "\xD2\xF4\xD0\xA7"
            "3" },
        { "16th ascii refused", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO" },
        { "eighth chinese refused", QString::fromUtf8("一二三四五六七a八"), "一二三四五六七a",
            "\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF"
            "a" },
        { "emoji refused",
            QString::fromUtf8("a\xF0\x9F\x8E\xB5"
                              "b"),
            "ab", "ab" },
    };
    // The link is marked synchronised, so each store is downloaded and raises no message box.
    g_bLinkSynced = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingMainView view;
        // Slot 3 starts empty in every row, so no name is left over from the previous row.
        SetStoreName(3, {});
        std::string shown;
        RunStore(view, [&](CSourceSaveDlg& dlg) {
            AnswerNameEntry(row.typed, true, true, &shown);
            ClickSlot(dlg, 3);
            EXPECT_EQ(SlotText(dlg, 3), row.shown) << "the button shows the stored name";
        });
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(StoreName(3), Field(row.field));
        // The first 16 bytes of the device image header receive the same field as the store.
        EXPECT_EQ(
            std::vector<BYTE>(g_DeviceImage.Header().begin(), g_DeviceImage.Header().begin() + 16), Field(row.field));
        EXPECT_EQ(view.presetCaptions, 1);
        // Exactly one download follows each store, and it names slot 3.
        EXPECT_EQ(view.downloads, (std::vector<RecordingMainView::Download> { { 3, 1 } }));
        EXPECT_TRUE(Services().Boxes().empty());
    }
}

// Blank names raise a message and cancel raises none. In every case the old name, the device image
// and the view's counters stay as they were.
TEST_F(SourceSaveSlots, BlankNameOrCancelChangesNothing)
{
    struct Row {
        const char* name;
        QString typed;
        bool ok;
        const char* message;
    };
    const Row rows[] = {
        { "empty", "", true, "The name can not be all spaces!" },
        { "spaces", "   ", true, "The name can not be all spaces!" },
        { "cancel", "Rock", false, nullptr },
    };
    g_bLinkSynced = 1;
    SetStoreName(2, Field("Old"));
    // The image is copied once before the rows, and every row compares the live image against it.
    const PresetImage live = g_DeviceImage;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingMainView view;
        // Message boxes accumulate across rows, so each row counts only the boxes it adds.
        const std::size_t boxes = Services().Boxes().size();
        RunStore(view, [&](CSourceSaveDlg& dlg) {
            AnswerNameEntry(row.typed, row.ok);
            ClickSlot(dlg, 2);
            EXPECT_EQ(SlotText(dlg, 2), "Old");
        });
        EXPECT_EQ(StoreName(2), Field("Old"));
        EXPECT_EQ(g_DeviceImage.bytes, live.bytes);
        EXPECT_EQ(view.presetCaptions, 0);
        EXPECT_TRUE(view.downloads.empty());
        EXPECT_EQ(view.linkFailures, 0);
        if (row.message) {
            ASSERT_EQ(Services().Boxes().size(), boxes + 1);
            EXPECT_EQ(Services().Boxes().back().text, row.message);
        } else {
            EXPECT_EQ(Services().Boxes().size(), boxes);
        }
    }
    // The same refusal is shown again, now with the Chinese text for a name of two spaces.
    g_bChineseUI = 1;
    RecordingMainView view;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        AnswerNameEntry("  ");
        ClickSlot(dlg, 2);
    });
    EXPECT_EQ(Services().Boxes().back().text, "组名不能全为空格!");
}

// An empty reply keeps the entry's starting text, which is the slot's default label, and that
// label is stored.
TEST_F(SourceSaveSlots, DefaultLabelStoresAsItReadsAndTheEntryShowsItsTexts)
{
    RecordingMainView view;
    std::string initial;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        AnswerNameEntry("", true, false, nullptr, &initial);
        ClickSlot(dlg, 4);
    });
    EXPECT_EQ(initial, "Source4");
    EXPECT_EQ(StoreName(4), Field("Source4"));

    g_bChineseUI = 1;
    // The entry is run on its own here. Its texts follow the language and its edit starts with the
    // buffer's text. Escape leaves the buffer untouched even after typing.
    CInputSourceNameDlg entry;
    std::string name = "Keep";
    entry.SetNameBuffer(&name);
    const int result = harness::RunModal(entry, [&] {
        EXPECT_EQ(entry.GetWindowText(), "请输入音效名");
        EXPECT_EQ(Item<CWnd>(entry, preset::kNameLabel).GetWindowText(), "音效组名:");
        EXPECT_EQ(Item<CWnd>(entry, IDOK).GetWindowText(), "确定");
        EXPECT_EQ(Item<CWnd>(entry, IDCANCEL).GetWindowText(), "取消");
        CEdit& edit = Item<CEdit>(entry, preset::kNameEdit);
        EXPECT_EQ(edit.GetWindowText(), "Keep");
        harness::TypeText(edit, "x");
        harness::KeyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(name, "Keep");
}

// Without a processor the name still reaches the store and the image header, and the caption
// updates. The view records one link failure and no download.
TEST_F(SourceSaveSlots, StoreWithoutAProcessorRenamesLocallyAndReportsTheLink)
{
    RecordingMainView view;
    view.connected = false;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        AnswerNameEntry("Live");
        ClickSlot(dlg, 5);
        EXPECT_EQ(SlotText(dlg, 5), "Live");
    });
    EXPECT_EQ(StoreName(5), Field("Live"));
    EXPECT_EQ(g_DeviceImage.Header()[0], 'L');
    EXPECT_EQ(view.presetCaptions, 1);
    EXPECT_EQ(view.linkFailures, 1);
    EXPECT_TRUE(view.downloads.empty());
}

// Recall from the menu reads back the chosen slot, and the window remembers that slot. The second
// opening shows that menu commands sent without a chosen slot do nothing.
TEST_F(SourceSaveSlots, SlotMenuRemembersTheSlotAndOffersItsThreeCommands)
{
    RecordingMainView view;
    g_bChineseUI = 1;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        EXPECT_EQ(dlg.GetSlot(), 0);
        // While the window is open, g_pSourceSaveWnd points at it.
        EXPECT_EQ(g_pSourceSaveWnd, &dlg);
        ChooseFromSlotMenu(dlg, 4, preset::kMenuLoad);
        EXPECT_EQ(dlg.GetSlot(), 4);
    });
    ASSERT_EQ(Services().Popups().size(), 1u);
    const auto& popup = Services().Popups()[0];
    ASSERT_EQ(popup.items.size(), 3u);
    EXPECT_EQ(popup.items[0].text, "读取");
    EXPECT_EQ(popup.items[1].text, "保存");
    EXPECT_EQ(popup.items[2].text, "删除");
    EXPECT_EQ(popup.items[0].id, 3001u);
    EXPECT_EQ(popup.items[1].id, 3002u);
    EXPECT_EQ(popup.items[2].id, 3003u);
    // The popup's flags must include TPM_CENTERALIGN.
    EXPECT_EQ(popup.flags & TPM_CENTERALIGN, TPM_CENTERALIGN);
    EXPECT_EQ(view.readbacks, std::vector<int> { 4 });

    g_bChineseUI = 0;
    RunStore(view, [&](CSourceSaveDlg& dlg) {
        EXPECT_EQ(dlg.GetSlot(), 0) << "every opening forgets the slot";
        // No slot has been chosen in this opening, so recall and delete are ignored: no readback
        // and no question box.
        dlg.SendMessage(WM_COMMAND, preset::kMenuLoad);
        dlg.SendMessage(WM_COMMAND, preset::kMenuDelete);
        AnswerNameEntry("Menu");
        // Store from the menu opens the name entry for slot 2, just as a click does.
        ChooseFromSlotMenu(dlg, 2, preset::kMenuSave);
    });
    EXPECT_EQ(Services().Popups().back().items[2].text, "Delete");
    EXPECT_EQ(view.readbacks, std::vector<int> { 4 }) << "no slot remembered: nothing";
    EXPECT_EQ(StoreName(2), Field("Menu"));
    EXPECT_EQ(Services().Boxes().size(), 0u);
}

// The delete question is asked in every row. The name is cleared, and a zeroed name frame sent,
// only when the answer is OK and the link is synchronised.
TEST_F(SourceSaveSlots, DeleteClearsTheNameOnlyAfterOkWhileSynchronised)
{
    struct Row {
        const char* name;
        bool synced;
        int answer;
        bool deleted;
    };
    const Row rows[] = {
        { "ok, synchronised", true, IDOK, true },
        { "cancel", true, IDCANCEL, false },
        { "not synchronised", false, IDOK, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_bLinkSynced = row.synced ? 1 : 0;
        SetStoreName(6, Field("Gone"));
        RecordingMainView view;
        // Queues the answer returned by the next message box.
        Services().AnswerMessageBox(row.answer);
        RunStore(view, [&](CSourceSaveDlg& dlg) {
            ChooseFromSlotMenu(dlg, 6, preset::kMenuDelete);
            EXPECT_EQ(SlotText(dlg, 6), row.deleted ? "Source6" : "Gone");
        });
        EXPECT_EQ(Services().Boxes().back().text, "Are you delete this Source Data?");
        EXPECT_EQ(Services().Boxes().back().type & MB_TYPEMASK, MB_OKCANCEL);
        EXPECT_EQ(StoreName(6), row.deleted ? Field("") : Field("Gone"));
        if (row.deleted) {
            ASSERT_EQ(view.sent.size(), 1u);
            EXPECT_EQ(view.sent[0].item, SYS_PRESET_NAME);
            EXPECT_EQ(view.sent[0].source, 6);
            const auto& frame = view.sent[0].frame;
            // The frame must hold the 16-byte payload past frame::kPayload before it is sliced.
            ASSERT_GE(frame.size(), frame::kPayload + 16);
            const auto payload = frame.begin() + frame::kPayload;
            EXPECT_EQ(std::vector<BYTE>(payload, payload + 16), Field(""));
        } else {
            EXPECT_TRUE(view.sent.empty());
        }
    }
}

// Return on a focused slot ends the window with IDOK, opening no entry and storing nothing. Escape
// ends it with IDCANCEL.
TEST_F(SourceSaveSlots, EnterOnASlotEndsTheWindowWithoutANameEntry)
{
    RecordingMainView view;
    const std::vector<BYTE> before = StoreName(2);
    const int enter = RunStore(view, [&](CSourceSaveDlg& dlg) {
        CBitButton& slot = Slot(dlg, 2);
        slot.SetFocus();
        harness::KeyClick(slot, Qt::Key_Return);
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    EXPECT_EQ(enter, IDOK);
    EXPECT_EQ(StoreName(2), before);
    EXPECT_TRUE(view.downloads.empty());
    EXPECT_EQ(view.presetCaptions, 0);
    const int escape = RunStore(view, [&](CSourceSaveDlg& dlg) { harness::KeyClick(Slot(dlg, 2), Qt::Key_Escape); });
    EXPECT_EQ(escape, IDCANCEL);
}

} // namespace
} // namespace presettest
