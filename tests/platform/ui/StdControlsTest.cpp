// Standard controls: what each reports to its parent, owner drawing, control
// colours and reflection.

#include <QFocusEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "ControlTestSupport.h"
#include "TestApp.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/WindowDC.h"

namespace
{

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The parent is a visible 400 by 300 popup. As a RecordingOwner it records reports, colour
// requests and draw requests.
class StdControlsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0, "Parent"));
        parent.ShowWindow(SW_SHOW);
    }
    // Pixel reads the control's painted surface and converts the colour to a COLORREF, so it can
    // be compared with RGB().
    static COLORREF Pixel(const CWnd& w, int x, int y) { return FromQColor(w.Surface().pixelColor(x, y)); }
    RecordingOwner parent;
};

// ---------------------------------------------------------------- notifications

TEST_F(StdControlsTest, EachControlReportsToItsParentWithTheRightCodes)
{
    // The cases run in order and share their controls. So the end state checked below is built by
    // the whole sequence: the edit's "123" is "12" set, then "3" typed.
    struct Case {
        const char* name;
        std::function<void(RecordingOwner&)> act;
        std::vector<Report> expected;
    };
    CButton push, check;
    CStatic label, quiet;
    CEdit edit;
    CSpinButtonCtrl spin;
    CTabCtrl tab;
    CListCtrl list;
    CListBox box;
    CComboBox combo, editable;
    CSliderCtrl slider;
    // Each control has its own id, 10 to 21, so each report names which control sent it.
    ASSERT_TRUE(push.Create(kChild | BS_PUSHBUTTON, CRect(0, 0, 60, 20), &parent, 10, "OK"));
    ASSERT_TRUE(check.Create(kChild | BS_AUTOCHECKBOX, CRect(0, 30, 60, 50), &parent, 11, "Box"));
    ASSERT_TRUE(label.Create(kChild | SS_NOTIFY, CRect(0, 60, 60, 80), &parent, 12, "Label"));
    ASSERT_TRUE(quiet.Create(kChild, CRect(0, 90, 60, 110), &parent, 13, "Quiet"));
    ASSERT_TRUE(edit.Create(kChild | WS_BORDER, CRect(100, 0, 200, 20), &parent, 14));
    ASSERT_TRUE(spin.Create(kChild, CRect(200, 0, 216, 20), &parent, 15));
    ASSERT_TRUE(tab.Create(kChild, CRect(100, 40, 300, 140), &parent, 16));
    ASSERT_TRUE(list.Create(kChild | LVS_REPORT, CRect(100, 150, 300, 290), &parent, 17));
    ASSERT_TRUE(box.Create(kChild | LBS_NOTIFY, CRect(310, 0, 390, 60), &parent, 18));
    ASSERT_TRUE(combo.Create(kChild | CBS_DROPDOWNLIST, CRect(310, 70, 390, 90), &parent, 19));
    ASSERT_TRUE(editable.Create(kChild | CBS_DROPDOWN, CRect(310, 140, 390, 160), &parent, 21));
    ASSERT_TRUE(slider.Create(kChild, CRect(310, 100, 390, 130), &parent, 20));
    for (const char* text : { "x", "y", "z" }) {
        box.AddString(text);
        combo.AddString(text);
    }
    slider.SetRange(0, 10);
    tab.InsertItem(0, "One");
    tab.InsertItem(1, "Two");
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    list.InsertItem(0, "a");
    list.InsertItem(1, "b");
    spin.SetRange32(0, 10);
    // Reports from creating and filling the controls are dropped here.
    parent.reports.clear();

    CRect second;
    // The second tab's rectangle is read before the cases, so the tab click lands on "Two".
    tab.GetItemRect(1, &second);
    const Case cases[] = {
        { "push click", [&](RecordingOwner&) { Click(push, QPoint(5, 5)); }, { { WM_COMMAND, 10, BN_CLICKED } } },
        { "check box click", [&](RecordingOwner&) { Click(check, QPoint(5, 10)); },
            { { WM_COMMAND, 11, BN_CLICKED } } },
        { "static with SS_NOTIFY", [&](RecordingOwner&) { Press(label, QPoint(2, 2)); },
            { { WM_COMMAND, 12, STN_CLICKED } } },
        { "edit text set", [&](RecordingOwner&) { edit.SetWindowText("12"); },
            { { WM_COMMAND, 14, EN_UPDATE }, { WM_COMMAND, 14, EN_CHANGE } } },
        { "edit typing", [&](RecordingOwner&) { TypeText(edit, "3"); },
            { { WM_COMMAND, 14, EN_UPDATE }, { WM_COMMAND, 14, EN_CHANGE } } },
        { "edit focus in and out",
            [&](RecordingOwner&) {
                // The focus events are sent straight to the widget, so the test needs no real
                // keyboard focus.
                QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
                QApplication::sendEvent(edit.GetWidget(), &in);
                QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
                QApplication::sendEvent(edit.GetWidget(), &out);
            },
            { { WM_COMMAND, 14, EN_SETFOCUS }, { WM_COMMAND, 14, EN_KILLFOCUS } } },
        { "spin up arrow",
            [&](RecordingOwner&) {
                // The point (8, 2) is in the top of a 16 by 20 spin, which is its up arrow. The
                // position moves from 0 to 1.
                Press(spin, QPoint(8, 2));
                Release(spin, QPoint(8, 2));
            },
            { { WM_NOTIFY, 15, UDN_DELTAPOS }, { WM_VSCROLL, 15, SB_THUMBPOSITION },
                { WM_VSCROLL, 15, SB_ENDSCROLL } } },
        { "tab click", [&](RecordingOwner&) { Click(tab, second.CenterPoint().ToQPoint()); },
            { { WM_NOTIFY, 16, TCN_SELCHANGING }, { WM_NOTIFY, 16, TCN_SELCHANGE } } },
        { "list selection", [&](RecordingOwner&) { list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); },
            { { WM_NOTIFY, 17, LVN_ITEMCHANGED } } },
        { "list box click on the second item",
            [&](RecordingOwner&) {
                CRect r;
                // The item's rectangle comes from the control itself, so the click lands on item 1
                // whatever the item height is.
                box.GetItemRect(1, &r);
                Click(box, r.CenterPoint().ToQPoint());
            },
            { { WM_COMMAND, 18, LBN_SELCHANGE } } },
        { "list box key", [&](RecordingOwner&) { box.SendMessage(WM_KEYDOWN, VK_DOWN); },
            { { WM_COMMAND, 18, LBN_SELCHANGE } } },
        { "list box set by the program", [&](RecordingOwner&) { box.SetCurSel(0); }, {} },
        { "combo box key",
            [&](RecordingOwner&) {
                // A Qt key event reaches the combo box directly, while the list box and slider
                // cases go through WM_KEYDOWN. Both routes are covered.
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QApplication::sendEvent(combo.GetWidget(), &down);
            },
            { { WM_COMMAND, 19, CBN_SELCHANGE } } },
        { "combo box set by the program", [&](RecordingOwner&) { combo.SetCurSel(2); }, {} },
        { "combo box typing", [&](RecordingOwner&) { TypeText(editable, "q"); },
            { { WM_COMMAND, 21, CBN_EDITUPDATE }, { WM_COMMAND, 21, CBN_EDITCHANGE } } },
        { "slider key", [&](RecordingOwner&) { slider.SendMessage(WM_KEYDOWN, VK_RIGHT); },
            { { WM_HSCROLL, 20, TB_LINEDOWN }, { WM_HSCROLL, 20, TB_ENDTRACK } } },
        { "slider thumb drag",
            [&](RecordingOwner&) {
                CRect thumb;
                slider.GetThumbRect(&thumb);
                // Dragging 30 pixels right from the thumb's centre reports tracking while it
                // moves, then the position and the end of tracking on release.
                const QPoint at = thumb.CenterPoint().ToQPoint();
                Press(slider, at);
                MoveTo(slider, at + QPoint(30, 0), Qt::LeftButton);
                Release(slider, at + QPoint(30, 0));
            },
            { { WM_HSCROLL, 20, TB_THUMBTRACK }, { WM_HSCROLL, 20, TB_THUMBPOSITION },
                { WM_HSCROLL, 20, TB_ENDTRACK } } },
    };
    // Reports are cleared before each case so that each case is compared on its own.
    for (const Case& c : cases) {
        parent.reports.clear();
        c.act(parent);
        EXPECT_EQ(parent.reports, c.expected) << c.name;
    }
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(edit.GetWindowText(), "123");
    EXPECT_TRUE(edit.GetModify());
    EXPECT_EQ(spin.GetPos(), 1);
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    // A static without SS_NOTIFY lets mouse events pass through, which is why "Quiet" has no case
    // of its own.
    EXPECT_TRUE(quiet.GetWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The list box was clicked to 1 and moved down by a key to 2. The program then set it to 0
    // without any report.
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetWindowText(), "z");
    EXPECT_EQ(editable.GetWindowText(), "q");
    EXPECT_GT(slider.GetPos(), 1);
}

TEST_F(StdControlsTest, TemplateClassNamesGiveTheirControls)
{
    // Each template class name must give the matching control type, including the upper-case
    // "EDIT".
    const std::pair<const char*, bool (*)(CWnd*)> cases[] = {
        { "Button", [](CWnd* w) { return dynamic_cast<CButton*>(w) != nullptr; } },
        { "EDIT", [](CWnd* w) { return dynamic_cast<CEdit*>(w) != nullptr; } },
        { "Static", [](CWnd* w) { return dynamic_cast<CStatic*>(w) != nullptr; } },
        { "ListBox", [](CWnd* w) { return dynamic_cast<CListBox*>(w) != nullptr; } },
        { "ComboBox", [](CWnd* w) { return dynamic_cast<CComboBox*>(w) != nullptr; } },
        { "SysListView32", [](CWnd* w) { return dynamic_cast<CListCtrl*>(w) != nullptr; } },
        { "SysTabControl32", [](CWnd* w) { return dynamic_cast<CTabCtrl*>(w) != nullptr; } },
        { "msctls_progress32", [](CWnd* w) { return dynamic_cast<CProgressCtrl*>(w) != nullptr; } },
        { "msctls_trackbar32", [](CWnd* w) { return dynamic_cast<CSliderCtrl*>(w) != nullptr; } },
        { "msctls_updown32", [](CWnd* w) { return dynamic_cast<CSpinButtonCtrl*>(w) != nullptr; } },
    };
    for (const auto& [name, isRight] : cases) {
        std::unique_ptr<CWnd> control = NewStandardControl(name);
        EXPECT_TRUE(isRight(control.get())) << name;
        // Creating each control as a child checks that what the factory returns is usable, not
        // only of the right type.
        EXPECT_TRUE(control->Create(kChild, CRect(0, 0, 50, 20), &parent, 99)) << name;
    }
    // typeid on the dereferenced pointer compares the exact dynamic type, so an unknown name must
    // give a plain CWnd and not a subclass.
    EXPECT_EQ(typeid(*NewStandardControl("Unknown")), typeid(CWnd));
}

TEST_F(StdControlsTest, ListControlReportsItemChangesWithStatesAndClicksWithTheItem)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(kChild | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 200, 150), &parent, 30));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Value", LVCFMT_RIGHT, 60);
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, "item" + std::to_string(i));
        list.SetItemText(i, 1, std::to_string(i * 10));
    }
    std::vector<std::tuple<int, UINT, UINT>> changes;
    // For each LVN_ITEMCHANGED, the handler keeps the item and the selected bit of its old and new
    // states.
    parent.onNotify = [&](NMHDR* h) -> LRESULT {
        if (h->code == LVN_ITEMCHANGED) {
            auto* lv = reinterpret_cast<NMLISTVIEW*>(h);
            changes.emplace_back(lv->iItem, lv->uOldState & LVIS_SELECTED, lv->uNewState & LVIS_SELECTED);
        }
        return 0;
    };
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Clearing after the first selection keeps only the move from item 0 to item 2.
    changes.clear();
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // single selection: item 0 loses its state before item 2 gains it
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_tuple(0, LVIS_SELECTED, 0u));
    EXPECT_EQ(changes[1], std::make_tuple(2, 0u, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectionMark(), 2);
    EXPECT_EQ(list.GetItemText(2, 1), "20");
    EXPECT_EQ(list.GetItemText(3, 0), ""); // out of range
    // the columns as a printer or an export reads them, until GetColumn fails
    HDITEM head;
    // Only the fields named in the mask are asked for.
    head.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    ASSERT_TRUE(list.GetHeaderCtrl()->GetItem(1, &head));
    EXPECT_EQ(head.cxy, 60);
    EXPECT_EQ(head.text, "Value");
    // A column inserted as LVCFMT_RIGHT reads back as HDF_RIGHT through the header.
    EXPECT_EQ(head.fmt, HDF_RIGHT);
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    // Only columns 0 and 1 exist, so asking for column 2 fails.
    EXPECT_FALSE(list.GetColumn(2, &column));
    // Inserting at 0 moves "Value" to column 2.
    list.InsertColumn(0, "First", LVCFMT_CENTER, 30);
    EXPECT_EQ(list.GetItemText(2, 2), "20"); // texts moved with their column
    ASSERT_TRUE(list.GetColumn(2, &column));
    EXPECT_EQ(column.text, "Value");
    // Removing the inserted column brings "Value" back to column 1, with its right alignment kept.
    ASSERT_TRUE(list.DeleteColumn(0));
    column.mask = LVCF_FMT;
    ASSERT_TRUE(list.GetColumn(1, &column));
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);

    // deleting a row renumbers the rest and keeps the selection
    ASSERT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_FALSE(list.DeleteItem(5));

    // a click names the item under the pointer, or -1 below the rows
    int clicked = -2;
    parent.onNotify = [&](NMHDR* h) -> LRESULT {
        if (h->code == NM_CLICK)
            clicked = reinterpret_cast<NMLISTVIEW*>(h)->iItem;
        return 0;
    };
    // Qt item views take mouse input on their viewport, so the events go there. Positions are in
    // viewport coordinates, with the global point mapped from them.
    QWidget* viewport = list.Tree()->viewport();
    const QRect row0 = list.Tree()->visualItemRect(list.Tree()->topLevelItem(0));
    // The centre of row 0 names item 0. The point (5, 140) lies below the two remaining rows of
    // the 150-pixel list and names -1.
    for (const auto& [pos, expected] : { std::pair { row0.center(), 0 }, std::pair { QPoint(5, 140), -1 } }) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(viewport->mapToGlobal(pos)), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), QPointF(viewport->mapToGlobal(pos)),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QApplication::sendEvent(viewport, &release);
        EXPECT_EQ(clicked, expected);
    }
}

// ---------------------------------------------------------------- owner drawing

class OwnerButton : public CButton
{
public:
    // Each draw request is copied here so the test can read its state after painting.
    std::vector<DRAWITEMSTRUCT> draws;

protected:
    // The button fills blue while selected (held down) and green otherwise, so the pixels show
    // which state was drawn.
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        draws.push_back(*item);
        item->hDC->FillSolidRect(item->rcItem, (item->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 255, 0));
    }
};

// Makes itself owner-drawn, as the skinned buttons do.
class SkinButton : public OwnerButton
{
protected:
    // The button type bits are swapped for BS_OWNERDRAW before the first paint, so a button
    // created as BS_PUSHBUTTON still gets DrawItem.
    void PreSubclassWindow() override { ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW); }
};

TEST_F(StdControlsTest, OwnerDrawnButtonDrawsItselfWithItsState)
{
    OwnerButton button;
    ASSERT_TRUE(button.Create(kChild | BS_OWNERDRAW, CRect(10, 10, 50, 30), &parent, 40, "Go"));
    // UpdateWindow paints now, so draws is filled before the checks.
    button.UpdateWindow();
    ASSERT_FALSE(button.draws.empty());
    const DRAWITEMSTRUCT& first = button.draws.back();
    EXPECT_EQ(first.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.CtlID, 40u);
    EXPECT_EQ(first.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(first.itemState, 0u);
    EXPECT_EQ(first.hwndItem, button.GetSafeHwnd());
    // rcItem is in client coordinates: the 40 by 20 button starts at 0, 0.
    EXPECT_EQ(CRect(first.rcItem), CRect(0, 0, 40, 20));
    EXPECT_EQ(Pixel(button, 5, 5), RGB(0, 255, 0));
    EXPECT_EQ(parent.drawItems, 0); // the button handled its own WM_DRAWITEM

    // Pressing without releasing keeps the button down. Invalidate(FALSE) and UpdateWindow then
    // redraw it without erasing.
    Press(button, QPoint(5, 5));
    button.Invalidate(FALSE);
    button.UpdateWindow();
    EXPECT_TRUE(button.draws.back().itemState & ODS_SELECTED);
    EXPECT_EQ(Pixel(button, 5, 5), RGB(0, 0, 255));
    parent.reports.clear();
    Release(button, QPoint(5, 5));
    // Releasing inside the button completes the click. The reports were cleared just before, so
    // this is the only one.
    EXPECT_EQ(parent.reports, (std::vector<Report> { { WM_COMMAND, 40, BN_CLICKED } }));

    button.EnableWindow(FALSE);
    button.Invalidate(FALSE);
    button.UpdateWindow();
    // A disabled button that is not pressed has ODS_DISABLED as its only state bit.
    EXPECT_EQ(button.draws.back().itemState, static_cast<UINT>(ODS_DISABLED));

    SkinButton skin;
    ASSERT_TRUE(skin.Create(kChild | BS_PUSHBUTTON, CRect(60, 10, 100, 30), &parent, 41));
    skin.UpdateWindow();
    EXPECT_FALSE(skin.draws.empty());
    EXPECT_EQ(parent.ctlColorTypes.back(), CTLCOLOR_BTN); // asked for its colours before drawing
}

// A control that Qt paints must not ask for its next paint while painting.
TEST_F(StdControlsTest, IdleNativeControlsStopPainting)
{
    // Both subclasses count OnPaint calls and then forward to the normal painting.
    struct CountingEdit : CEdit {
        int paints = 0;
        void OnPaint() override
        {
            ++paints;
            CEdit::OnPaint();
        }
    } edit;
    struct CountingButton : OwnerButton {
        int paints = 0;
        void OnPaint() override
        {
            ++paints;
            OwnerButton::OnPaint();
        }
    } button;
    CBrush brush(RGB(1, 2, 3));
    // The colour answer is set before creation, so every paint of both controls is answered with a
    // brush and a text colour.
    parent.onCtlColor = [&](CDC* dc, CWnd*, UINT) -> HBRUSH {
        dc->SetTextColor(RGB(200, 0, 0));
        return &brush;
    };
    ASSERT_TRUE(edit.Create(kChild, CRect(0, 0, 80, 20), &parent, 45, "x"));
    ASSERT_TRUE(button.Create(kChild | BS_OWNERDRAW, CRect(0, 30, 80, 50), &parent, 46));
    // Twenty rounds of posted messages are delivered. Fewer than 10 paints each shows the controls
    // did not queue a new paint on every round.
    for (int round = 0; round < 20; ++round)
        DeliverPosted();
    EXPECT_LT(edit.paints, 10);
    EXPECT_LT(button.paints, 10);
}

// ---------------------------------------------------------------- control colours

class ReflectingStatic : public CStatic
{
public:
    CBrush brush { RGB(0, 0, 128) };

protected:
    // The control answers its own colour request, with white text on its dark blue brush.
    HBRUSH CtlColor(CDC* dc, UINT) override
    {
        dc->SetTextColor(RGB(255, 255, 255));
        return &brush;
    }
};

TEST_F(StdControlsTest, ControlColourAnswerChangesWhatAStaticDraws)
{
    CStatic label;
    ASSERT_TRUE(label.Create(kChild | SS_LEFT, CRect(10, 10, 110, 40), &parent, 50, ""));
    // No colour answer is set yet, so this paint shows the default.
    label.UpdateWindow();
    EXPECT_EQ(label.Surface().pixelColor(50, 20).alpha(), 0); // default: the parent shows through
    ASSERT_FALSE(parent.ctlColorTypes.empty());
    EXPECT_EQ(parent.ctlColorTypes.back(), CTLCOLOR_STATIC);

    CBrush red(RGB(255, 0, 0));
    // The handler also checks that it is asked about this label. TRANSPARENT draws the text
    // without its own background, and the red brush fills the rest.
    parent.onCtlColor = [&](CDC* dc, CWnd* wnd, UINT) -> HBRUSH {
        EXPECT_EQ(wnd, &label);
        dc->SetTextColor(RGB(0, 0, 255));
        dc->SetBkMode(TRANSPARENT);
        return &red;
    };
    label.SetWindowText("WWWW");
    label.UpdateWindow();
    // The point (95, 25) is past the end of "WWWW", so it shows only the brush.
    EXPECT_EQ(Pixel(label, 95, 25), RGB(255, 0, 0));
    // Exact glyph pixels depend on the font, so finding any blue pixel in the top-left 50 by 20 is
    // enough.
    bool blueText = false;
    for (int x = 0; x < 50 && !blueText; ++x)
        for (int y = 0; y < 20 && !blueText; ++y)
            blueText = Pixel(label, x, y) == RGB(0, 0, 255);
    EXPECT_TRUE(blueText);

    // a null brush: no background, the text still in the chosen colour
    parent.onCtlColor = [&](CDC* dc, CWnd*, UINT) -> HBRUSH {
        dc->SetTextColor(RGB(0, 0, 255));
        dc->SetBkMode(TRANSPARENT);
        return static_cast<CBrush*>(GetStockObject(NULL_BRUSH));
    };
    // Invalidate(TRUE) erases as well, so the earlier red fill does not remain.
    label.Invalidate(TRUE);
    label.UpdateWindow();
    EXPECT_EQ(label.Surface().pixelColor(95, 25).alpha(), 0);

    // a control that answers for itself: the parent is not asked
    ReflectingStatic own;
    ASSERT_TRUE(own.Create(kChild, CRect(10, 50, 110, 80), &parent, 51, "x"));
    // Clearing first means any request recorded from here on would have come from own.
    parent.ctlColorTypes.clear();
    own.UpdateWindow();
    EXPECT_TRUE(parent.ctlColorTypes.empty());
    EXPECT_EQ(Pixel(own, 95, 25), RGB(0, 0, 128));
}

TEST_F(StdControlsTest, ControlColourAnswerRecoloursAnEdit)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(kChild | WS_BORDER, CRect(10, 10, 110, 30), &parent, 52, "5"));
    CBrush yellow(RGB(255, 255, 0));
    parent.onCtlColor = [&](CDC* dc, CWnd*, UINT) -> HBRUSH {
        dc->SetTextColor(RGB(200, 0, 0));
        return &yellow;
    };
    const QImage shot = edit.GetWidget()->grab().toImage();
    EXPECT_EQ(parent.ctlColorTypes.back(), CTLCOLOR_EDIT);
    EXPECT_EQ(edit.GetWidget()->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(edit.GetWidget()->palette().color(QPalette::Text), QColor(200, 0, 0));
    // A point in the middle, 4 pixels above the bottom edge of the grabbed image, shows the yellow
    // brush.
    EXPECT_EQ(FromQColor(shot.pixelColor(shot.width() / 2, shot.height() - 4)), RGB(255, 255, 0));

    edit.SetReadOnly(TRUE);
    edit.GetWidget()->grab();
    EXPECT_EQ(parent.ctlColorTypes.back(), CTLCOLOR_STATIC); // read-only edits ask as statics
}

// ---------------------------------------------------------------- reflection

class SelfClickButton : public CButton
{
public:
    // handled is what OnReflectedCommand returns. TRUE keeps the command at the button, and FALSE
    // lets the parent receive it too.
    BOOL handled = TRUE;
    int clicks = 0;

protected:
    BOOL OnReflectedCommand(UINT code) override
    {
        if (code == BN_CLICKED)
            ++clicks;
        return handled;
    }
};

class StubbornSpin : public CSpinButtonCtrl
{
public:
    std::vector<int> deltas;

protected:
    // Only UDN_DELTAPOS is taken. Other codes return FALSE and carry on to the parent.
    BOOL OnReflectedNotify(NMHDR* header, LRESULT* result) override
    {
        if (header->code != UDN_DELTAPOS)
            return FALSE;
        deltas.push_back(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
        *result = 1; // refuse every step
        return TRUE;
    }
};

TEST_F(StdControlsTest, ReflectedNotificationsReachTheControlFirst)
{
    SelfClickButton button;
    ASSERT_TRUE(button.Create(kChild, CRect(0, 0, 50, 20), &parent, 60, "B"));
    Click(button, QPoint(5, 5));
    EXPECT_EQ(button.clicks, 1);
    EXPECT_TRUE(parent.reports.empty()); // handled by the button

    // With handled FALSE, the button still counts the click and the parent also gets BN_CLICKED.
    button.handled = FALSE;
    Click(button, QPoint(5, 5));
    EXPECT_EQ(button.clicks, 2);
    EXPECT_EQ(parent.reports, (std::vector<Report> { { WM_COMMAND, 60, BN_CLICKED } }));

    StubbornSpin spin;
    ASSERT_TRUE(spin.Create(kChild, CRect(60, 0, 76, 30), &parent, 61));
    spin.SetRange32(0, 100);
    spin.SetPos32(50);
    parent.reports.clear();
    // The point (8, 25) is in the lower half of a 30-pixel-high spin, which is its down arrow, so
    // the delta is -1.
    Press(spin, QPoint(8, 25)); // down arrow
    Release(spin, QPoint(8, 25));
    EXPECT_EQ(spin.deltas, std::vector<int> { -1 });
    // The step was refused, so the position stays at 50. The parent sees neither UDN_DELTAPOS nor
    // SB_THUMBPOSITION, only SB_ENDSCROLL.
    EXPECT_EQ(spin.GetPos32(), 50);
    EXPECT_EQ(parent.reports, (std::vector<Report> { { WM_VSCROLL, 61, SB_ENDSCROLL } }));
}

} // namespace
