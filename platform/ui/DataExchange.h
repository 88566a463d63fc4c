#pragma once
// Dialog data exchange: DoDataExchange lists DDX_ calls that move values
// between a window's members and its controls, both ways: loading
// (UpdateData(FALSE): members to controls) and saving (UpdateData(TRUE):
// controls to members, with validation). A value that does not parse shows a
// message box (through UiServices), puts the focus on its control and fails
// the exchange: the remaining DDX_ calls do nothing and UpdateData returns
// FALSE. A missing control is a programming error: reported, exchange fails.

#include <string>

#include "platform/core/Types.h"

class CWnd;

class CDataExchange
{
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog)
        , m_bSaveAndValidate(saveAndValidate)
    {
    }
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;

    bool Failed() const { return m_failed; }
    // The control of this id, or null (reported, the exchange fails).
    CWnd* PrepareCtrl(int id);
    // Shows message (when not empty), focuses control, fails the exchange.
    void Fail(CWnd* control, const std::string& message);

private:
    bool m_failed = false;
};

// Window text <-> string.
void DDX_Text(CDataExchange* dx, int id, std::string& value);
// Window text <-> integer (decimal, surrounding blanks allowed); a text that is
// no integer in the range of int fails with "Please enter an integer.".
void DDX_Text(CDataExchange* dx, int id, int& value);
// Check state (BM_GETCHECK/BM_SETCHECK): 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The radio group that starts at control id (template order, up to the next
// WS_GROUP item; radio buttons are BUTTON items of a radio style or controls
// answering DLGC_RADIOBUTTON): the index of the checked button, -1 for none. Loading -1
// unchecks them all.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Binds control, an object without a window, to the control of this id
// (CWnd::SubclassWindow); does nothing when control already has a window.
// A member not built on the standard class of the item's object (a slider
// on an EDIT item) is refused: reported with the window, the id and both
// classes, and the exchange fails.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
