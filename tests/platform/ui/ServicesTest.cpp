// Message boxes, file and print dialogs and popup menus through the
// replaceable service: what is asked is recorded, answers come from scripts.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestApp.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ScriptedUiServices.h"
#include "platform/ui/Wnd.h"

namespace
{

// The fixture installs a ScriptedUiServices for the whole test. Members are built in declaration
// order, so services exists before installed refers to it and is destroyed after it.
class ServicesTest : public WindowTest
{
protected:
    // This name becomes the caption that AfxMessageBox records. TearDown clears it so later tests
    // start without one.
    void SetUp() override { AfxSetAppName("ORVANTA-Pro"); }
    void TearDown() override { AfxSetAppName({}); }
    ScriptedUiServices services;
    ScopedUiServices installed { services };
};

TEST_F(ServicesTest, MessageBoxAnswersAsScriptedAndRecordsItsText)
{
    // Answers are queued before the call that uses them. The scripted service returns IDNO without
    // showing a box.
    services.AnswerMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox("恢复出厂设置?", MB_YESNO | MB_ICONQUESTION), IDNO);
    CWnd owner;
    ASSERT_TRUE(owner.Create(WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    services.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(owner.MessageBox("Save?", "Preset", MB_OKCANCEL), IDCANCEL);
    // Boxes() keeps every request, in the order it was made.
    ASSERT_EQ(services.Boxes().size(), 2u);
    EXPECT_EQ(services.Boxes()[0].text, "恢复出厂设置?");
    EXPECT_EQ(services.Boxes()[0].caption, "ORVANTA-Pro");
    EXPECT_EQ(services.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
    // AfxMessageBox records a null owner, while CWnd::MessageBox records the window's handle.
    EXPECT_EQ(services.Boxes()[0].owner, nullptr);
    EXPECT_EQ(services.Boxes()[1].caption, "Preset");
    EXPECT_EQ(services.Boxes()[1].owner, owner.GetSafeHwnd());
    // Both answers fit their buttons: IDNO for a YESNO box, IDCANCEL for an OKCANCEL one. So
    // nothing counts as a mismatch.
    EXPECT_EQ(services.Mismatches(), 0);
    // Both queued answers were used up by the two boxes.
    EXPECT_EQ(services.PendingAnswers(), 0u);
}

// Qt's own boxes and menus in place of the scripted ones. A box or menu that
// nothing closes would wait for ever: a safety net closes it, and the test fails.
class QtServicesTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // SetUiServices returns the service that was in place, and TearDown puts it back.
        m_scripted = SetUiServices(nullptr);
        m_net.setSingleShot(true);
        // On timeout the net closes the active popup, or else the active modal widget. It also
        // sets m_leftOpen, which makes TearDown fail the test.
        QObject::connect(&m_net, &QTimer::timeout, [this] {
            m_leftOpen = true;
            QWidget* open = QApplication::activePopupWidget();
            if (open == nullptr)
                open = QApplication::activeModalWidget();
            if (open != nullptr)
                open->close();
        });
    }
    void TearDown() override
    {
        EXPECT_FALSE(m_leftOpen);
        SetUiServices(m_scripted);
    }
    // Around each call that opens a box or a menu.
    void ArmNet() { m_net.start(10000); }
    // Stopping the net as soon as the call returns keeps it from firing into a later box.
    void DisarmNet() { m_net.stop(); }

private:
    IUiServices* m_scripted = nullptr;
    // This is a single-shot timer, armed for 10 seconds by ArmNet.
    QTimer m_net;
    bool m_leftOpen = false;
};

// Qt's boxes: what runs in a box's loop may close it, and it answers as a
// user closing it would (Cancel where it has one, else its only button).
using QtMessageBoxes = QtServicesTest;

TEST_F(QtMessageBoxes, ABoxClosedFromItsLoopAnswersAsClosedByTheUser)
{
    // Each pair is a box type and the answer a user closing it would give: IDOK where OK is the
    // only button, IDCANCEL where there is a Cancel.
    for (const auto& [type, answer] : { std::pair { MB_OK, IDOK }, std::pair { MB_OKCANCEL, IDCANCEL } }) {
        int openInside = -1;
        ArmNet();
        // A zero-delay timer runs inside the box's event loop, because MessageBox does not return
        // until the box closes. That is how the lambda sees one open box.
        QTimer::singleShot(0, [&] {
            openInside = UiServices().OpenMessageBoxes();
            UiServices().CloseMessageBox(1); // no such box: nothing
            // Index 0 names the box that is open, so this call closes it.
            UiServices().CloseMessageBox(0);
        });
        EXPECT_EQ(UiServices().MessageBox(nullptr, "unable to connect", "", type), answer);
        DisarmNet();
        // openInside == 1 proves the lambda ran while the box was still open.
        EXPECT_EQ(openInside, 1);
        EXPECT_EQ(UiServices().OpenMessageBoxes(), 0);
    }
}

// Qt's popup menus: a check mark only on a checked item, a greyed item
// disabled; the chosen item's id comes back, 0 when the menu closes unchosen.
using QtPopupMenus = QtServicesTest;

TEST_F(QtPopupMenus, OnlyACheckedItemShowsACheckAndAGreyedOneIsDisabled)
{
    // The three items are checked, plain and greyed, in that order.
    const std::vector<MenuItem> items = { MenuCommand("Chinese", 101, MF_CHECKED), MenuCommand("About", 102),
        MenuCommand("Firmware Update", 103, MF_GRAYED) };
    struct Seen {
        std::string text;
        bool checkable, checked, enabled;
        // The defaulted == lets the whole vector of seen items be compared at once.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const bool choose : { false, true }) {
        SCOPED_TRACE(choose ? "chosen" : "closed");
        seen.clear();
        ArmNet();
        // This lambda runs inside the menu's loop. If no menu is active, seen stays empty and the
        // comparison below fails.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* a : menu->actions())
                seen.push_back({ a->text().toStdString(), a->isCheckable(), a->isChecked(), a->isEnabled() });
            if (!choose) {
                menu->close();
                return;
            }
            // Making the second action active and pressing Return chooses "About", whose id is
            // 102.
            menu->setActiveAction(menu->actions().at(1));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
        });
        EXPECT_EQ(UiServices().TrackPopupMenu(nullptr, items, 20, 20, 0), choose ? 102u : 0u);
        DisarmNet();
        // Only the checked item is checkable at all, and only the greyed item is disabled.
        EXPECT_EQ(seen,
            (std::vector<Seen> { { "Chinese", true, true, true }, { "About", false, false, true },
                { "Firmware Update", false, false, false } }));
    }
}

TEST_F(ServicesTest, UnscriptedOrImpossibleAnswersTakeTheDefaultButton)
{
    // Default button: with MB_DEFBUTTON2, YESNO gives IDNO; MB_OK has one button, so MB_DEFBUTTON3
    // still gives IDOK. A scripted IDYES cannot answer MB_OK, so the box gives IDOK and counts one
    // mismatch.
    const struct {
        UINT type;
        int scripted; // 0: none
        int answer;
        int mismatches;
    } cases[] = {
        { MB_OK, 0, IDOK, 0 },
        { MB_OKCANCEL, 0, IDOK, 0 },
        { MB_YESNO | MB_DEFBUTTON2, 0, IDNO, 0 },
        { MB_YESNOCANCEL | MB_DEFBUTTON3, 0, IDCANCEL, 0 },
        { MB_OK | MB_DEFBUTTON3, 0, IDOK, 0 },
        { MB_OK, IDYES, IDOK, 1 },
        { MB_RETRYCANCEL, IDRETRY, IDRETRY, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case gets a fresh service, so mismatches and queued answers do not carry over from
        // one case to the next.
        ScriptedUiServices fresh;
        ScopedUiServices use(fresh);
        if (c.scripted != 0)
            fresh.AnswerMessageBox(c.scripted);
        EXPECT_EQ(AfxMessageBox("?", c.type), c.answer);
        EXPECT_EQ(fresh.Mismatches(), c.mismatches);
    }
}

TEST_F(ServicesTest, FileDialogPassesItsRequestAndSplitsTheChosenPath)
{
    // The filter is "label|patterns|" pairs ending in "||". The second pair lists two patterns
    // separated by "; ".
    CFileDialog save(
        FALSE, "dsps", "Preset1", OFN_OVERWRITEPROMPT, "Preset (*.dsps)|*.dsps|All presets|*.dsps; *.dspa||");
    EXPECT_EQ(save.DoModal(), IDCANCEL); // unscripted: cancelled
    EXPECT_EQ(save.GetPathName(), "");
    // The file name has a dot in it. The extension is taken after the last dot, and the title
    // keeps "Hall.2".
    services.AnswerFileDialog("/home/user/rooms/Hall.2.dsps");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/home/user/rooms/Hall.2.dsps");
    EXPECT_EQ(save.GetFileName(), "Hall.2.dsps");
    EXPECT_EQ(save.GetFileExt(), "dsps");
    EXPECT_EQ(save.GetFileTitle(), "Hall.2");

    // Both DoModal calls are recorded, including the cancelled one. Index 1 is the request that
    // was answered.
    ASSERT_EQ(services.FileDialogs().size(), 2u);
    const FileDialogRequest& r = services.FileDialogs()[1];
    // The first constructor argument was FALSE, so the request is for saving, not opening.
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.defaultExt, "dsps");
    EXPECT_EQ(r.fileName, "Preset1");
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].label, "Preset (*.dsps)");
    // The pattern list is split at ';' and the space after it is dropped.
    EXPECT_EQ(r.filters[1].patterns, (std::vector<std::string> { "*.dsps", "*.dspa" }));
}

TEST(FileFilter, ParsesPairsUpToTheDoubleBar)
{
    // An empty string, or a label with no patterns after it, gives no pair.
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_TRUE(ParseFileFilter("label only").empty());
    // Parsing stops at the first "||", so "B|*.b" is never read.
    const auto f = ParseFileFilter("A|*.a||B|*.b||");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].patterns, (std::vector<std::string> { "*.a" }));
    // The trailing label B has an empty pattern list and adds no entry.
    EXPECT_EQ(ParseFileFilter("A|*.a|B|").size(), 1u);
}

TEST(FileFilter, TheDialogShowsEachPatternOnceSeparatedBySpaces)
{
    const struct {
        const char* label;
        std::vector<std::string> patterns;
        const char* shown;
    } rows[] = {
        { "Mode files (*.klac)", { "*.klac" }, "Mode files (*.klac)" },
        { "Excel(*.xls)", { "*.xls" }, "Excel(*.xls)" },
        { "*.dsps", { "*.dsps" }, "*.dsps" },
        { "*.dsps;*.dspa", { "*.dsps", "*.dspa" }, "*.dsps *.dspa" },
        { "Presets (*.dspa; *.dsps)", { "*.dsps", "*.dspa" }, "Presets (*.dsps *.dspa)" },
        { "Firmware", { "*.mva", "*.contr" }, "Firmware (*.mva *.contr)" },
        { "*.dsps", { "*.dsps", "*.dspa" }, "*.dsps (*.dsps *.dspa)" },
        { "Old (*.dsp)", { "*.dsps" }, "Old (*.dsp) (*.dsps)" },
        { "Rooms (2)", { "*.klac" }, "Rooms (2) (*.klac)" },
        { "Rooms 2)", { "*.klac" }, "Rooms 2) (*.klac)" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(FileDialogFilter({ row.label, row.patterns }), row.shown) << row.label;
}

TEST_F(ServicesTest, PrintDialogAnswersAsScripted)
{
    // Unscripted, the dialog is cancelled. After AnswerPrintDialog(true) it returns IDOK.
    CPrintDialog print(FALSE);
    EXPECT_EQ(print.DoModal(), IDCANCEL);
    services.AnswerPrintDialog(true);
    EXPECT_EQ(print.DoModal(), IDOK);
    ASSERT_EQ(services.PrintDialogs().size(), 2u);
    // The request carries a pointer to the dialog's own printer object, and setupOnly is false.
    EXPECT_EQ(services.PrintDialogs()[1].printer, &print.Printer());
    EXPECT_FALSE(services.PrintDialogs()[1].setupOnly);
}

class MenuTest : public ServicesTest
{
protected:
    // ServicesTest::SetUp runs first so the app name is set. The template is then registered under
    // id 9100 for LoadMenu.
    void SetUp() override
    {
        ServicesTest::SetUp();
        MenuTemplate menu;
        menu.id = 9100;
        // The first popup has four entries, including a separator. The second popup nests the
        // popup "Front" before the command "Open".
        menu.items = {
            MenuPopup("",
                { MenuCommand("Firmware Update", 32777), MenuSeparator(), MenuCommand("Chinese", 32774),
                    MenuCommand("Off", 32780, MF_GRAYED) }),
            MenuPopup(" ", { MenuPopup("Front", { MenuCommand("High", 32794) }), MenuCommand("Open", 32827) }),
        };
        RegisterMenu(menu);
    }
};

// Records the commands that reach it.
class CommandSink : public CWnd
{
public:
    std::vector<UINT> commands;

protected:
    // LOWORD of wParam is the command id. Returning TRUE marks the command as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST_F(MenuTest, LoadedMenuGivesItsPopupsEntriesAndTexts)
{
    CMenu menu;
    // Id 1 was never registered, so loading it fails.
    EXPECT_FALSE(menu.LoadMenu(1));
    ASSERT_TRUE(menu.LoadMenu(9100));
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    // A popup entry reports 0xFFFFFFFF, a separator reports 0, and a position out of range also
    // reports 0xFFFFFFFF.
    EXPECT_EQ(menu.GetMenuItemID(0), 0xFFFFFFFFu);
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 4);
    EXPECT_EQ(popup->GetMenuItemID(0), 32777u);
    EXPECT_EQ(popup->GetMenuItemID(1), 0u);
    EXPECT_EQ(popup->GetMenuItemID(9), 0xFFFFFFFFu);
    // Position 0 of this popup is a command entry, so it has no submenu.
    EXPECT_EQ(popup->GetSubMenu(0), nullptr);
    EXPECT_EQ(menu.GetSubMenu(-1), nullptr);
    EXPECT_EQ(menu.GetSubMenu(1)->GetSubMenu(0)->GetMenuItemID(0), 32794u);
    std::string text;
    // GetMenuString returns the text's length: 4 for "High", 7 for "Chinese", and 0 for a position
    // past the end.
    EXPECT_EQ(menu.GetMenuString(32794, text, MF_BYCOMMAND), 4);
    EXPECT_EQ(text, "High");
    EXPECT_EQ(popup->GetMenuString(2, text, MF_BYPOSITION), 7);
    EXPECT_EQ(text, "Chinese");
    EXPECT_EQ(popup->GetMenuString(4, text, MF_BYPOSITION), 0);
    EXPECT_TRUE(menu.DestroyMenu());
    // After DestroyMenu the count is -1, which tells a destroyed menu apart from an empty one.
    EXPECT_EQ(menu.GetMenuItemCount(), -1);
}

TEST_F(MenuTest, TrackedPopupPostsOrReturnsTheScriptedChoice)
{
    CommandSink owner;
    ASSERT_TRUE(owner.Create(WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(9100));
    CMenu* popup = menu.GetSubMenu(0);

    // Without TPM_RETURNCMD the chosen id is posted to the owner as WM_COMMAND, and TrackPopupMenu
    // returns TRUE.
    services.AnswerPopupMenu(32774);
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, 90, 45, &owner));
    EXPECT_TRUE(owner.commands.empty()); // posted, not sent
    // RunUntil keeps handling events until the posted command arrives.
    ASSERT_TRUE(RunUntil([&] { return !owner.commands.empty(); }));
    EXPECT_EQ(owner.commands, (std::vector<UINT> { 32774 }));
    ASSERT_EQ(services.Popups().size(), 1u);
    EXPECT_EQ(services.Popups()[0].x, 90);
    EXPECT_EQ(services.Popups()[0].y, 45);
    // All four entries of the first popup are recorded, the separator included.
    EXPECT_EQ(services.Popups()[0].items.size(), 4u);
    EXPECT_EQ(services.Popups()[0].owner, owner.GetSafeHwnd());

    services.AnswerPopupMenu(32794); // in a submenu
    // With TPM_RETURNCMD the id comes back as the return value instead of being posted, even for
    // an entry inside a nested submenu.
    EXPECT_EQ(menu.GetSubMenu(1)->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 32794u);
    services.AnswerPopupMenu(32780); // grayed: nothing is chosen
    // The scripted id is greyed, so nothing is chosen and the answer counts as a mismatch.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0u);
    EXPECT_EQ(services.Mismatches(), 1);
    // DeliverPosted afterwards shows that nothing further was posted, so the owner still has only
    // its first command.
    EXPECT_FALSE(popup->TrackPopupMenu(0, 0, 0, &owner)); // unscripted: dismissed
    DeliverPosted();
    EXPECT_EQ(owner.commands.size(), 1u);
}

TEST_F(MenuTest, ChecksAndGreysReachEntriesByCommandThroughPopupsOrByPositionAndShowInEveryCopy)
{
    CMenu menu;
    EXPECT_EQ(menu.CheckMenuItem(32794, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu); // nothing loaded
    ASSERT_TRUE(menu.LoadMenu(9100));
    CMenu* roles = menu.GetSubMenu(1);
    CMenu* front = roles->GetSubMenu(0);
    // flagsOf reads an entry's raw flags by position. The caller keeps pos within the menu's
    // entries.
    const auto flagsOf = [](const CMenu& m, int pos) { return m.Items()[static_cast<size_t>(pos)].flags; };

    // By command, from the top: found two popups down, and the popup taken before sees it.
    EXPECT_EQ(menu.CheckMenuItem(32794, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Each call returns the state before the change: unchecked the first time, already checked the
    // second.
    EXPECT_EQ(menu.CheckMenuItem(32794, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    // front was taken before the check was set, yet it sees the check.
    EXPECT_EQ(flagsOf(*front, 0), MF_CHECKED);
    // Through the popup: the parent's entries and a fresh popup see it.
    EXPECT_EQ(front->EnableMenuItem(32794, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // The parent's entry for the second popup still carries MF_POPUP.
    EXPECT_EQ(flagsOf(menu, 1) & MF_POPUP, MF_POPUP);
    EXPECT_EQ(menu.Items()[1].popup[0].popup[0].flags, MF_CHECKED | MF_GRAYED);
    EXPECT_EQ(menu.EnableMenuItem(32794, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(menu.CheckMenuItem(32794, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // Once enabled and unchecked again, the entry is back to a plain MF_STRING.
    EXPECT_EQ(flagsOf(*front, 0), MF_STRING);
    // An entry greyed in its template reports it; a separator and an unknown id are no entries.
    CMenu* first = menu.GetSubMenu(0);
    // 32780 was greyed in the template, so the call returns MF_GRAYED as its previous state.
    EXPECT_EQ(menu.EnableMenuItem(32780, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    // Id 0 belongs to the separator, and looking it up by command finds nothing.
    EXPECT_EQ(menu.EnableMenuItem(0, MF_BYCOMMAND | MF_GRAYED), 0xFFFFFFFFu);
    EXPECT_EQ(menu.CheckMenuItem(12345, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);

    // By position: only this menu's own entries, and a popup entry keeps being a popup.
    EXPECT_EQ(first->EnableMenuItem(2, MF_BYPOSITION | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(flagsOf(*first, 2), MF_DISABLED);
    EXPECT_EQ(roles->CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    // A check on a popup entry is added to its MF_POPUP, and GetSubMenu still returns the same
    // front.
    EXPECT_EQ(flagsOf(*roles, 0), MF_POPUP | MF_CHECKED);
    EXPECT_EQ(roles->GetSubMenu(0), front);
    // The first popup has four entries, so position 4 is past the end.
    EXPECT_EQ(first->CheckMenuItem(4, MF_BYPOSITION | MF_CHECKED), 0xFFFFFFFFu);

    // A greyed entry cannot be chosen; the tracked entries carry the marks.
    menu.EnableMenuItem(32827, MF_BYCOMMAND | MF_GRAYED);
    services.AnswerPopupMenu(32827);
    EXPECT_EQ(roles->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0u);
    ASSERT_FALSE(services.Popups().empty());
    EXPECT_EQ(services.Popups().back().items[1].flags, MF_GRAYED);

    // Loading again starts from the template.
    ASSERT_TRUE(menu.LoadMenu(9100));
    EXPECT_EQ(menu.GetSubMenu(0)->Items()[2].flags, MF_STRING);
}

} // namespace
