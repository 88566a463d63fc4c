#pragma once
// Dialog templates as data: the dialog's size, styles, caption and font, and
// its controls in creation (tab) order, each with id, window class, rectangle
// in dialog units, text and styles. A control is hidden unless its style has
// WS_VISIBLE and disabled when it has WS_DISABLED; WS_CHILD is implied.
// Templates are registered once by id (res/ registers the program's own) and
// looked up by CDialog and CFormView.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/gdi/DialogUnits.h"

struct DialogItemTemplate {
    UINT id = 0;
    std::string className; // "STATIC", "BUTTON", "EDIT"... or a registered custom class
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    UINT id = 0;
    int cx = 0, cy = 0; // client size in dialog units
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string caption;
    std::string fontFace = "MS Sans Serif";
    int fontPoints = 8;
    // Exact pixels per unit where the template's pixel size is known;
    // otherwise the font's base units decide.
    std::optional<DialogScale> scale;
    std::vector<DialogItemTemplate> items;

    CDialogUnits Units() const { return scale ? CDialogUnits(*scale) : CDialogUnits(fontFace, fontPoints); }
};

// Registers (or replaces) the template of its id. User-interface thread.
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// The template of this id, or null. The pointer stays valid until the
// template is registered again.
const DialogTemplate* FindDialogTemplate(UINT id);
// The registered templates, for a test harness to put back after a test.
std::vector<DialogTemplate> SaveDialogTemplates();
void RestoreDialogTemplates(const std::vector<DialogTemplate>& saved);
