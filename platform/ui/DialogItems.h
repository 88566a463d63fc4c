#pragma once
// The controls of a template made real in a host window (a dialog or a form
// view): one window per template item, made by the class factory
// (ControlFactory.h), at the pixel rectangle of its dialog units, with its id,
// text and styles; hidden unless WS_VISIBLE, disabled with WS_DISABLED; the
// template font given to the host and to every control. It also holds the
// dialog keys that hosts share (Enter, Escape) and the default button.

#include <memory>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/DialogTemplate.h"

class CWnd;
struct MSG;

class DialogItems
{
public:
    // Creates the controls as children of host (created already). False when
    // one cannot be created (reported); the controls made so far remain.
    bool Build(CWnd* host, const DialogTemplate& dialogTemplate);
    // The template items in creation order (empty before Build).
    const std::vector<DialogItemTemplate>& Order() const { return m_order; }
    const DialogItemTemplate* Find(UINT id) const;
    const CDialogUnits& Units() const { return m_units; }
    CFont* Font() { return m_font.IsCreated() ? &m_font : nullptr; }
    // The id of the default push button (BS_DEFPUSHBUTTON), else IDOK.
    int DefaultId() const;
    // The dialog keys for a key message meant for host or one of its
    // descendants: Escape sends host WM_COMMAND IDCANCEL, Enter the focused
    // push button's command (by its current style; an owner-drawn button is
    // none) or else the
    // default button's (not when that
    // button is disabled), Tab (Shift+Tab) moves the focus to the next
    // (previous) visible, enabled WS_TABSTOP control in template order,
    // wrapping; their WM_CHAR is consumed with them. A control that answers
    // WM_GETDLGCODE with DLGC_WANTALLKEYS keeps all three keys, with
    // DLGC_WANTTAB the Tab key. True when the message was consumed.
    bool HandleDialogKey(CWnd* host, const MSG& msg) const;

private:
    void FocusNextTabStop(CWnd* host, CWnd* from, bool backwards) const;

    std::vector<DialogItemTemplate> m_order;
    std::vector<std::unique_ptr<CWnd>> m_windows; // the factory's objects (subclassed ones keep no window)
    CDialogUnits m_units;
    CFont m_font;
};

// Implemented by windows made from a template, so that data exchange finds the template order.
class ITemplateWindow
{
public:
    virtual ~ITemplateWindow() = default;
    virtual const DialogItems& TemplateItems() const = 0;
};

// True when the item's class is this name (lower case), compared without regard to case.
bool IsClass(const DialogItemTemplate& item, const char* lowerName);
