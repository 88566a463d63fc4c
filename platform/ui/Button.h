#pragma once
// The button control of every BS_ type: push buttons (Qt's QPushButton),
// check boxes with two or three states (QCheckBox), radio buttons
// (QRadioButton) and group boxes (QGroupBox); the automatic types change
// their own check state when clicked, an automatic radio button unchecks the
// other radio buttons of its group (the siblings from the last one with
// WS_GROUP up to the next). A click reports BN_CLICKED to the parent; with
// BS_NOTIFY focus changes report BN_SETFOCUS and BN_KILLFOCUS. The second
// press of a double click on an owner-drawn or radio button (or any button
// with BS_NOTIFY) reports BN_DOUBLECLICKED instead of pressing the button.
//
// Owner drawing: a button whose style's type is BS_OWNERDRAW (also when
// PreSubclassWindow or ModifyStyle makes it so) is not painted by Qt; each
// paint asks for WM_CTLCOLORBTN and then sends WM_DRAWITEM to the parent with
// a DRAWITEMSTRUCT (ODT_BUTTON, ODA_DRAWENTIRE, state ODS_SELECTED while
// pressed, ODS_FOCUS, ODS_DISABLED; the paint device context; the client
// rectangle). The parent reflects it to the button's DrawItem, where a
// derived button draws itself; the parent's OnDrawItem never sees it.
// Check boxes, radio buttons and group boxes take their colours from
// WM_CTLCOLORSTATIC, push buttons ask WM_CTLCOLORBTN (ControlColor.h).

#include "platform/ui/Wnd.h"

class CButton : public CWnd
{
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const;
    // Sets the check state without notifying anyone.
    void SetCheck(int check);
    // The check state plus BST_PUSHED while pressed and BST_FOCUS with the focus.
    UINT GetState() const;
    // Shows the button pressed (TRUE) or released.
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    // Replaces the BS_ bits (the low 16 bits of the style).
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    // As if the user clicked it (BM_CLICK): check change of the automatic types, then BN_CLICKED.
    void Click();

    // Draws an owner-drawn button; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

protected:
    QWidget* CreateHost(QWidget* parent, bool topLevel) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnTextChanged() override;
    bool IsOwnerDraw() const { return (GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW; }

private:
    // The user's click reached the Qt button: change the check of automatic types.
    void NextCheckState();
    void UncheckGroup();
    void Clicked();
    int m_check = BST_UNCHECKED;
};
