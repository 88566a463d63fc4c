// The surface after its set-up: the members bound to the template's
// controls, the families' places, ranges, limits, directions and lists, the
// delay units with their marks, and the progress window's life.

#include <QImage>
#include <map>
#include <set>

#include "SurfaceFixture.h"
#include "controls/NumEditKind.h"
#include "dialogs/DisplayDlg.h"
#include "link/LinkOwner.h"
#include "model/FilterTypes.h"
#include "model/KTV_Data.h"
#include "platform/ui/ControlBinding.h"
#include "res/SurfaceControls.h"
#include "res/SurfaceTemplate.h"

namespace
{

using SurfaceSetupTest = SurfaceFixture;

// Maps each binding class to the name ClassNameOf reports for a live window, so the binding table
// can be compared with the widgets; a value outside the listed enumerators falls through the
// switch to the empty string, which matches no class.
const char* ClassName(res::SurfaceClass c)
{
    using C = res::SurfaceClass;
    switch (c) {
    case C::XPButton:
        return "CXPButton";
    case C::NumSpin:
        return "CNumSpin";
    case C::NumEdit:
        return "CNumEdit";
    case C::BitButton:
        return "CBitButton";
    case C::FontStatic:
        return "CFontStatic";
    case C::BtnPng:
        return "CBtnPng";
    case C::BitmapSlider:
        return "CBitmapSlider";
    case C::ComBoxBtn:
        return "CComBoxBtn";
    case C::SLamp:
        return "CSLamp";
    case C::ComboBox:
        return "CComboBox";
    case C::TransparentStatic:
        return "CTransparentStatic";
    case C::Static:
        return "CStatic";
    case C::Edit:
        return "CEdit";
    case C::GradientProgressCtrl:
        return "CGradientProgressCtrl";
    case C::MyProgressCtrl:
        return "CMyProgressCtrl";
    case C::EnTabCtrl:
        return "CEnTabCtrl";
    case C::FStatic:
        return "CFStatic";
    }
    return "";
}

TEST_F(SurfaceSetupTest, EachBoundControlIsOneMemberOfTheViewOfItsClass)
{
    // The view object's own bytes, from its address up to its address plus sizeof(CVelmarView),
    // decide membership: a window whose address falls in this span is an object embedded in the
    // view, and one outside it was allocated on its own.
    const auto* begin = reinterpret_cast<const char*>(static_cast<CVelmarView*>(view));
    const auto isMember = [&](const CWnd* w) {
        return reinterpret_cast<const char*>(w) >= begin
            && reinterpret_cast<const char*>(w) < begin + sizeof(CVelmarView);
    };
    // perClass counts ids, while the set counts distinct windows. The per-class figures below add
    // up to 471 (223 + 69 + 60 + … + 1), so the set reaching 471 shows that no two bound ids
    // resolve to the same window.
    std::map<std::string, int> perClass;
    std::set<const CWnd*> members;
    for (const res::SurfaceBinding& run : res::SurfaceBindings()) {
        // A run covers the ids first through last inclusive, so a run with first equal to last
        // binds a single control.
        for (UINT id = run.first; id <= run.last; ++id) {
            SCOPED_TRACE(id);
            const CWnd* w = view->GetDlgItem(static_cast<int>(id));
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(isMember(w));
            // The class recorded in the binding run must match the class of the window actually
            // found under that id.
            EXPECT_EQ(ClassNameOf(*w), ClassName(run.memberClass));
            members.insert(w);
            ++perClass[ClassNameOf(*w)];
        }
    }
    EXPECT_EQ(members.size(), 471u);
    const std::map<std::string, int> expected { { "CXPButton", 223 }, { "CNumSpin", 69 }, { "CNumEdit", 60 },
        { "CBitButton", 38 }, { "CFontStatic", 20 }, { "CBtnPng", 18 }, { "CBitmapSlider", 14 }, { "CComBoxBtn", 8 },
        { "CSLamp", 7 }, { "CComboBox", 6 }, { "CTransparentStatic", 2 }, { "CStatic", 1 }, { "CEdit", 1 },
        { "CGradientProgressCtrl", 1 }, { "CMyProgressCtrl", 1 }, { "CEnTabCtrl", 1 }, { "CFStatic", 1 } };
    EXPECT_EQ(perClass, expected);
    // These ids must still have windows, and those windows must lie outside the view's object,
    // since nothing in the view binds them.
    for (const UINT id : res::kUnboundSurfaceIds) {
        const CWnd* w = view->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(w, nullptr) << id;
        EXPECT_FALSE(isMember(w)) << id;
    }
    // Members reached by name are the windows of their ids.
    EXPECT_EQ(view->GetDlgItem(2286), &view->m_btnUnit[1]);
    // The mix toggles are ids 7001 upward with index id − 7001; 7144 − 7001 gives 143, the last
    // cell of a 12 × 12 grid.
    EXPECT_EQ(view->GetDlgItem(7144), &view->m_btnMix[143]);
    EXPECT_EQ(view->GetDlgItem(2351), &view->m_editBand[20]);
}

TEST_F(SurfaceSetupTest, TheSetUpLeavesEveryControlShownAndEnabledAsItsTemplateSays)
{
    for (const DialogItemTemplate& item : res::SurfaceTemplate().items) {
        SCOPED_TRACE(item.id);
        // The refresh offers the speaker places in use and shows the crossover-mode selector.
        const bool refreshed
            = (item.id >= 2700 && item.id <= 2717) || (item.id >= 2580 && item.id <= 2597) || item.id == 3416;
        if (refreshed)
            continue;
        const CWnd* w = view->GetDlgItem(static_cast<int>(item.id));
        ASSERT_NE(w, nullptr);
        // Visibility must follow the template's WS_VISIBLE bit and enablement the absence of its
        // WS_DISABLED bit.
        EXPECT_EQ(w->IsWindowVisible() != FALSE, (item.style & WS_VISIBLE) != 0);
        EXPECT_EQ(w->IsWindowEnabled() != FALSE, (item.style & WS_DISABLED) == 0);
    }
}

TEST_F(SurfaceSetupTest, OneControlOfEachVisibleFamilyAtItsPixelRectangle)
{
    const struct {
        int id;
        CRect rect;
    } rows[] = {
        { 1413, CRect(6, 0, 115, 28) }, // Connect, its image's size
        { 2227, CRect(210, 4, 426, 28) }, // the master slider's channel
        { 2065, CRect(995, 5, 1046, 28) }, // menu
        { 1000, CRect(255, 41, 1223, 298) }, // the graph keeps its template size
        { 2103, CRect(1227, 44, 1238, 55) }, // a curve toggle
        { 5511, CRect(20, 183, 91, 203) }, // a crossover selector
        { 2700, CRect(57, 300, 76, 319) }, // a small speaker place
        { 2286, CRect(48, 490, 62, 504) }, // a delay unit
        { 2331, CRect(29, 517, 96, 544) }, // EQ reset
        { 1368, CRect(225, 305, 1277, 541) }, // the panel's frame
        { 6050, CRect(27, 608, 66, 628) }, // an on/off toggle
        { 1944, CRect(26, 651, 65, 670) }, // a polarity toggle, its language images' size
        { 8630, CRect(92, 667, 126, 681) }, // a level edit
    };
    for (const auto& row : rows) {
        CRect rect;
        view->GetDlgItem(row.id)->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, so the rectangles are converted to the view's
        // client space before being compared with the expected values.
        view->ScreenToClient(&rect);
        EXPECT_EQ(rect, row.rect) << row.id;
    }
    for (int i = 0; i < 18; ++i) {
        CRect rect;
        view->m_btnPlace[i].GetClientRect(&rect);
        // Places 0, 1, 6, 9 and 17 are drawn at 19 × 19 and the other thirteen at 24 × 24; the
        // client rectangle is used, so only the size is checked, not the position.
        const bool small = i == 0 || i == 1 || i == 6 || i == 9 || i == 17;
        EXPECT_EQ(rect.Size(), small ? CSize(19, 19) : CSize(24, 24)) << 2700 + i;
    }
}

// The numeric families by behaviour: the typed-text limit, the step of the
// spin (its arrow keys in the edit), and the range's top.
TEST_F(SurfaceSetupTest, EachNumericFamilyLimitsItsTextAndStepsByItsOwnStep)
{
    struct Row {
        const char* family;
        CNumSpin& spin;
        CNumEdit& edit;
        int start;
        const char* stepped; // after one Up
        int top;
        unsigned limit; // typed characters; 0 for no limit
    };
    const Row rows[] = {
        { "strip level", view->m_spinLevel[3], view->m_editLevel[3], 30, "-29dB", 60, 6 },
        { "master level", view->m_spinMaster, view->m_editMaster, 60, "1dB", 66, 6 },
        { "delay", view->m_spinDelay[4], view->m_editDelay[4], 48, "1.021", 960, 10 },
        { "high-pass frequency", view->m_spinHpfFreq, view->m_editHpfFreq, 1000, "1030Hz", 20000, 0 },
        { "power-on delay", view->m_spinPowerOn, view->m_editPowerOn, 5, "6", 50, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.family);
        // One Up from the start shows the stepped text. For a strip, 30 + 1 = 31 shows as 31 − 60
        // = −29 dB; for the master, 60 + 1 gives 1 dB; for the delay, 48 steps read 1.000 ms, so
        // 49 reads 1.021.
        row.spin.SetPos(row.start);
        Focus(row.edit);
        Tap(row.edit, Qt::Key_Up);
        EXPECT_EQ(row.edit.GetWindowText(), row.stepped);
        // From the range's top a further Up must leave the value at the top, so the spin clamps
        // rather than wraps.
        row.spin.SetPos(row.top);
        Tap(row.edit, Qt::Key_Up);
        EXPECT_EQ(row.edit.GetValue(), row.top);

        // Twelve digits are typed, so the kept length is the family's limit, or all 12 characters
        // when the family has no limit.
        Retype(row.edit, QStringLiteral("123456789012"));
        const std::size_t typed = row.edit.GetWindowText().size();
        EXPECT_EQ(typed, row.limit != 0 ? row.limit : 12u);
        // Restoring the start and moving the focus back to the view keeps one row's state out of
        // the next.
        row.spin.SetPos(row.start);
        Focus(*view);
    }
}

TEST_F(SurfaceSetupTest, StripSlidersRunUpTheMasterRightEachWithinItsMarginsAndHighlightedWithItsEdit)
{
    struct Row {
        const char* family;
        CBitmapSlider& slider;
        int max;
        bool vertical;
        // The thumb centre at 0 is the leading margin plus half the thumb, and at max it is the
        // length minus both margins minus the thumb, plus that same offset. For a strip this gives
        // 14 and 95, for the master 15 and 200, and for the auxiliary slider 19 and 69.
        int firstPixel, lastPixel; // the thumb's centre at positions 0 and max: the margins inside
        // On the vertical sliders the top end gives max, so dragging to −50 gives 60 or 400 and
        // dragging down gives 0; the horizontal master gives 0 at the left and 66 at the right.
        int valueAtStart, valueAtEnd; // the thumb dragged past the top (left) and the bottom (right)
    };
    const Row rows[] = {
        // length 110, margins 0 and 0, thumb 29
        { "strip", view->m_sliderLevel[2], 60, true, 0 + 29 / 2, 110 - 0 - 0 - 29 + 0 + 29 / 2, 60, 0 },
        // length 216, margins 3 and 3, thumb 25
        { "master", view->m_sliderMaster, 66, false, 3 + 25 / 2, 216 - 3 - 3 - 25 + 3 + 25 / 2, 0, 66 },
        // length 85, margins 5 and 1, thumb 29
        { "auxiliary", view->m_sliderAuxLevel[1], 400, true, 5 + 29 / 2, 85 - 5 - 1 - 29 + 5 + 29 / 2, 400, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.family);
        EXPECT_EQ(row.slider.ValueToPixel(0), row.firstPixel);
        EXPECT_EQ(row.slider.ValueToPixel(row.max), row.lastPixel);
        if (!row.slider.IsWindowEnabled())
            continue; // the hidden auxiliary sliders take no presses
        for (const auto& [to, value] : { std::pair(-50, row.valueAtStart), std::pair(400, row.valueAtEnd) }) {
            // The press starts on the thumb's current centre so that the drag grabs it; the
            // position is max minus the inverted position, and 12 is used on the cross axis.
            const int thumb = row.slider.ValueToPixel(row.max - row.slider.GetInvertedPos());
            const QPoint press = row.vertical ? QPoint(12, thumb) : QPoint(thumb, 12);
            const QPoint end = row.vertical ? QPoint(12, to) : QPoint(to, 12);
            SendMouse(&row.slider, QEvent::MouseButtonPress, press);
            SendMouse(&row.slider, QEvent::MouseMove, end);
            SendMouse(&row.slider, QEvent::MouseButtonRelease, end);
            EXPECT_EQ(row.slider.GetValue(), value) << to;
        }
    }
    // At its top a strip's slider gives 60, which its edit shows as 0 dB.
    view->m_sliderLevel[2].SetPos(0);
    // Position 0 is the top of the vertical strip and reads as value 60, which the edit shows as
    // 60 − 60 = 0 dB.
    EXPECT_EQ(view->m_sliderLevel[2].GetValue(), 60);
    view->m_spinLevel[2].SetPos(view->m_sliderLevel[2].GetValue());
    EXPECT_EQ(view->m_editLevel[2].GetWindowText(), "0dB");

    // The strip's slider shows the active channel while its edit has the focus.
    CBitmapSlider& strip = view->m_sliderLevel[2];
    Focus(*view);
    // Whole-widget grabs are compared, so any change in the drawing counts, and returning the
    // focus to the view must restore the idle image exactly.
    const QImage idle = strip.GetWidget()->grab().toImage();
    Focus(view->m_editLevel[2]);
    EXPECT_NE(strip.GetWidget()->grab().toImage(), idle);
    Focus(*view);
    EXPECT_EQ(strip.GetWidget()->grab().toImage(), idle);
}

TEST_F(SurfaceSetupTest, TheListsHoldTheirEntriesOnceTheSurfaceShows)
{
    // The crossover panel's refresh gives both slope lists their nine entries.
    const struct {
        const char* name;
        CComBoxBtn& selector;
        int count;
    } rows[] = {
        { "high-pass slope 5511", view->m_cbHpfSlope, 9 },
        { "low-pass slope 5513", view->m_cbLpfSlope, 9 },
        { "input source 2400", view->m_cbSource, 7 },
        { "high-pass type 5510", view->m_cbHpfType, 3 },
        { "low-pass type 5512", view->m_cbLpfType, 3 },
        { "crossover mode 3416", view->m_cbCrossoverMode, 6 },
        { "delay unit 2064", view->m_cbDelayUnit, 2 },
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.selector.GetCount(), row.count) << row.name;
    // The delay-unit list's selection follows the global unit.
    EXPECT_EQ(view->m_cbDelayUnit.GetCurSel(), g_nDelayUnit);
}

TEST_F(SurfaceSetupTest, EachUnitButtonLeavesItsUnitCheckedTheEditsInItAndOnlyItsOwnMarkSet)
{
    const struct {
        const char* name;
        int id;
        int unit;
        int kind;
        const char* delayText; // 48 steps
    } rows[] = {
        { "cm", 2286, 1, NEK_DELAY_CM, nullptr },
        { "inch", 2287, 2, NEK_DELAY_INCH, nullptr },
        { "ms", 2285, 0, NEK_DELAY_MS, "1.000" },
        { "hidden cm twin", 2308, 1, NEK_DELAY_CM, nullptr },
        { "hidden ms twin", 2307, 0, NEK_DELAY_MS, "1.000" },
    };
    // 48 steps read 1.000 in milliseconds, which gives the ms rows a known text to check; in cm or
    // inch the same value must read differently.
    view->m_editDelay[0].SetValue(48);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Visible buttons get a real click at (7, 7); the hidden twins take no clicks, so their
        // command is sent straight to the view under their own ids.
        if (view->GetDlgItem(row.id)->IsWindowVisible())
            Click(*view->GetDlgItem(row.id), QPoint(7, 7));
        else
            view->SendMessage(WM_COMMAND, static_cast<WPARAM>(row.id));
        EXPECT_EQ(g_nDelayUnit, row.unit);
        for (int u = 0; u < 3; ++u)
            EXPECT_EQ(view->m_btnUnit[u].GetCheck() != FALSE, u == row.unit) << u;
        EXPECT_EQ(view->m_bUnitMarkMs, row.unit == 0);
        EXPECT_EQ(view->m_bUnitMarkCm, row.unit == 1);
        EXPECT_EQ(view->m_bUnitMarkInch, row.unit == 2);
        // Every delay edit switches its kind together, not only the first one.
        for (CNumEdit& edit : view->m_editDelay)
            EXPECT_EQ(edit.GetKind(), row.kind);
        if (row.delayText != nullptr)
            EXPECT_EQ(view->m_editDelay[0].GetWindowText(), row.delayText);
        else
            EXPECT_NE(view->m_editDelay[0].GetWindowText(), "1.000");
    }
    // A unit no button offers changes nothing.
    view->SetDelayUnit(3);
    EXPECT_EQ(g_nDelayUnit, 0);
    EXPECT_TRUE(view->m_btnUnit[0].GetCheck());
}

TEST_F(SurfaceSetupTest, EachViewModeSetsItsMusicBandsAndTheSlopeListsOfTheFirstSixOutputs)
{
    CKTV_Data& data = *view->m_pData;
    const auto slopeModes = [&](int n) {
        return std::pair(
            data.GetOutput(n)->GetHighPass()->GetSlopeListMode(), data.GetOutput(n)->GetLowPass()->GetSlopeListMode());
    };
    // Output 6 is sampled first so that both mode set-ups can be shown to change only outputs
    // 0..5.
    const auto outputSix = slopeModes(6);
    view->SetupModeFilters2();
    // Mode 2 makes band 6 the high shelf and gives outputs 0..5 the short slope list; mode 1 turns
    // band 6 into a peaking band, moves the shelf to band 8 and restores the full list.
    EXPECT_EQ(data.GetMusicInput(0)->GetEqBand(6)->GetKind(), kHighShelf);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(slopeModes(n), std::pair(static_cast<int>(kShortSlopeList), static_cast<int>(kShortSlopeList))) << n;
    EXPECT_EQ(slopeModes(6), outputSix);
    view->SetupModeFilters1();
    EXPECT_EQ(data.GetMusicInput(0)->GetEqBand(6)->GetKind(), kPeaking);
    EXPECT_EQ(data.GetMusicInput(0)->GetEqBand(8)->GetKind(), kHighShelf);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(slopeModes(n), std::pair(static_cast<int>(kFullSlopeList), static_cast<int>(kFullSlopeList))) << n;
    EXPECT_EQ(slopeModes(6), outputSix);
}

class SurfaceInCentimetres : public SurfaceFixture
{
protected:
    // The fixture starts this surface with unit 1 (cm) instead of the default.
    int StartUnit() const override { return 1; }
};

TEST_F(SurfaceInCentimetres, TheDelaysStartInCentimetresWhileTheMsMarkIsTheOneSet)
{
    for (CNumEdit& edit : view->m_editDelay)
        EXPECT_EQ(edit.GetKind(), NEK_DELAY_CM);
    EXPECT_TRUE(view->m_btnUnit[1].GetCheck());
    EXPECT_FALSE(view->m_btnUnit[0].GetCheck());
    // The delays start in centimetres, yet the ms mark stays the one set and the cm and inch marks
    // stay clear.
    EXPECT_EQ(view->m_bUnitMarkMs, 1);
    EXPECT_EQ(view->m_bUnitMarkCm, 0);
    EXPECT_EQ(view->m_bUnitMarkInch, 0);
    EXPECT_EQ(view->m_cbDelayUnit.GetCurSel(), 1);
}

TEST_F(SurfaceSetupTest, TheProgressWindowLivesHiddenWithTheViewAndItsBarLeavesTheLinkWithIt)
{
    ASSERT_NE(g_pProgressDlg, nullptr);
    // The global pointer is the dialog the view owns through m_pProgressDlg, and it starts hidden.
    EXPECT_EQ(g_pProgressDlg, view->m_pProgressDlg.get());
    EXPECT_FALSE(g_pProgressDlg->IsWindowVisible());
    // This copy of the shared pointer keeps the bar object alive after the view is gone, so a late
    // call on it can be made without touching freed memory.
    std::shared_ptr<ILinkProgressBar> held = g_pProgressBar.load();
    ASSERT_NE(held, nullptr);

    // A batch disables the surface until it ends.
    g_pProgressDlg->ShowBusy(0);
    EXPECT_FALSE(view->IsWindowEnabled());
    g_pProgressDlg->HideBusy();
    EXPECT_TRUE(view->IsWindowEnabled());

    // Resetting the application destroys the view, which must clear both globals.
    m_app.reset();
    view = nullptr;
    EXPECT_EQ(g_pProgressDlg, nullptr);
    EXPECT_EQ(g_pProgressBar.load(), nullptr);
    held->SetPos(50); // the worker's late copy touches nothing
    // The predicate is never true, so this only pumps events for the given span, letting any work
    // queued by the late SetPos run before the test ends.
    RunUntil([] { return false; }, 20);
}

} // namespace
