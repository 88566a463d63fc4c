// Dialogs from templates: controls and their rectangles, binding of member
// objects, data exchange, modal results and the dialog keys.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestApp.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScriptedUiServices.h"
#include "platform/ui/StdControls.h"

namespace
{

// A check box or radio button of the tests: keeps its check state and answers
// the button messages that data exchange uses.
class TestCheck : public CWnd
{
public:
    // radio picks the dialog code: DLGC_RADIOBUTTON when true, otherwise 0.
    explicit TestCheck(bool radio)
        : m_radio(radio)
    {
    }
    // Check state as BM_GETCHECK returns it: 0 for unchecked, 1 for checked.
    int check = 0;

protected:
    // BM_GETCHECK and BM_SETCHECK are answered from check, so DDX_Check and DDX_Radio can read and
    // write it; every other message goes to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == BM_GETCHECK)
            return check;
        if (message == BM_SETCHECK) {
            check = static_cast<int>(wParam);
            return 0;
        }
        if (message == WM_GETDLGCODE)
            return m_radio ? DLGC_RADIOBUTTON : 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    bool m_radio;
};

// A push button of the tests.
class TestPush : public CWnd
{
protected:
    // Reports itself to the dialog as a push button that is not the default.
    UINT OnGetDlgCode() override { return DLGC_UNDEFPUSHBUTTON; }
};

// A member control class that takes over a template control.
class BoundControl : public CStatic
{
public:
    // Set when binding calls PreSubclassWindow.
    bool presubclassed = false;
    // Every message the member's window procedure receives, in order.
    std::vector<UINT> messages;
    int clicks = 0;

protected:
    void PreSubclassWindow() override { presubclassed = true; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        return CStatic::WindowProc(message, wParam, lParam);
    }
    void OnLButtonDown(UINT, CPoint) override { ++clicks; }
};

constexpr UINT kTemplate = 9001;
constexpr UINT kChildTemplate = 9002;
// Control ids in template order; no test registers kUnknown's class "NoSuchClass".
constexpr int kLabel = 1000, kName = 1001, kCount = 1002, kCheck = 1003, kRadio0 = 1004, kRadio1 = 1005, kRadio2 = 1006,
              kHidden = 1007, kDisabled = 1008, kUnknown = 1009, kApply = 1010;

DialogTemplate TestTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.cx = 200;
    t.cy = 100;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = "Test dialog";
    t.fontFace = "Arial";
    t.fontPoints = 8; // 1.5 x 1.75 pixels per unit
    // Pixel rects come from units x 1.5 and x 1.75: kLabel (10, 20, 40, 12) becomes (15, 35, 75,
    // 56). WS_GROUP starts groups at kName, kRadio0 and kHidden, so the three radios form one
    // group. kHidden lacks WS_VISIBLE and kDisabled carries WS_DISABLED.
    t.items = {
        { kLabel, "STATIC", 10, 20, 40, 12, "Name:", WS_VISIBLE },
        { kName, "TestEdit", 60, 20, 80, 12, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP },
        { kCount, "TestEdit", 60, 36, 30, 12, "", WS_VISIBLE | WS_TABSTOP },
        { kCheck, "TestCheck", 10, 52, 50, 10, "Loud", WS_VISIBLE | WS_TABSTOP },
        { kRadio0, "TestRadio", 10, 64, 30, 10, "A", WS_VISIBLE | WS_GROUP | WS_TABSTOP },
        { kRadio1, "TestRadio", 45, 64, 30, 10, "B", WS_VISIBLE },
        { kRadio2, "TestRadio", 80, 64, 30, 10, "C", WS_VISIBLE },
        { kHidden, "TestPush", 150, 5, 40, 14, "Hidden", WS_TABSTOP | WS_GROUP },
        { kDisabled, "TestPush", 150, 24, 40, 14, "Off", WS_VISIBLE | WS_DISABLED | WS_TABSTOP },
        { kUnknown, "NoSuchClass", 0, 0, 4, 4, "", WS_VISIBLE },
        { kApply, "TestPush", 150, 43, 40, 14, "Apply", WS_VISIBLE | WS_TABSTOP },
        { static_cast<UINT>(IDOK), "TestPush", 150, 62, 40, 14, "OK", WS_VISIBLE | WS_TABSTOP },
        { static_cast<UINT>(IDCANCEL), "TestPush", 150, 81, 40, 14, "Cancel", WS_VISIBLE | WS_TABSTOP },
    };
    return t;
}

class TestDialog : public CDialog
{
public:
    explicit TestDialog(CWnd* parent = nullptr)
        : CDialog(kTemplate, parent)
    {
    }
    // Bound to the kLabel item by DoDataExchange.
    BoundControl m_label;
    std::string m_strName = "Echo";
    int m_nCount = 12;
    int m_nLoud = 1;
    // The value is the index in the radio group, so 2 checks kRadio2 when values are loaded.
    int m_nChoice = 2;
    // Counts kApply commands.
    int applied = 0;
    std::function<void()> onInit;

protected:
    const MessageMap* GetMessageMap() const override
    {
        // Adds kApply -> OnApply on top of CDialog's map; the map is static, so it is built only
        // once.
        static const MessageMap map(CDialog::GetMessageMap(), { MapCommand(kApply, &TestDialog::OnApply) });
        return &map;
    }
    void OnApply() { ++applied; }
    // The order matters: an exchange stops at the first failure, so a bad kCount text leaves
    // m_nLoud untouched.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kLabel, m_label);
        DDX_Text(dx, kName, m_strName);
        DDX_Text(dx, kCount, m_nCount);
        DDX_Check(dx, kCheck, m_nLoud);
        // Takes the first radio of the group; the value is the index of the checked radio, or -1
        // when none is checked.
        DDX_Radio(dx, kRadio0, m_nChoice);
    }
    BOOL OnInitDialog() override
    {
        // The base call loads the members into the controls, and only then does onInit run.
        CDialog::OnInitDialog();
        if (onInit)
            onInit();
        return TRUE;
    }
};

// Sends a press and then a release, both delivered synchronously.
void Key(CWnd* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target->GetWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target->GetWidget(), &release);
}

// Runs action inside the dialog's modal loop, once it is open; ends a dialog
// that is still open after two seconds with -99 so that a fault cannot hang.
int RunModal(CDialog& dialog, const std::function<void()>& action)
{
    // A zero-delay single shot fires only once an event loop runs, which is inside DoModal, so
    // action finds the dialog open.
    QTimer::singleShot(0, [&] { action(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        // Checks the handle, so a dialog that is already closed is not ended again.
        if (dialog.GetSafeHwnd() != nullptr)
            dialog.EndDialog(-99);
    });
    guard.start(2000);
    // guard is destroyed when this returns, so its timeout cannot fire later.
    return dialog.DoModal();
}

class DialogTest : public WindowTest
{
protected:
    // Registers the test template and the four test control classes, so template items of these
    // classes can be created.
    void SetUp() override
    {
        RegisterDialogTemplate(TestTemplate());
        // TestEdit is a plain CWnd, so text exchange goes through its window text.
        RegisterControlClass("TestEdit", [] { return std::make_unique<CWnd>(); });
        RegisterControlClass("TestCheck", [] { return std::make_unique<TestCheck>(false); });
        RegisterControlClass("TestRadio", [] { return std::make_unique<TestCheck>(true); });
        RegisterControlClass("TestPush", [] { return std::make_unique<TestPush>(); });
        SetErrorHandler([this](const std::string& text) { errors.push_back(text); });
    }
    // Clears the handler, so later reports do not reach this fixture's errors.
    void TearDown() override { SetErrorHandler(nullptr); }
    ScriptedUiServices services;
    // Installs services for the fixture's lifetime, so message boxes can be counted through
    // services.Boxes().
    ScopedUiServices installed { services };
    std::vector<std::string> errors;
};

TEST_F(DialogTest, ControlsStandAtTheirPixelRectanglesWithIdsTextsAndStates)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    CRect client;
    dialog.GetClientRect(&client);
    // 200 x 100 units at 1.5 x 1.75 gives 300 x 175 pixels.
    EXPECT_EQ(client, CRect(0, 0, 300, 175));

    struct Row {
        int id;
        CRect rect;
        const char* text;
        bool visible;
        bool enabled;
    };
    // Worked rects: kHidden's y 5 -> 8.75 and bottom 19 -> 33.25 give 9 and 33; kDisabled's bottom
    // 38 -> 66.5 gives 67; kUnknown's 4 x 4 gives 6 x 7.
    const Row rows[] = {
        { kLabel, CRect(15, 35, 75, 56), "Name:", true, true },
        { kName, CRect(90, 35, 210, 56), "Echo", true, true }, // loaded by OnInitDialog
        { kCount, CRect(90, 63, 135, 84), "12", true, true },
        { kHidden, CRect(225, 9, 285, 33), "Hidden", false, true },
        { kDisabled, CRect(225, 42, 285, 67), "Off", true, false },
        { kUnknown, CRect(0, 0, 6, 7), "", true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        CWnd* control = dialog.GetDlgItem(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetDlgCtrlID(), row.id);
        CRect rect;
        control->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        EXPECT_EQ(rect, row.rect);
        EXPECT_EQ(control->GetWindowText(), row.text);
        // Visibility is read from the Qt widget; kHidden has no WS_VISIBLE, so it stays hidden.
        EXPECT_EQ(control->GetWidget()->isHidden(), !row.visible);
        EXPECT_EQ(control->IsWindowEnabled() != FALSE, row.enabled);
        EXPECT_TRUE(control->GetStyle() & WS_CHILD);
    }
    // Every item gets a child, including kUnknown with its unregistered class, and no error is
    // reported for it.
    EXPECT_EQ(dialog.GetChildren().size(), TestTemplate().items.size());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DialogTest, BoundMemberTakesOverTheTemplateWindow)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    CWnd* item = dialog.GetDlgItem(kLabel);
    // Once bound, GetDlgItem returns the member object itself.
    ASSERT_EQ(item, &dialog.m_label);
    const HWND handle = dialog.m_label.GetSafeHwnd();
    EXPECT_TRUE(dialog.m_label.presubclassed);
    // Lookup by handle and lookup by widget both lead to the member.
    EXPECT_EQ(CWnd::FromHandle(handle), &dialog.m_label);
    EXPECT_EQ(CWnd::FromWidget(dialog.m_label.GetWidget()), &dialog.m_label);
    EXPECT_EQ(dialog.m_label.GetParent(), &dialog);
    EXPECT_EQ(dialog.m_label.GetWindowText(), "Name:");

    // Messages by handle and Qt's input both reach the member.
    ::SendMessage(handle, WM_USER + 5);
    EXPECT_NE(std::find(dialog.m_label.messages.begin(), dialog.m_label.messages.end(), WM_USER + 5),
        dialog.m_label.messages.end());
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.m_label.GetWidget(), &press);
    EXPECT_EQ(dialog.m_label.clicks, 1);

    // A second binding of the same member does nothing; another object cannot take a bound window twice.
    BoundControl other;
    // Another object can subclass the bound item; the handle moves from m_label to it.
    EXPECT_TRUE(other.SubclassDlgItem(kLabel, &dialog));
    EXPECT_EQ(dialog.m_label.GetSafeHwnd(), nullptr);
    EXPECT_EQ(other.GetSafeHwnd(), handle);
    EXPECT_FALSE(other.SubclassDlgItem(kLabel, &dialog));
    // Id 4242 has no item in the template, so subclassing fails.
    EXPECT_FALSE(BoundControl().SubclassDlgItem(4242, &dialog));
}

TEST_F(DialogTest, DataExchangeMovesValuesBothWays)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Reads a button's check state through BM_GETCHECK.
    auto check = [&](int id) { return static_cast<int>(dialog.GetDlgItem(id)->SendMessage(BM_GETCHECK)); };
    EXPECT_EQ(dialog.GetDlgItem(kName)->GetWindowText(), "Echo");
    EXPECT_EQ(check(kCheck), 1);
    EXPECT_EQ(check(kRadio0), 0);
    EXPECT_EQ(check(kRadio1), 0);
    // m_nChoice 2 was loaded, so only kRadio2 is checked.
    EXPECT_EQ(check(kRadio2), 1);

    dialog.GetDlgItem(kName)->SetWindowText("Hall 2");
    // Surrounding spaces are accepted: " -40 " reads back as -40.
    dialog.GetDlgItem(kCount)->SetWindowText(" -40 ");
    dialog.GetDlgItem(kCheck)->SendMessage(BM_SETCHECK, 0);
    dialog.GetDlgItem(kRadio2)->SendMessage(BM_SETCHECK, 0);
    dialog.GetDlgItem(kRadio0)->SendMessage(BM_SETCHECK, 1);
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_strName, "Hall 2");
    EXPECT_EQ(dialog.m_nCount, -40);
    EXPECT_EQ(dialog.m_nLoud, 0);
    EXPECT_EQ(dialog.m_nChoice, 0);

    dialog.GetDlgItem(kRadio0)->SendMessage(BM_SETCHECK, 0);
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    // With no radio checked, the choice reads as -1.
    EXPECT_EQ(dialog.m_nChoice, -1);
    dialog.m_nChoice = 1;
    dialog.m_nCount = 7;
    // Loading m_nChoice 1 checks kRadio1 and clears the other two radios.
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(check(kRadio1), 1);
    EXPECT_EQ(check(kRadio0) + check(kRadio2), 0);
    EXPECT_EQ(dialog.GetDlgItem(kCount)->GetWindowText(), "7");
    // Successful exchanges show no message box.
    EXPECT_TRUE(services.Boxes().empty());
}

TEST_F(DialogTest, TextThatIsNoIntegerFailsTheExchange)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // A trailing letter, empty text, a number too big for int, and a fraction all fail.
    for (const char* bad : { "12a", "", "99999999999", "1.5" }) {
        SCOPED_TRACE(bad);
        dialog.m_nLoud = 1;
        // The check is cleared, so an exchange that got as far as DDX_Check would set m_nLoud to
        // 0.
        dialog.GetDlgItem(kCheck)->SendMessage(BM_SETCHECK, 0);
        dialog.GetDlgItem(kCount)->SetWindowText(bad);
        const size_t boxes = services.Boxes().size();
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        // The text that failed is not stored, so m_nCount keeps 12.
        EXPECT_EQ(dialog.m_nCount, 12);
        EXPECT_EQ(dialog.m_nLoud, 1); // the exchange stopped at the failure
        // Each failure shows exactly one message box.
        ASSERT_EQ(services.Boxes().size(), boxes + 1);
        EXPECT_EQ(services.Boxes().back().text, "Please enter an integer.");
    }
}

TEST_F(DialogTest, ModalResultsOfOkCancelCloseAndEndDialog)
{
    struct Case {
        const char* name;
        std::function<void(TestDialog&)> action;
        int result;
        const char* name_after;
    };
    // name_after is m_strName after closing: only the Enter case runs the saving exchange on text
    // that was changed.
    const Case cases[] = {
        { "Enter in an edit presses OK",
            [](TestDialog& d) {
                d.GetDlgItem(kName)->SetWindowText("Typed");
                Key(d.GetDlgItem(kName), Qt::Key_Return, QStringLiteral("\r"));
            },
            IDOK, "Typed" },
        { "Escape cancels",
            [](TestDialog& d) {
                d.GetDlgItem(kName)->SetWindowText("Typed");
                Key(d.GetDlgItem(kName), Qt::Key_Escape, QString(QChar(27)));
            },
            IDCANCEL, "Echo" },
        { "OK command", [](TestDialog& d) { d.PostMessage(WM_COMMAND, IDOK); }, IDOK, "Echo" },
        { "close box", [](TestDialog& d) { d.GetWidget()->close(); }, IDCANCEL, "Echo" },
        { "system close", [](TestDialog& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, IDCANCEL, "Echo" },
        { "EndDialog", [](TestDialog& d) { d.EndDialog(42); }, 42, "Echo" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        // A new dialog per case; the handle is gone once DoModal returns.
        EXPECT_EQ(RunModal(dialog, [&] { c.action(dialog); }), c.result);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
        EXPECT_EQ(dialog.m_strName, c.name_after);
    }
}

TEST_F(DialogTest, MemberDialogRunsAgainAndBindsAgain)
{
    // The same object runs modally twice, so binding and exchange must work again after the first
    // window is destroyed.
    TestDialog dialog;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        HWND bound = nullptr;
        const int result = RunModal(dialog, [&] {
            // Read inside the modal loop, while the binding exists.
            bound = dialog.m_label.GetSafeHwnd();
            dialog.GetDlgItem(kCount)->SetWindowText(std::to_string(run));
            dialog.SendMessage(WM_COMMAND, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_NE(bound, nullptr);
        EXPECT_EQ(dialog.m_nCount, run);
        EXPECT_EQ(dialog.m_label.GetSafeHwnd(), nullptr); // gone with the dialog
    }
}

TEST_F(DialogTest, OkStaysOpenWhileValidationFails)
{
    TestDialog dialog;
    int boxesWhenCancelled = -1;
    // "many" is not an integer, so OK's exchange fails and the dialog stays open.
    const int result = RunModal(dialog, [&] {
        dialog.GetDlgItem(kCount)->SetWindowText("many");
        dialog.SendMessage(WM_COMMAND, IDOK);
        EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(dialog.GetWidget()->isVisible());
        // Counts the boxes before cancelling: the failed OK showed one.
        boxesWhenCancelled = static_cast<int>(services.Boxes().size());
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxesWhenCancelled, 1);
}

TEST_F(DialogTest, EnterPressesTheFocusedButtonAndSkipsADisabledDefault)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Enter on the focused kApply button runs OnApply, not OK, so the result stays 0.
    Key(dialog.GetDlgItem(kApply), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(dialog.applied, 1);
    EXPECT_EQ(dialog.GetResult(), 0);

    // With OK disabled, Enter in the edit ends nothing.
    dialog.GetDlgItem(IDOK)->EnableWindow(FALSE);
    Key(dialog.GetDlgItem(kName), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(dialog.GetResult(), 0);
    Key(dialog.GetDlgItem(kName), Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(dialog.GetResult(), IDCANCEL);
    // The Escape key still cancels.
    EXPECT_FALSE(dialog.GetWidget()->isVisible()); // a modeless dialog is only hidden
}

// A dialog that passes key-downs on and takes the focus on Enter and Escape,
// as most of the program's dialogs do.
class KeepOpenDialog : public TestDialog
{
public:
    // Enter and Escape key-downs seen, in order.
    std::vector<UINT> keysSeen;
    // Returns FALSE for every key-down, so the dialog's key handling never runs; Enter and Escape
    // only move the focus to the dialog.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN) {
            if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
                keysSeen.push_back(static_cast<UINT>(msg->wParam));
                SetFocus();
            }
            return FALSE;
        }
        return TestDialog::PreTranslateMessage(msg);
    }
};

TEST_F(DialogTest, DialogThatPassesKeyDownsOnIsNotClosedByEnterOrEscape)
{
    KeepOpenDialog dialog;
    CWnd* focusBefore = nullptr;
    CWnd* focusAfter = nullptr;
    const int result = RunModal(dialog, [&] {
        // Waits up to 500 ms for activation, so the SetFocus below takes effect.
        RunUntil([&] { return QApplication::activeWindow() == dialog.GetWidget(); }, 500);
        dialog.GetDlgItem(kName)->SetFocus();
        RunUntil([&] { return CWnd::GetFocus() == dialog.GetDlgItem(kName); }, 500);
        focusBefore = CWnd::GetFocus();
        EXPECT_EQ(focusBefore, dialog.GetDlgItem(kName));
        Key(dialog.GetDlgItem(kName), Qt::Key_Return, QStringLiteral("\r"));
        RunUntil([&] { return CWnd::GetFocus() == &dialog; }, 500);
        focusAfter = CWnd::GetFocus();
        // Escape is passed on too, so the dialog stays open until EndDialog.
        Key(dialog.GetDlgItem(kName), Qt::Key_Escape, QString(QChar(27)));
        EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
        dialog.EndDialog(5);
    });
    EXPECT_EQ(result, 5);
    EXPECT_EQ(dialog.keysSeen, (std::vector<UINT> { VK_RETURN, VK_ESCAPE }));
    EXPECT_NE(focusBefore, nullptr);
    EXPECT_EQ(focusAfter, &dialog); // Enter took the focus to the dialog itself
}

TEST_F(DialogTest, ChildDialogAndMissingTemplate)
{
    DialogTemplate child;
    child.id = kChildTemplate;
    child.cx = 100;
    child.cy = 40;
    child.style = WS_CHILD | WS_VISIBLE;
    // The explicit 2 x 2 scale makes 100 x 40 units 200 x 80 pixels, and item (5, 5, 20, 10)
    // becomes (10, 10, 50, 30).
    child.scale = DialogScale { 2.0, 2.0 };
    child.items = { { 7, "TestEdit", 5, 5, 20, 10, "x", WS_VISIBLE } };
    RegisterDialogTemplate(child);

    CWnd parent;
    // Popup parent of 400 x 300 pixels; the child panel sits inside it.
    ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CDialog panel(kChildTemplate, &parent);
    ASSERT_TRUE(panel.Create());
    EXPECT_EQ(panel.GetParent(), &parent);
    EXPECT_TRUE(panel.GetStyle() & WS_CHILD);
    EXPECT_TRUE(panel.GetStyle() & WS_VISIBLE);
    CRect rect;
    panel.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 200, 80));
    panel.GetDlgItem(7)->GetWindowRect(&rect);
    panel.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 10, 50, 30));

    // Template 4711 is not registered, so DoModal returns -1, Create fails and an error is
    // reported.
    CDialog missing(4711);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create());
    EXPECT_FALSE(errors.empty());
}

} // namespace

namespace
{

// Sends one key event: a press when down is true, otherwise a release.
void Press(CWnd* target, int key, Qt::KeyboardModifiers mods, const QString& text, bool down)
{
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target->GetWidget(), &e);
}

TEST_F(DialogTest, TabMovesThroughVisibleEnabledTabStopsUnlessTheDialogPassesKeysOn)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(SW_SHOW);
    dialog.GetWidget()->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == dialog.GetWidget(); }, 500));
    // Focuses the item and sends Tab, or Shift+Tab with Shift held around it. It then waits up to
    // 200 ms for the focus to move and returns the new focus id, or -1 when nothing has focus.
    auto tabFrom = [&](int id, bool back) {
        CWnd* from = dialog.GetDlgItem(id);
        from->SetFocus();
        RunUntil([&] { return CWnd::GetFocus() == from; }, 500);
        if (back)
            Press(from, Qt::Key_Shift, Qt::ShiftModifier, {}, true);
        Press(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier,
            QStringLiteral("\t"), true);
        Press(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier,
            QStringLiteral("\t"), false);
        if (back)
            Press(from, Qt::Key_Shift, Qt::NoModifier, {}, false);
        RunUntil([&] { return CWnd::GetFocus() != from; }, 200);
        CWnd* focus = CWnd::GetFocus();
        return focus != nullptr ? focus->GetDlgCtrlID() : -1;
    };
    // kName is the first tab stop; kLabel has no WS_TABSTOP.
    EXPECT_EQ(tabFrom(kName, false), kCount);
    // After kRadio0 come kHidden (hidden), kDisabled (disabled) and then kApply; kRadio1 and
    // kRadio2 have no tab stop.
    EXPECT_EQ(tabFrom(kRadio0, false), kApply); // the hidden and the disabled button are skipped
    EXPECT_EQ(tabFrom(IDCANCEL, false), kName); // wraps
    // Going back from the first tab stop wraps to the last one, IDCANCEL.
    EXPECT_EQ(tabFrom(kName, true), IDCANCEL);
    EXPECT_EQ(tabFrom(kApply, true), kRadio0);

    KeepOpenDialog passing;
    ASSERT_TRUE(passing.Create());
    passing.ShowWindow(SW_SHOW);
    passing.GetWidget()->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == passing.GetWidget(); }, 500));
    CWnd* name = passing.GetDlgItem(kName);
    name->SetFocus();
    ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == name; }, 500));
    // The Tab key-down passes through PreTranslateMessage, which returns FALSE, so no tab move
    // happens.
    Press(name, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), true);
    // Runs posted messages, so any focus change that was queued would show before the check.
    DeliverPosted();
    EXPECT_EQ(CWnd::GetFocus(), name);
}

} // namespace

// Templates that name the standard classes get the standard controls, and
// data exchange works through them.
TEST_F(DialogTest, StandardClassNamesMakeStandardControls)
{
    // The items name the standard classes "Edit" and "Button" instead of test classes.
    constexpr UINT kStdTemplate = 9003;
    constexpr int kEdit = 1100, kBox = 1101;
    DialogTemplate t;
    t.id = kStdTemplate;
    t.cx = 100;
    t.cy = 40;
    t.style = WS_POPUP | WS_CAPTION;
    t.fontFace = "Arial";
    t.fontPoints = 8;
    t.items = {
        { kEdit, "Edit", 5, 5, 60, 12, "", WS_VISIBLE | WS_TABSTOP },
        { kBox, "Button", 5, 20, 60, 10, "Loud", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX },
    };
    RegisterDialogTemplate(t);

    class StdDialog : public CDialog
    {
    public:
        StdDialog()
            : CDialog(kStdTemplate, nullptr)
        {
        }
        std::string name = "Hall";
        int loud = 1;

    protected:
        void DoDataExchange(CDataExchange* dx) override
        {
            DDX_Text(dx, kEdit, name);
            DDX_Check(dx, kBox, loud);
        }
    } dialog;
    ASSERT_TRUE(dialog.Create());
    // dynamic_cast confirms the template made real CEdit and CButton objects.
    auto* edit = dynamic_cast<CEdit*>(dialog.GetDlgItem(kEdit));
    auto* box = dynamic_cast<CButton*>(dialog.GetDlgItem(kBox));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(edit->GetWindowText(), "Hall");
    // loud 1 was loaded as BST_CHECKED.
    EXPECT_EQ(box->GetCheck(), BST_CHECKED);

    edit->SetWindowText("Room");
    box->SetCheck(BST_UNCHECKED);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.name, "Room");
    EXPECT_EQ(dialog.loud, 0);
    // Destroys the window while the local dialog object still exists.
    dialog.DestroyWindow();
}
