#pragma once
// The combo box over Qt's QComboBox: CBS_DROPDOWNLIST (a list to pick from)
// or CBS_DROPDOWN / CBS_SIMPLE (an edit field with a list), CBS_SORT.
// Notifications to the parent (WM_COMMAND): CBN_DROPDOWN and CBN_CLOSEUP
// around the open list, CBN_SELCHANGE when the user picks another item (with
// the mouse, the keys or the wheel), CBN_EDITUPDATE then CBN_EDITCHANGE when
// the user edits the text, CBN_SETFOCUS and CBN_KILLFOCUS. The program's
// changes (SetCurSel, AddString...) report nothing.
// Text is UTF-8; the edit field's limit counts CP936 bytes as CEdit's does.

#include <string>

#include "platform/ui/Wnd.h"

constexpr DWORD CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_OWNERDRAWFIXED = 0x10,
                CBS_AUTOHSCROLL = 0x40, CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200;

class QComboBox;

class CComboBox : public CWnd
{
public:
    int AddString(const std::string& text);
    // Inserts before index (-1: at the end); CB_ERR when index is out of range.
    int InsertString(int index, const std::string& text);
    // Returns the remaining count, CB_ERR when index is out of range.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection; returns CB_ERR for an index out of range (and for -1).
    int SetCurSel(int index);
    // CB_ERR when index is out of range.
    int GetLBText(int index, std::string& text) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    // As CListBox's, ignoring case; CB_ERR for none.
    int FindString(int start, const std::string& text) const;
    int FindStringExact(int start, const std::string& text) const;
    int SelectString(int start, const std::string& text);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    // Most CP936 bytes of the edit field (0: no limit).
    BOOL LimitText(int maxBytes);

    std::string GetWindowText() const override;

protected:
    QWidget* CreateHost(QWidget* parent, bool topLevel) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnTextChanged() override;
    QComboBox* Combo() const;

private:
    int Find(int start, const std::string& text, bool exact) const;
    // True while the program changes the items or the selection.
    bool m_quiet = false;
    bool m_dropped = false;
};
