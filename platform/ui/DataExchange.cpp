/*
 * Implements the DDX_ helpers that a DoDataExchange override calls to move values between a
 * dialog's members and its controls. Each helper first asks PrepareCtrl for the control by id.
 * Once the private m_failed flag is set, PrepareCtrl returns null, so every later helper returns
 * at once and the first failure stops the rest of the exchange. m_bSaveAndValidate picks the
 * direction: true reads controls into members, false writes members into controls. Fail shows an
 * optional message, moves the focus to the offending control and sets the same flag.
 */
#include "platform/ui/DataExchange.h"

#include <limits>

#include "platform/core/Text.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Wnd.h"

CWnd* CDataExchange::PrepareCtrl(int id)
{
    // After a failure no control is looked up and nothing more is reported, which makes all
    // remaining DDX_ calls no-ops.
    if (m_failed)
        return nullptr;
    // A null dialog window is treated like a missing control: it is reported and the exchange
    // fails.
    CWnd* control = m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    if (control == nullptr) {
        ReportError("data exchange: no control " + std::to_string(id));
        m_failed = true;
    }
    return control;
}

void CDataExchange::Fail(CWnd* control, const std::string& message)
{
    // Callers that have already reported the problem pass an empty message, so no box appears, but
    // the failure is still recorded.
    if (!message.empty())
        UiServices().MessageBox(m_pDlgWnd, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    if (control != nullptr)
        control->SetFocus();
    m_failed = true;
}

void DDX_Text(CDataExchange* dx, int id, std::string& value)
{
    CWnd* control = dx->PrepareCtrl(id);
    if (control == nullptr)
        return;
    if (dx->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    CWnd* control = dx->PrepareCtrl(id);
    if (control == nullptr)
        return;
    // Loading writes plain decimal; for example -42 becomes "-42".
    if (!dx->m_bSaveAndValidate) {
        control->SetWindowText(text::FormatC("%d", value));
        return;
    }
    // Parsing into long long and then checking int's range means "3000000000" parses but is
    // refused rather than wrapping. Blanks are trimmed first, so " 12 " gives 12. On failure,
    // value keeps its old contents.
    const std::optional<long long> parsed = text::ParseInteger(text::Trim(control->GetWindowText()));
    if (!parsed || *parsed < std::numeric_limits<int>::min() || *parsed > std::numeric_limits<int>::max()) {
        dx->Fail(control, "Please enter an integer.");
        return;
    }
    value = static_cast<int>(*parsed);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    CWnd* control = dx->PrepareCtrl(id);
    if (control == nullptr)
        return;
    // Saving stores the BM_GETCHECK result as is. Loading sends any value outside 0..2 as 0, so 5
    // unchecks the box.
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(control->SendMessage(BM_GETCHECK));
    else
        control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value));
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    CWnd* first = dx->PrepareCtrl(id);
    if (first == nullptr)
        return;
    // The group is found through template order, so only windows built from a template can
    // exchange radio values.
    const auto* host = dynamic_cast<const ITemplateWindow*>(dx->m_pDlgWnd);
    if (host == nullptr) {
        ReportError("DDX_Radio: the window has no template");
        dx->Fail(nullptr, {});
        return;
    }
    // The radio buttons of the group, in template order.
    std::vector<CWnd*> group;
    bool inGroup = false;
    for (const DialogItemTemplate& item : host->TemplateItems().Order()) {
        // The group starts at the item with this id and ends before the next later item that has
        // WS_GROUP. The first item's own WS_GROUP does not stop the walk because the id test comes
        // first.
        if (item.id == static_cast<UINT>(id)) {
            inGroup = true;
        } else if (inGroup && (item.style & WS_GROUP)) {
            break;
        }
        if (!inGroup)
            continue;
        const DWORD type = item.style & BS_TYPEMASK;
        CWnd* button = dx->m_pDlgWnd->GetDlgItem(static_cast<int>(item.id));
        // Items that are neither radio-style BUTTON items nor answer DLGC_RADIOBUTTON stay out of
        // the group and take no index, so indices count radio buttons only.
        if (button != nullptr
            && ((IsClass(item, "button") && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON))
                || (button->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON)))
            group.push_back(button);
    }
    if (dx->m_bSaveAndValidate) {
        // The first checked button in group order wins. For example, with buttons A, B and C and B
        // checked, value becomes 1; with none checked it stays -1.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->SendMessage(BM_GETCHECK) != 0) {
                value = static_cast<int>(i);
                break;
            }
        return;
    }
    // Only the button at index value is checked and the others are unchecked, so -1 or an index
    // past the end unchecks them all.
    for (size_t i = 0; i < group.size(); ++i)
        group[i]->SendMessage(BM_SETCHECK, static_cast<int>(i) == value ? 1 : 0);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // A member that is already bound is left alone, so repeated UpdateData calls do not bind it
    // again.
    if (control.GetSafeHwnd() != nullptr)
        return;
    CWnd* item = dx->PrepareCtrl(id);
    if (item == nullptr)
        return;
    // The class check runs before subclassing, so a member of the wrong type never takes over the
    // item's window.
    if (const std::string mismatch = BindingMismatch(control, *item); !mismatch.empty()) {
        ReportError("DDX_Control: " + mismatch);
        dx->Fail(nullptr, {});
        return;
    }
    if (!control.SubclassWindow(item->GetSafeHwnd())) {
        ReportError("DDX_Control: control " + std::to_string(id) + " cannot be bound");
        dx->Fail(nullptr, {});
    }
}
