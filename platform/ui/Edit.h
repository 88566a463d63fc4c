#pragma once
// The single-line edit control over Qt's QLineEdit: ES_READONLY, ES_NUMBER
// (digits only), ES_CENTER / ES_RIGHT, a frame with WS_BORDER or
// WS_EX_CLIENTEDGE. Text is UTF-8; the text limit counts bytes of the Chinese
// code page (CP936), as the fixed-length name fields do, and a refused
// insertion reports EN_MAXTEXT. Selections and the caret count characters.
//
// Notifications to the parent (WM_COMMAND): EN_UPDATE then EN_CHANGE after
// every change of the text (typed or set), EN_SETFOCUS and EN_KILLFOCUS after
// the focus change. The modification flag (GetModify) is set by the user's
// edits and cleared when the program sets the text.
// Colours: each paint asks WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when read-only
// or disabled); a null brush leaves the parent's picture behind the text.
// Messages answered: EM_SETSEL, EM_GETSEL, EM_LINELENGTH, EM_REPLACESEL,
// EM_LIMITTEXT, EM_SETREADONLY, EM_GETMODIFY, EM_SETMODIFY, WM_COPY, WM_CUT,
// WM_PASTE, WM_CLEAR; WM_CHAR sent by the program types its character.

#include "platform/ui/Wnd.h"

class QLineEdit;

class CEdit : public CWnd
{
public:
    // Most bytes (CP936) the user may enter; 0 restores the default limit.
    void SetLimitText(UINT maxBytes);
    void LimitText(int maxBytes = 0) { SetLimitText(static_cast<UINT>(maxBytes)); }
    UINT GetLimitText() const { return m_limit; }
    // Selects characters start..end-1; (0, -1) selects all, start -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // The selection, or the caret position twice when nothing is selected.
    void GetSel(int& start, int& end) const;
    // Replaces the selection (or inserts at the caret).
    void ReplaceSel(const std::string& text, BOOL canUndo = FALSE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    // Length of the text in CP936 bytes (one line; the argument is ignored).
    int LineLength(int line = -1) const;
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
    QLineEdit* LineEdit() const;

private:
    void ApplyStyle();
    UINT m_limit = kDefaultLimit;
    bool m_caretHidden = false;
    bool m_programText = false;
};
