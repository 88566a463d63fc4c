#pragma once
// A dialog made from a registered template (DialogTemplate.h): modal, in a
// nested event loop (DoModal), or modeless (Create). Its controls are made by
// the class factory; member objects bind to them by id in DoDataExchange
// (DDX_Control) and values move with UpdateData.
//
// Opening: the window (top-level unless the template has WS_CHILD; a
// top-level dialog is owned by its parent and centred on it, or on the
// screen) and its controls are created, WM_INITDIALOG runs OnInitDialog,
// whose base loads the data (UpdateData(FALSE)); TRUE from it gives the focus
// to the first visible, enabled WS_TABSTOP control. Then the dialog shows
// when its template has WS_VISIBLE or it is modal.
//
// Ending: OnOK (command IDOK; the base saves the data and ends with IDOK
// unless validation fails), OnCancel (command IDCANCEL, Escape, WM_CLOSE and
// SC_CLOSE; the base ends with IDCANCEL). EndDialog(result) ends a modal run
// with that result and only hides a modeless dialog. Enter presses the
// focused push button or the default button (BS_DEFPUSHBUTTON, else IDOK);
// Escape sends IDCANCEL. Both are dialog keys of PreTranslateMessage: a
// derived dialog that passes key-downs on without calling the base turns them
// off. Commands go to the message map's handlers first (MessageMap.h), so a
// map entry for IDOK or IDCANCEL replaces OnOK or OnCancel.
// User-interface thread.

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/Wnd.h"

class QEventLoop;

class CDialog : public CWnd, public ITemplateWindow
{
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; returns the EndDialog result, -1 when the
    // template is missing or the window cannot be created.
    virtual int DoModal();
    // Creates the dialog modeless from the template (0: the constructor's).
    BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);
    void EndDialog(int result);
    // Loads (FALSE) or saves and validates (TRUE) the data; FALSE when validation failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    UINT GetTemplateId() const { return m_templateId; }
    bool IsModal() const { return m_loop != nullptr; }
    // The result given to EndDialog (0 until then).
    int GetResult() const { return m_result; }
    const DialogItems& TemplateItems() const override { return m_items; }
    CDialogUnits GetDialogUnits() const { return m_items.Units(); }
    void MapDialogRect(RECT* rect) const;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* dx);
    virtual void OnOK();
    virtual void OnCancel();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL CreateFromTemplate(UINT templateId, CWnd* parent, bool modal);
    void FocusFirstTabStop();

    UINT m_templateId;
    CWnd* m_parentWnd;
    DialogItems m_items;
    QEventLoop* m_loop = nullptr;
    bool m_ended = false;
    int m_result = 0;
};
