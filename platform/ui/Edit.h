#pragma once
// The edit control. Single-line over Qt's QLineEdit: ES_READONLY, ES_NUMBER
// (digits only), ES_CENTER / ES_RIGHT, a frame with WS_BORDER or
// WS_EX_CLIENTEDGE. Text is UTF-8; the text limit counts bytes of the Chinese
// code page (CP936), as the fixed-length name fields do, and a refused
// insertion reports EN_MAXTEXT. Selections and the caret count characters.
// With ES_MULTILINE it is a plain-text box over QPlainTextEdit: its window
// text separates lines with "\r\n" (a lone "\n" is taken as a line break
// too), WS_VSCROLL and WS_HSCROLL show the scroll bars (always), and without
// WS_HSCROLL or ES_AUTOHSCROLL long lines wrap. Its lines are the text's
// lines; the text limit binds single-line edits only.
//
// Notifications to the parent (WM_COMMAND): EN_UPDATE then EN_CHANGE after
// every change of the text (typed or set), EN_SETFOCUS and EN_KILLFOCUS after
// the focus change. The modification flag (GetModify) is set by the user's
// edits and cleared when the program sets the text.
// Colours: each paint asks WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when read-only
// or disabled); a null brush leaves the parent's picture behind the text.
// Messages answered: EM_SETSEL, EM_GETSEL, EM_LINELENGTH, EM_REPLACESEL,
// EM_LIMITTEXT, EM_SETREADONLY, EM_GETMODIFY, EM_SETMODIFY, WM_COPY, WM_CUT,
// WM_PASTE, WM_CLEAR, EM_GETLINECOUNT, EM_GETFIRSTVISIBLELINE, EM_LINESCROLL;
// WM_CHAR sent by the program types its character.

#include "platform/ui/Wnd.h"

class QLineEdit;
class QPlainTextEdit;

class CEdit : public CWnd
{
public:
    // Most bytes (CP936) the user may enter; 0 restores the default limit.
    void SetLimitText(UINT maxBytes);
    void LimitText(int maxBytes = 0) { SetLimitText(static_cast<UINT>(maxBytes)); }
    UINT GetLimitText() const { return m_limit; }
    // On: the user cannot enter a character that CP936 cannot hold (single-line
    // edits; the program's own SetWindowText is not checked).
    void SetCp936Only(BOOL on);
    // Selects characters start..end-1; (0, -1) selects all, start -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // The selection, or the caret position twice when nothing is selected.
    void GetSel(int& start, int& end) const;
    // Replaces the selection (or inserts at the caret).
    void ReplaceSel(const std::string& text, BOOL canUndo = FALSE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    // Length in CP936 bytes of the line that holds character index (-1: the
    // caret's line); a single-line edit's whole text whatever the argument.
    int LineLength(int line = -1) const;
    // Number of lines (1 for a single-line or empty edit).
    int GetLineCount() const;
    // Index of the topmost visible line (0 for a single-line edit).
    int GetFirstVisibleLine() const;
    // Scrolls a multi-line edit down by lines (up when negative) and right by
    // chars average characters, within the text.
    void LineScroll(int lines, int chars = 0);
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    void HideCaret();
    void ShowCaret();

    std::string GetWindowText() const override;
    static constexpr UINT kDefaultLimit = 30000;

protected:
    QWidget* CreateHost(QWidget* parent, bool topLevel) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnTextChanged() override;
    QLineEdit* LineEdit() const; // null for a multi-line edit
    QPlainTextEdit* TextBox() const; // null for a single-line edit

private:
    friend class PlainTextHost;
    void ApplyStyle();
    // Asks the parent for the colours and gives them to the widget.
    void ApplyLook(CDC& dc);
    UINT m_limit = kDefaultLimit;
    bool m_caretHidden = false;
    bool m_cp936Only = false;
    bool m_programText = false;
};
