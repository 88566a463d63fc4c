#pragma once
// Window classes by name: what a dialog template's control of a class becomes.
// Custom controls register their own class names; a class nobody registered
// makes the standard control of that name (NewStandardControl: "STATIC",
// "BUTTON", "EDIT", "LISTBOX", "COMBOBOX", "SysListView32", "SysTabControl32",
// "msctls_progress32", "msctls_trackbar32", "msctls_updown32"), or else a
// plain CWnd. Names compare without regard to case. User-interface thread.

#include <functional>
#include <map>
#include <memory>
#include <string>

class CWnd;

using ControlMaker = std::function<std::unique_ptr<CWnd>()>;

// Registers (or replaces) the maker of a class; an empty maker removes it.
void RegisterControlClass(const std::string& className, ControlMaker maker);
// A new, not yet created window object of the class.
std::unique_ptr<CWnd> MakeControl(const std::string& className);

// The registered classes, for a test harness to put back after a test.
std::map<std::string, ControlMaker> SaveControlClasses();
void RestoreControlClasses(std::map<std::string, ControlMaker> saved);
