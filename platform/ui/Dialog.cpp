/*
 * Runs template-built dialogs over Qt, either modally inside a nested QEventLoop or modeless.
 * DoModal and Create both go through CreateFromTemplate, which sizes and places the window, builds
 * the controls through m_items and sends WM_INITDIALOG. EndDialog records m_result and m_ended and
 * quits m_loop when a modal run is active. WM_DESTROY and the destructor also quit the loop, so
 * DoModal does not keep waiting after the window is gone. Commands, closing and the dialog keys
 * are routed into OnOK and OnCancel, which rely on UpdateData and the DoDataExchange override.
 */
#include "platform/ui/Dialog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/gdi/Diagnostics.h"

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_templateId(templateId)
    , m_parentWnd(parent)
{
}

CDialog::~CDialog()
{
    // Quits a nested loop still running in DoModal before the window is destroyed.
    if (m_loop != nullptr)
        m_loop->quit();
    DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(UINT templateId, CWnd* parent, bool modal)
{
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (dialogTemplate == nullptr) {
        ReportError("dialog template " + std::to_string(templateId) + " is not registered");
        return FALSE;
    }
    m_templateId = templateId;
    m_ended = false;
    m_result = 0;
    const CDialogUnits units = dialogTemplate->Units();
    const int cx = units.ToPixelsX(dialogTemplate->cx);
    const int cy = units.ToPixelsY(dialogTemplate->cy);
    // WS_VISIBLE is stripped so the window stays hidden until its controls exist; Create and
    // DoModal show it afterwards.
    DWORD style = dialogTemplate->style & ~WS_VISIBLE;
    // A modal dialog, or a WS_CHILD template without a parent, is made top-level by dropping
    // WS_CHILD.
    const bool child = !modal && (style & WS_CHILD) && parent != nullptr;
    if (!child)
        style &= ~WS_CHILD;
    CRect rect(0, 0, cx, cy);
    if (!child) {
        QRect area;
        if (parent != nullptr && parent->GetSafeHwnd() != nullptr) {
            CRect owner;
            parent->GetWindowRect(&owner);
            area = QRect(owner.left, owner.top, owner.Width(), owner.Height());
        } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            area = screen->availableGeometry();
        }
        // This centres the dialog on the owner's window rectangle or on the primary screen. For
        // example, a 300x200 dialog over a 1000x800 owner at (100,50) lands at (450,350). Without
        // a screen, the default QRect gives offsets of -cx/2 and -cy/2.
        rect.OffsetRect(area.left() + (area.width() - cx) / 2, area.top() + (area.height() - cy) / 2);
    }
    if (!CreateEx(dialogTemplate->exStyle, dialogTemplate->caption, style, rect, parent, 0))
        return FALSE;
    if (child)
        SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    // The handle is kept because OnInitDialog may destroy the window; IsWindow(self) then notices,
    // and creation returns FALSE.
    const HWND self = GetSafeHwnd();
    // If the controls cannot be built, the window is destroyed so no half-made dialog remains.
    if (!m_items.Build(this, *dialogTemplate)) {
        DestroyWindow();
        return FALSE;
    }
    // A nonzero OnInitDialog result gives the default focus; zero leaves the focus wherever
    // OnInitDialog put it.
    if (SendMessage(WM_INITDIALOG) != 0 && IsWindow(self))
        FocusFirstTabStop();
    return IsWindow(self) ? TRUE : FALSE;
}

void CDialog::FocusFirstTabStop()
{
    for (const DialogItemTemplate& item : m_items.Order()) {
        CWnd* control = GetDlgItem(static_cast<int>(item.id));
        if (control != nullptr && (control->GetStyle() & WS_TABSTOP) && control->IsWindowVisible()
            && control->IsWindowEnabled()) {
            control->SetFocus();
            return;
        }
    }
}

int CDialog::DoModal()
{
    // A set m_loop catches a nested DoModal call even when the window is already gone but the loop
    // still runs.
    if (GetSafeHwnd() != nullptr || m_loop != nullptr) {
        ReportError("CDialog::DoModal: the dialog is open already");
        return -1;
    }
    if (!CreateFromTemplate(m_templateId, m_parentWnd, true))
        return -1;
    // EndDialog may already have run during OnInitDialog; the loop is then skipped and the
    // recorded result is returned at once.
    if (!m_ended) {
        GetWidget()->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
        GetWidget()->activateWindow();
        // EndDialog and the window's destruction quit the loop; so does the
        // application's exit, which ends the dialog as cancelled.
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
        // Leaving the loop without EndDialog, through the window's destruction or the
        // application's exit, counts as cancel.
        if (!m_ended)
            m_result = IDCANCEL;
    }
    DestroyWindow();
    return m_result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (GetSafeHwnd() != nullptr)
        return FALSE;
    if (parent != nullptr)
        m_parentWnd = parent;
    // A template id of 0 falls back to the constructor's id.
    if (!CreateFromTemplate(templateId != 0 ? templateId : m_templateId, m_parentWnd, false))
        return FALSE;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
    // This lookup runs only after CreateFromTemplate succeeded and stored m_templateId.
    if (dialogTemplate != nullptr && (dialogTemplate->style & WS_VISIBLE) && !m_ended)
        ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    // In a modal run, quitting the loop lets DoModal return; a modeless dialog is only hidden and
    // keeps its window.
    if (m_loop != nullptr) {
        ShowWindow(SW_HIDE);
        m_loop->quit();
    } else if (GetSafeHwnd() != nullptr) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

void CDialog::MapDialogRect(RECT* rect) const
{
    if (rect != nullptr)
        *rect = m_items.Units().ToPixels(*rect);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) { }

void CDialog::OnOK()
{
    // When validation fails the dialog stays open; Fail has already shown the message and focused
    // the control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (OnCmdMsg(id, code))
        return TRUE;
    // Codes above 1 are control notifications and must not end the dialog; 0 is a menu item or
    // button click and 1 is an accelerator.
    if (code > 1)
        return FALSE;
    if (id == static_cast<UINT>(IDOK)) {
        OnOK();
        return TRUE;
    }
    if (id == static_cast<UINT>(IDCANCEL)) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    return msg != nullptr && m_items.HandleDialogKey(this, *msg) ? TRUE : FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_DESTROY:
        if (m_loop != nullptr)
            m_loop->quit();
        return CWnd::WindowProc(message, wParam, lParam);
    case DM_GETDEFID:
        // Reports the template's default button, with DC_HASDEFID in the high word.
        return MAKELPARAM(m_items.DefaultId(), static_cast<int>(DC_HASDEFID));
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Closing goes through WM_COMMAND IDCANCEL, so message-map entries and OnCancel overrides
        // see it.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before comparing with the SC_
        // values.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(WM_CLOSE);
        else if ((wParam & 0xFFF0) == SC_MINIMIZE)
            ShowWindow(SW_MINIMIZE);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
