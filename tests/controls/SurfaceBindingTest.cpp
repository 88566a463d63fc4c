// The control surface's template with every member class of its binding
// table bound to it, as the main view binds them: each id once, member and id
// naming the same window; and the skin-sized controls at their images' sizes.

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <typeinfo>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/CFStatic.h"
#include "controls/ComBoxBtn.h"
#include "controls/EnTabCtrl.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/MyProgressCtrl.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SLamp.h"
#include "controls/TransparentStatic.h"
#include "controls/XPButton.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "res/DialogScales.h"
#include "res/SurfaceSkins.h"
#include "res/SurfaceTemplate.h"
#include "res/UiResources.h"
#include "tests/support/WindowHarness.h"

namespace
{
using res::SurfaceClass;

// Returns a new, unattached object of the control class a binding names, so Member's dynamic_cast
// can later check each id's class.
std::unique_ptr<CWnd> NewMember(SurfaceClass c)
{
    switch (c) {
    case SurfaceClass::XPButton:
        return std::make_unique<CXPButton>();
    case SurfaceClass::NumSpin:
        return std::make_unique<CNumSpin>();
    case SurfaceClass::NumEdit:
        return std::make_unique<CNumEdit>();
    case SurfaceClass::BitButton:
        return std::make_unique<CBitButton>();
    case SurfaceClass::FontStatic:
        return std::make_unique<CFontStatic>();
    case SurfaceClass::BtnPng:
        return std::make_unique<CBtnPng>();
    case SurfaceClass::BitmapSlider:
        return std::make_unique<CBitmapSlider>();
    case SurfaceClass::ComBoxBtn:
        return std::make_unique<CComBoxBtn>();
    case SurfaceClass::SLamp:
        return std::make_unique<CSLamp>();
    case SurfaceClass::ComboBox:
        return std::make_unique<CComboBox>();
    case SurfaceClass::TransparentStatic:
        return std::make_unique<CTransparentStatic>();
    case SurfaceClass::Static:
        return std::make_unique<CStatic>();
    case SurfaceClass::Edit:
        return std::make_unique<CEdit>();
    case SurfaceClass::GradientProgressCtrl:
        return std::make_unique<CGradientProgressCtrl>();
    case SurfaceClass::MyProgressCtrl:
        return std::make_unique<CMyProgressCtrl>();
    case SurfaceClass::EnTabCtrl:
        return std::make_unique<CEnTabCtrl>();
    case SurfaceClass::FStatic:
        return std::make_unique<CFStatic>();
    }
    // Reached only by a class value outside the listed cases.
    return nullptr;
}

// Template 101 as a child form whose data exchange follows the binding table.
class SurfaceForm : public CDialog
{
public:
    SurfaceForm()
        : CDialog(res::kSurfaceTemplate)
    {
    }
    // Owns one control object per bound id, kept across exchanges so a later exchange finds it
    // already made.
    std::map<UINT, std::unique_ptr<CWnd>> members;
    std::map<UINT, SurfaceClass> classes;

protected:
    // Walks every binding's id range and attaches each id's member to the template child with that
    // id; this runs during Create and again on each UpdateData.
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        for (const res::SurfaceBinding& b : res::SurfaceBindings()) {
            // Both ends of a range are included, so a range from 2700 to 2717 covers 18 ids.
            for (UINT id = b.first; id <= b.last; ++id) {
                // operator[] leaves an empty pointer on an id's first visit, and only then is a
                // member made, so a repeated exchange keeps the first object and class.
                auto& member = members[id];
                if (!member) {
                    member = NewMember(b.memberClass);
                    classes[id] = b.memberClass;
                }
                DDX_Control(dx, static_cast<int>(id), *member);
            }
        }
    }
};

class SurfaceBinding : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        // Registration comes before the form's Create, which builds the template's children and
        // runs the exchange that fills members.
        res::RegisterUiResources();
        ASSERT_TRUE(frame.Create(WS_POPUP, CRect(0, 0, 1284, 690), nullptr, 0));
        ASSERT_TRUE(form.Create(res::kSurfaceTemplate, &frame));
    }
    // at throws for an id with no member, and the reference dynamic_cast throws std::bad_cast when
    // the id was bound to another class.
    template <class T> T& Member(UINT id) { return dynamic_cast<T&>(*form.members.at(id)); }
    CWnd frame;
    SurfaceForm form;
};

TEST_F(SurfaceBinding, EveryMemberTakesOverItsControlOnce)
{
    EXPECT_EQ(form.members.size(), 471u);
    std::map<SurfaceClass, int> perClass;
    for (const auto& [id, member] : form.members) {
        SCOPED_TRACE(id);
        // Checks both directions: the window found by id is the member itself, and the member
        // reports that id.
        EXPECT_EQ(form.GetDlgItem(static_cast<int>(id)), member.get());
        EXPECT_EQ(member->GetDlgCtrlID(), static_cast<int>(id));
        ++perClass[form.classes.at(id)];
    }
    // The per-class counts add up to the 471 members: 223 + 69 + 60 + 38 + 20 + 18 + 14 + 8 + 7 +
    // 6 + 2 + 6 × 1.
    const std::map<SurfaceClass, int> expected { { SurfaceClass::XPButton, 223 }, { SurfaceClass::NumSpin, 69 },
        { SurfaceClass::NumEdit, 60 }, { SurfaceClass::BitButton, 38 }, { SurfaceClass::FontStatic, 20 },
        { SurfaceClass::BtnPng, 18 }, { SurfaceClass::BitmapSlider, 14 }, { SurfaceClass::ComBoxBtn, 8 },
        { SurfaceClass::SLamp, 7 }, { SurfaceClass::ComboBox, 6 }, { SurfaceClass::TransparentStatic, 2 },
        { SurfaceClass::Static, 1 }, { SurfaceClass::Edit, 1 }, { SurfaceClass::GradientProgressCtrl, 1 },
        { SurfaceClass::MyProgressCtrl, 1 }, { SurfaceClass::EnTabCtrl, 1 }, { SurfaceClass::FStatic, 1 } };
    EXPECT_EQ(perClass, expected);
    // The two unbound controls exist as plain windows of the template.
    for (const UINT id : res::kUnboundSurfaceIds)
        EXPECT_NE(form.GetDlgItem(static_cast<int>(id)), nullptr) << id;
    // A second exchange binds nothing twice.
    EXPECT_TRUE(form.UpdateData(FALSE));
    EXPECT_EQ(form.members.size(), 471u);
}

TEST_F(SurfaceBinding, SkinnedControlsTakeTheirImagesSize)
{
    // Each of these ids is a CBtnPng given six images: three for the normal states, three for the
    // checked ones.
    for (UINT id = 2700; id <= 2717; ++id) {
        const auto images = res::SurfaceImagesOf(id);
        ASSERT_TRUE(images.has_value());
        CBtnPng& place = Member<CBtnPng>(id);
        place.LoadImages((*images)[0], (*images)[1], (*images)[2]);
        place.LoadCheckedImages((*images)[3], (*images)[4], (*images)[5]);
        CRect rect;
        place.GetClientRect(&rect);
        // Five of the eighteen places take 19 × 19 images and the rest 24 × 24, so the client size
        // shows the control took its images' size.
        const bool small = id == 2700 || id == 2701 || id == 2706 || id == 2709 || id == 2717;
        EXPECT_EQ(rect.Size(), small ? CSize(19, 19) : CSize(24, 24)) << id;
    }
    const auto select = res::SurfaceImagesOf(6703);
    CXPButton& first = Member<CXPButton>(6703);
    // Setting the six bitmaps sizes the button; its window rect is mapped to form client
    // coordinates before the comparison.
    first.SetBitmaps((*select)[0], (*select)[1], (*select)[2], (*select)[3], (*select)[4], (*select)[5]);
    CRect rect;
    first.GetWindowRect(&rect);
    form.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(14, 552, 110, 591));
    const auto slider = res::SurfaceImagesOf(8650);
    CBitmapSlider& level = Member<CBitmapSlider>(8650);
    // The slider takes two channel images, and its rect, 24 wide and 110 high, is checked the same
    // way.
    level.SetBitmapChannel((*slider)[0], (*slider)[1]);
    level.GetWindowRect(&rect);
    form.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(99, 550, 123, 660));
}

} // namespace
