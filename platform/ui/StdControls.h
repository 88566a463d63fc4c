#pragma once
// All standard controls, and the window object of a control class named as
// dialog templates name them, for building a template's items.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/TabCtrl.h"

// "Button", "Edit", "Static", "ListBox", "ComboBox", "SysListView32",
// "SysTabControl32", "msctls_progress32", "msctls_trackbar32",
// "msctls_updown32" (case-insensitive); a plain CWnd for any other name.
std::unique_ptr<CWnd> NewStandardControl(const std::string& className);
