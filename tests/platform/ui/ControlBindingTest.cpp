// A member binds only to a template item whose object is built on the same
// standard control class; a mismatch is refused and named.

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Diagnostics.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/StdControls.h"
#include "tests/support/WindowHarness.h"

namespace
{

// Template id that SetUp registers and BindingDialog opens; each refusal report must contain
// "dialog 9400", which is this value.
constexpr UINT kTemplate = 9400;

// A self-drawn slider built on the static control, as the skinned sliders are.
class SliderLike : public CStatic
{
};

// One template item: its id, the window class name the template gives it, and the standard control
// class a member must share to bind to it.
struct ItemClass {
    UINT id;
    const char* className;
    const char* standard;
};
// Eight items with ids 1 to 8; SetUp places each at y = id * 10, so item 3 sits at y 30.
const std::vector<ItemClass> kItems = {
    { 1, "Button", "CButton" },
    { 2, "Edit", "CEdit" },
    { 3, "Static", "CStatic" },
    { 4, "msctls_updown32", "CSpinButtonCtrl" },
    { 5, "msctls_progress32", "CProgressCtrl" },
    { 6, "SysTabControl32", "CTabCtrl" },
    { 7, "ComboBox", "CComboBox" },
    { 8, "ListBox", "CListBox" },
};

// A member object to bind: the class name the report should show, the standard class it is built
// on, and a factory that makes a fresh object for each pairing.
struct MemberClass {
    const char* name;
    const char* standard;
    std::function<std::unique_ptr<CWnd>()> make;
};
// SliderLike's standard class is CStatic, so it fits only item 3; CWnd's standard "CWnd" matches
// no item, so it is refused on all eight.
const std::vector<MemberClass> kMembers = {
    { "CButton", "CButton", [] { return std::make_unique<CButton>(); } },
    { "CEdit", "CEdit", [] { return std::make_unique<CEdit>(); } },
    { "SliderLike", "CStatic", [] { return std::make_unique<SliderLike>(); } },
    { "CSpinButtonCtrl", "CSpinButtonCtrl", [] { return std::make_unique<CSpinButtonCtrl>(); } },
    { "CProgressCtrl", "CProgressCtrl", [] { return std::make_unique<CProgressCtrl>(); } },
    { "CTabCtrl", "CTabCtrl", [] { return std::make_unique<CTabCtrl>(); } },
    { "CComboBox", "CComboBox", [] { return std::make_unique<CComboBox>(); } },
    { "CListBox", "CListBox", [] { return std::make_unique<CListBox>(); } },
    { "CWnd", "CWnd", [] { return std::make_unique<CWnd>(); } },
};

class BindingDialog : public CDialog
{
public:
    BindingDialog()
        : CDialog(kTemplate)
    {
    }
};

class ControlBindingTest : public harness::WindowTest
{
protected:
    // Registers the template before any dialog is created, and collects error reports so each test
    // can count and read them.
    void SetUp() override
    {
        DialogTemplate t;
        t.id = kTemplate;
        t.cx = 200;
        t.cy = 100;
        t.style = WS_POPUP;
        for (const ItemClass& item : kItems)
            t.items.push_back({ item.id, item.className, 5, static_cast<int>(item.id) * 10, 40, 8, "", WS_VISIBLE });
        RegisterDialogTemplate(t);
        SetErrorHandler([this](const std::string& e) { errors.push_back(e); });
    }
    std::vector<std::string> errors;
};

TEST_F(ControlBindingTest, AMemberBindsOnlyToAnItemOfItsStandardClassAndAMismatchIsNamed)
{
    // Every member meets every item, 9 x 8 = 72 pairings, each in a new dialog so that one binding
    // cannot affect the next.
    for (const MemberClass& member : kMembers) {
        for (const ItemClass& item : kItems) {
            SCOPED_TRACE(std::string(member.name) + " on a " + item.className + " item");
            BindingDialog dialog;
            ASSERT_TRUE(dialog.Create());
            // Cleared after Create so that only reports from the binding below are counted.
            errors.clear();
            std::unique_ptr<CWnd> control = member.make();
            // FALSE makes this a loading exchange, the direction in which DDX_Control binds the
            // member.
            CDataExchange dx(&dialog, FALSE);
            DDX_Control(&dx, static_cast<int>(item.id), *control);
            // For example, SliderLike (CStatic) on item 3 "Static" (CStatic) fits, while on item 2
            // "Edit" (CEdit) it does not.
            const bool fits = std::string(member.standard) == item.standard;
            EXPECT_EQ(!dx.Failed(), fits);
            // A bound member gets a window handle; a refused one is left without a handle.
            EXPECT_EQ(control->GetSafeHwnd() != nullptr, fits);
            if (fits) {
                EXPECT_TRUE(errors.empty());
                continue;
            }
            // The template's window is untouched and the report names both sides.
            EXPECT_NE(dialog.GetDlgItem(static_cast<int>(item.id)), nullptr);
            // A refusal produces exactly one report.
            ASSERT_EQ(errors.size(), 1u);
            const std::string& report = errors[0];
            // The report must name the dialog id and class, the control id, the item's class name
            // and standard class, and the member's class and standard class.
            for (const std::string& part : { std::string("dialog 9400"), std::string("BindingDialog"),
                     "control " + std::to_string(item.id), "\"" + std::string(item.className) + "\" item",
                     std::string(item.standard), std::string(member.name), std::string(member.standard) })
                EXPECT_NE(report.find(part), std::string::npos) << part << " missing in: " << report;
        }
    }
}

TEST_F(ControlBindingTest, SubclassingATemplateItemDirectlyIsCheckedToo)
{
    BindingDialog dialog;
    ASSERT_TRUE(dialog.Create());
    SliderLike slider;
    // Item 2 is an Edit, so the CStatic-based slider is refused and reported.
    EXPECT_FALSE(slider.SubclassDlgItem(2, &dialog)); // an edit item
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SliderLike"), std::string::npos);
    // The same object can still bind afterwards, here to the Static item 3.
    EXPECT_TRUE(slider.SubclassDlgItem(3, &dialog)); // a static item
    EXPECT_EQ(slider.GetDlgCtrlID(), 3);
}

} // namespace
