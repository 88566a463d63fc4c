/*
 * Decides whether a member object may take over an existing control window, and writes the report
 * when it may not. Each object is reduced to the standard control class it derives from, which
 * dynamic_cast tests in a fixed order; equal results mean a match. The report names the item's
 * parent by kind (dialog, form or other window). It also gives the item's template class, looked
 * up through the parent's template items, and the demangled C++ class names of both objects.
 */
#include "platform/ui/ControlBinding.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "platform/ui/Dialog.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/View.h"

namespace
{

template <class T> bool Is(const CWnd& wnd)
{
    return dynamic_cast<const T*>(&wnd) != nullptr;
}

std::string Demangled(const char* mangled)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free releases it. When demangling
    // fails, the mangled name is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string Describe(const CWnd* host)
{
    if (host == nullptr)
        return "a window without parent";
    const std::string cls = " (" + ClassNameOf(*host) + ")";
    if (const auto* dialog = dynamic_cast<const CDialog*>(host))
        return "dialog " + std::to_string(dialog->GetTemplateId()) + cls;
    if (const auto* form = dynamic_cast<const CFormView*>(host))
        return "form " + std::to_string(form->GetTemplateId()) + cls;
    return "window \"" + host->GetWindowText() + "\"" + cls;
}

std::string ItemClass(const CWnd& item)
{
    // The template class is known only when the parent exposes template items and the item's id
    // appears among them; otherwise the report says "a window".
    const auto* host = dynamic_cast<const ITemplateWindow*>(item.GetParent());
    const DialogItemTemplate* entry
        = host != nullptr ? host->TemplateItems().Find(static_cast<UINT>(item.GetDlgCtrlID())) : nullptr;
    return entry != nullptr ? "a \"" + entry->className + "\" item" : "a window";
}

} // namespace

const char* StandardBaseOf(const CWnd& wnd)
{
    // The first match in this order wins. An object built on none of these classes gives "CWnd".
    if (Is<CButton>(wnd))
        return "CButton";
    if (Is<CEdit>(wnd))
        return "CEdit";
    if (Is<CStatic>(wnd))
        return "CStatic";
    if (Is<CListBox>(wnd))
        return "CListBox";
    if (Is<CComboBox>(wnd))
        return "CComboBox";
    if (Is<CListCtrl>(wnd))
        return "CListCtrl";
    if (Is<CTabCtrl>(wnd))
        return "CTabCtrl";
    if (Is<CProgressCtrl>(wnd))
        return "CProgressCtrl";
    if (Is<CSliderCtrl>(wnd))
        return "CSliderCtrl";
    if (Is<CSpinButtonCtrl>(wnd))
        return "CSpinButtonCtrl";
    return "CWnd";
}

std::string ClassNameOf(const CWnd& wnd)
{
    return Demangled(typeid(wnd).name());
}

std::string BindingMismatch(const CWnd& member, const CWnd& item)
{
    const char* want = StandardBaseOf(item);
    const char* have = StandardBaseOf(member);
    // Two objects built on no listed class both give "CWnd" and so count as a match.
    if (std::strcmp(want, have) == 0)
        return {};
    return Describe(item.GetParent()) + ": control " + std::to_string(item.GetDlgCtrlID()) + " is " + ItemClass(item)
        + " made as " + ClassNameOf(item) + "; a member of class " + ClassNameOf(member) + " (built on " + have
        + ") cannot take it over";
}
