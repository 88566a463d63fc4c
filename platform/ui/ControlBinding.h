#pragma once
// Which member object may take over which control window (SubclassWindow,
// DDX_Control). A window's widget is made by the object that created it (a
// line edit for CEdit, a push button for CButton, a plain widget for a
// control that draws itself), so a member may only take over a window whose
// object is built on the same standard control class: a CBitmapSlider
// (built on CStatic) may take a STATIC item, never an EDIT item.

#include <string>

class CWnd;

// The standard control class the object is built on: "CButton", "CEdit",
// "CStatic", "CListBox", "CComboBox", "CListCtrl", "CTabCtrl",
// "CProgressCtrl", "CSliderCtrl", "CSpinButtonCtrl", or "CWnd" for others.
const char* StandardBaseOf(const CWnd& wnd);

// The object's class name as written in the source ("CBitmapSlider").
std::string ClassNameOf(const CWnd& wnd);

// Empty when member may take over item's window. Otherwise the report: the
// window the item belongs to (a dialog or form by template id), the item's id
// and template class, and both classes, e.g.
//   dialog 528 (CAboutDlg): control 1002 is an "Edit" item made as CEdit;
//   a member of class CBitmapSlider (built on CStatic) cannot take it over
std::string BindingMismatch(const CWnd& member, const CWnd& item);
