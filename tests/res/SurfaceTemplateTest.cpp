// Template 101 (the control surface): its controls, their classes, flags,
// places and sizes, and the skins its set-up names.

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Diagnostics.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Styles.h"
#include "res/DialogScales.h"
#include "res/LanguageSkins.h"
#include "res/SkinTable.h"
#include "res/SurfaceControls.h"
#include "res/SurfaceSkins.h"
#include "res/SurfaceTemplate.h"
#include "res/UiResources.h"

namespace
{
using res::SurfaceClass;

// Inclusive id runs.
std::set<UINT> Ids(std::initializer_list<std::pair<UINT, UINT>> runs)
{
    // Expands inclusive runs into a set: {{2, 4}, {7, 7}} gives {2, 3, 4, 7}; a run whose last is
    // below its first adds nothing, and overlapping runs collapse.
    std::set<UINT> out;
    for (const auto& [first, last] : runs)
        for (UINT id = first; id <= last; ++id)
            out.insert(id);
    return out;
}

class SurfaceTemplate : public ::testing::Test
{
protected:
    // Resources are registered before the lookup, and the ASSERT stops a test whose template
    // cannot be found.
    void SetUp() override
    {
        res::RegisterUiResources();
        t = FindDialogTemplate(res::kSurfaceTemplate);
        ASSERT_NE(t, nullptr);
    }
    // A missing id records a failure naming that id.
    const DialogItemTemplate& Item(UINT id) const
    {
        const auto it = std::find_if(t->items.begin(), t->items.end(), [&](const auto& i) { return i.id == id; });
        EXPECT_NE(it, t->items.end()) << id;
        return *it;
    }
    CRect Pixels(UINT id) const
    {
        const DialogItemTemplate& i = Item(id);
        // The template stores origin and size (x, y, cx, cy), so the right and bottom edges are
        // computed before converting through the template's units.
        return t->Units().ToPixels(CRect(i.x, i.y, i.x + i.cx, i.y + i.cy));
    }
    const DialogTemplate* t = nullptr;
};

TEST_F(SurfaceTemplate, HoldsEveryBoundControlOnceAndTheTwoUnboundOnes)
{
    EXPECT_EQ(t->cx, 852);
    EXPECT_EQ(t->cy, 389);
    EXPECT_EQ(t->fontFace, "Arial");
    EXPECT_EQ(t->fontPoints, 8);
    // 852 x 389 units must map to the 1280 x 686 pixels of the surface background images.
    EXPECT_EQ(t->Units().ToPixels(CRect(0, 0, 852, 389)), CRect(0, 0, 1280, 686));
    ASSERT_EQ(t->items.size(), 473u);
    std::set<UINT> ids;
    // Every item id must be unique within the template.
    for (const DialogItemTemplate& i : t->items)
        EXPECT_TRUE(ids.insert(i.id).second) << "twice: " << i.id;
    // The expected ids are the unbound ones plus every id of every binding run; a run overlapping
    // an earlier one fails as bound twice, and the final equality catches both missing and extra
    // controls.
    std::set<UINT> expected(std::begin(res::kUnboundSurfaceIds), std::end(res::kUnboundSurfaceIds));
    for (const res::SurfaceBinding& b : res::SurfaceBindings())
        for (UINT id = b.first; id <= b.last; ++id)
            EXPECT_TRUE(expected.insert(id).second) << "bound twice: " << id;
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(Item(2417).className, "msctls_progress32");
    EXPECT_EQ(Item(8807).className, "BUTTON");
}

TEST_F(SurfaceTemplate, ControlsPerMemberClassAsTheBindingTable)
{
    using C = SurfaceClass;
    // Written out run by run rather than read from the binding table, so a control moved to the
    // wrong class, added or dropped fails the equality.
    const std::map<C, std::set<UINT>> table {
        { C::XPButton,
            Ids({ { 1413, 1413 }, { 1944, 1953 }, { 2066, 2071 }, { 2103, 2114 }, { 2228, 2228 }, { 2246, 2250 },
                { 2280, 2282 }, { 2299, 2299 }, { 2306, 2306 }, { 6050, 6059 }, { 6703, 6714 }, { 7001, 7144 },
                { 8800, 8804 }, { 8914, 8925 } }) },
        { C::NumSpin,
            Ids({ { 2226, 2226 }, { 2352, 2381 }, { 2610, 2627 }, { 5501, 5501 }, { 5503, 5503 }, { 5518, 5518 },
                { 8610, 8622 }, { 8646, 8649 } }) },
        { C::NumEdit,
            Ids({ { 1004, 1006 }, { 1008, 1012 }, { 2225, 2225 }, { 2332, 2334 }, { 2339, 2339 }, { 2341, 2348 },
                { 2351, 2351 }, { 2384, 2387 }, { 2580, 2597 }, { 5351, 5351 }, { 5500, 5500 }, { 5502, 5502 },
                { 8630, 8642 } }) },
        { C::BitButton,
            Ids({ { 2065, 2065 }, { 2285, 2287 }, { 2307, 2309 }, { 2321, 2331 }, { 2382, 2383 }, { 2388, 2388 },
                { 3400, 3411 }, { 3415, 3415 }, { 3417, 3418 }, { 8805, 8806 } }) },
        { C::FontStatic, Ids({ { 1873, 1873 }, { 2072, 2072 }, { 2428, 2439 }, { 8960, 8965 } }) },
        { C::BtnPng, Ids({ { 2700, 2717 } }) },
        { C::BitmapSlider, Ids({ { 2227, 2227 }, { 8650, 8662 } }) },
        { C::ComBoxBtn, Ids({ { 2064, 2064 }, { 2400, 2400 }, { 2874, 2874 }, { 3416, 3416 }, { 5510, 5513 } }) },
        { C::SLamp, Ids({ { 1404, 1409 }, { 2399, 2399 } }) },
        { C::ComboBox, Ids({ { 8600, 8605 } }) },
        { C::TransparentStatic, Ids({ { 1483, 1483 }, { 2284, 2284 } }) },
        { C::Static, { 1970 } },
        { C::Edit, { 1002 } },
        { C::GradientProgressCtrl, { 1414 } },
        { C::MyProgressCtrl, { 2397 } },
        { C::EnTabCtrl, { 1368 } },
        { C::FStatic, { 1000 } },
    };
    // The counts are a second, hand-summed check on the runs; for XPButton 1 + 10 + 6 + 12 + 1 + 5
    // + 3 + 1 + 1 + 10 + 12 + 144 + 5 + 12 = 223.
    const std::map<C, std::size_t> counts { { C::XPButton, 223 }, { C::NumSpin, 69 }, { C::NumEdit, 60 },
        { C::BitButton, 38 }, { C::FontStatic, 20 }, { C::BtnPng, 18 }, { C::BitmapSlider, 14 }, { C::ComBoxBtn, 8 },
        { C::SLamp, 7 }, { C::ComboBox, 6 } };
    std::map<C, std::set<UINT>> built;
    for (const DialogItemTemplate& i : t->items) {
        SurfaceClass c {};
        // Controls without a member class are skipped; every classed control must also use the
        // window class name that TemplateClassName gives its class.
        if (!res::SurfaceClassOf(i.id, c))
            continue;
        built[c].insert(i.id);
        EXPECT_EQ(i.className, res::TemplateClassName(c)) << i.id;
    }
    EXPECT_EQ(built, table);
    // operator[] inserts an empty set for a class never built, so a missing class shows up as size
    // 0 rather than crashing.
    for (const auto& [c, n] : counts)
        EXPECT_EQ(built[c].size(), n) << static_cast<int>(c);
}

TEST_F(SurfaceTemplate, HiddenAndDisabledFlags)
{
    const std::set<UINT> visible = Ids({ { 1413, 1413 }, { 2225, 2225 }, { 2227, 2227 }, { 2280, 2280 }, { 5351, 5351 },
        { 2400, 2400 }, { 2874, 2874 }, { 3417, 3417 }, { 2065, 2065 }, { 3415, 3415 }, { 2247, 2247 }, { 3418, 3418 },
        { 2281, 2282 }, { 1000, 1000 }, { 2428, 2437 }, { 2103, 2112 }, { 5500, 5500 }, { 5502, 5502 }, { 5510, 5513 },
        { 2700, 2706 }, { 2708, 2709 }, { 2711, 2717 }, { 2580, 2586 }, { 2588, 2589 }, { 2591, 2597 }, { 2285, 2287 },
        { 2331, 2331 }, { 2388, 2388 }, { 1368, 1368 }, { 6703, 6712 }, { 8650, 8659 }, { 6050, 6059 }, { 1944, 1953 },
        { 8630, 8639 } });
    // Hidden and disabled; every other control is hidden and enabled.
    const std::set<UINT> disabled = Ids({ { 1002, 1002 }, { 2284, 2284 }, { 1004, 1006 }, { 1008, 1012 },
        { 2332, 2334 }, { 2339, 2339 }, { 2341, 2348 }, { 2351, 2351 }, { 2321, 2330 }, { 2384, 2387 }, { 2399, 2399 },
        { 1414, 1414 }, { 2397, 2397 }, { 2417, 2417 }, { 1483, 1483 }, { 8960, 8965 }, { 2064, 2064 }, { 2071, 2071 },
        { 2113, 2114 }, { 2438, 2439 }, { 6713, 6714 }, { 2707, 2707 }, { 2710, 2710 }, { 2587, 2587 }, { 2590, 2590 },
        { 8640, 8642 }, { 8660, 8662 }, { 3416, 3416 }, { 7001, 7144 } });
    // The count guards the hand-written runs against a mistyped bound.
    EXPECT_EQ(visible.size(), 129u);
    for (const DialogItemTemplate& i : t->items) {
        SCOPED_TRACE(i.id);
        // A control in neither set must be hidden and enabled; one in the visible set must not
        // carry WS_DISABLED unless it is also listed as disabled.
        EXPECT_EQ((i.style & WS_VISIBLE) != 0, visible.count(i.id) != 0);
        EXPECT_EQ((i.style & WS_DISABLED) != 0, disabled.count(i.id) != 0);
    }
    // Hidden controls' texts.
    const std::map<UINT, std::string> texts { { 1483, "PosName" }, { 1873, "posmode" }, { 2072, "posmode" },
        { 2066, "1" }, { 2069, "4" }, { 2070, "Open" }, { 2071, "Save" }, { 2438, "CH11" }, { 2439, "CH12" },
        { 2707, "CH8" }, { 2710, "CH11" }, { 2228, "Reset" }, { 2246, "editDelay" }, { 2248, "link34" },
        { 2249, "Link56" }, { 2250, "linkall" }, { 8801, "Program" }, { 8802, "System" }, { 8803, "Report" },
        { 8804, "Quit" }, { 8914, "Up" }, { 8925, "Down" } };
    // Hidden controls keep their template texts, checked here for a sample of them.
    for (const auto& [id, text] : texts)
        EXPECT_EQ(Item(id).text, text) << id;
}

TEST_F(SurfaceTemplate, VisibleFamiliesAtTheirPixelRectangles)
{
    // One or two members of each visible family are checked at their exact pixel rectangle after
    // unit conversion.
    struct Case {
        UINT id;
        CRect pixels;
    };
    // Skin-sized controls carry their image's size to the pixel or one over
    // (the skin sets it exactly); the others their template size.
    const Case cases[] = {
        { 1413, CRect(6, 0, 116, 28) },
        { 2225, CRect(171, 9, 206, 23) },
        { 2227, CRect(210, 4, 427, 28) },
        { 2280, CRect(427, 5, 466, 25) },
        { 5351, CRect(566, 11, 583, 25) },
        { 2400, CRect(712, 5, 783, 25) },
        { 2874, CRect(861, 5, 931, 25) },
        { 3417, CRect(965, 9, 978, 23) },
        { 2065, CRect(995, 5, 1046, 28) },
        { 2247, CRect(1100, 5, 1151, 28) },
        { 2281, CRect(1250, 9, 1266, 25) },
        { 1000, CRect(255, 41, 1223, 298) },
        { 2437, CRect(1238, 279, 1274, 295) },
        { 2112, CRect(1227, 282, 1238, 293) },
        { 5502, CRect(141, 155, 192, 169) },
        { 5513, CRect(140, 183, 210, 203) },
        { 5510, CRect(20, 212, 90, 231) },
        { 2700, CRect(57, 300, 77, 319) },
        { 2713, CRect(108, 439, 132, 464) },
        { 2585, CRect(183, 356, 222, 370) },
        { 2597, CRect(60, 249, 99, 263) },
        { 2286, CRect(48, 490, 62, 504) },
        { 2331, CRect(29, 517, 96, 543) },
        { 1368, CRect(225, 305, 1277, 541) },
        { 6712, CRect(1160, 552, 1256, 591) },
        { 8659, CRect(1239, 550, 1263, 660) },
        { 6059, CRect(1173, 608, 1212, 628) },
        { 1953, CRect(1175, 651, 1214, 670) },
        { 8639, CRect(1232, 667, 1266, 681) },
    };
    // For example 2227 comes out at 210..427 by 4..28, which is 217 x 24 pixels.
    for (const Case& c : cases)
        EXPECT_EQ(Pixels(c.id), c.pixels) << c.id;
}

TEST_F(SurfaceTemplate, SkinSizedControlsTakeTheirImagesSize)
{
    // Controls without a skin, or whose skin has width 0 (no fixed size), are left out.
    for (const DialogItemTemplate& i : t->items) {
        const res::SurfaceSkin* skin = res::SurfaceSkinOf(i.id);
        if (skin == nullptr || skin->width == 0)
            continue;
        SCOPED_TRACE(i.id);
        const CRect px = Pixels(i.id);
        // One pixel of slack absorbs the rounding of dialog units to pixels.
        EXPECT_NEAR(px.Width(), skin->width, 1);
        EXPECT_NEAR(px.Height(), skin->height, 1);
    }
}

TEST_F(SurfaceTemplate, LanguageImagesFitTheirControlsAndSpeakTheirLanguage)
{
    const auto absent = res::DeclaredAbsentBitmaps();
    // A declared-absent image is accepted only on a hidden control; any other image must exist,
    // fit its control to within one pixel, and be tagged with the requested language unless it is
    // tagged Any.
    const auto check = [&](UINT control, UINT image, bool chinese) {
        SCOPED_TRACE(testing::Message() << "control " << control << " image " << image << (chinese ? " zh" : " en"));
        if (std::find(absent.begin(), absent.end(), image) != absent.end()) {
            EXPECT_FALSE(Item(control).style & WS_VISIBLE); // only hidden buttons lack their images
            return;
        }
        const res::SkinEntry* e = res::FindSkin(ResourceKind::Bitmap, image);
        ASSERT_NE(e, nullptr);
        const CRect px = Pixels(control);
        EXPECT_NEAR(px.Width(), e->width, 1);
        EXPECT_NEAR(px.Height(), e->height, 1);
        if (e->lang != res::SkinLang::Any) {
            EXPECT_EQ(e->lang, chinese ? res::SkinLang::Chinese : res::SkinLang::English);
        }
    };
    // Walks every control of every language-skin run in both languages; an empty optional means no
    // language images, and zero slots mean no image for that slot.
    for (const res::LanguageSkin& s : res::LanguageSkins())
        for (UINT id = s.first; id <= s.last; ++id)
            for (const bool chinese : { true, false })
                if (const auto images = res::LanguageImagesOf(id, chinese))
                    for (const UINT image : *images)
                        if (image != 0)
                            check(id, image, chinese);
    // Controls 6707 and 6708 take model-variant images instead, checked for both variants and both
    // languages.
    for (int k = 0; k < 2; ++k)
        for (const int variant : { 0, 1 })
            for (const bool chinese : { true, false })
                for (const UINT image : res::ModelVariantImages(k, variant, chinese))
                    check(static_cast<UINT>(6707 + k), image, chinese);
    // The about window's background.
    const res::SkinEntry* about = res::FindSkin(ResourceKind::Bitmap, 529);
    ASSERT_NE(about, nullptr);
    // The about window's background size is pinned here because no control of this template
    // carries it.
    EXPECT_EQ(CSize(about->width, about->height), CSize(471, 211));
}

TEST_F(SurfaceTemplate, SpeakerPlacesFollowTheMap)
{
    const auto places = res::SpeakerPlaces();
    // Button and edit positions are compared in template units; each spin id is its edit's id plus
    // 30.
    ASSERT_EQ(places.size(), 16u);
    for (const res::SpeakerPlace& p : places) {
        SCOPED_TRACE(p.button);
        EXPECT_EQ(Item(p.button).x, p.buttonAt.x);
        EXPECT_EQ(Item(p.button).y, p.buttonAt.y);
        EXPECT_EQ(Item(p.button).text, p.name);
        EXPECT_EQ(Item(p.edit).x, p.editAt.x);
        EXPECT_EQ(Item(p.edit).y, p.editAt.y);
        EXPECT_EQ(p.spin, p.edit + 30);
        const bool small
            = p.button == 2700 || p.button == 2701 || p.button == 2706 || p.button == 2709 || p.button == 2717;
        // Five places use the 19 x 19 small image and the rest the 24 x 24 large one, matching the
        // PNG sizes fixed elsewhere.
        EXPECT_EQ(res::SurfaceSkinOf(p.button)->width, small ? 19 : 24);
        EXPECT_EQ(res::SurfaceSkinOf(p.button)->height, small ? 19 : 24);
    }
}

// Edits and labels: wide enough for their longest text in their font, inside
// their cell of the background, and clear of their row's next edit.
TEST_F(SurfaceTemplate, EditsAndLabelsFitTheirTextsInTheirCells)
{
    // Five pixels: 2 on each side plus 1 for the caret.
    constexpr int kEditMargins = 5;
    CFont templateFont, legendFont;
    // CreatePointFont takes tenths of a point, so 80 is the template's 8-point Arial; the legend
    // font is built at height 15.
    ASSERT_TRUE(templateFont.CreatePointFont(80, "Arial"));
    ASSERT_TRUE(legendFont.CreateFont(15, FW_NORMAL, "Arial"));
    const QFontMetrics edit(templateFont.Font()), legend(legendFont.Font());
    struct Family {
        std::set<UINT> ids;
        const char* longest;
        const QFontMetrics* metrics;
        CRect cell;
        int margins; // an edit's text keeps 2 pixels from either side and needs its caret
    };
    std::set<UINT> delays, delayOther;
    for (const res::SpeakerPlace& p : res::SpeakerPlaces()) {
        delays.insert(p.edit);
        // Only edits on rows 141 and 263 need the same-row spacing check below.
        if (p.editAt.y == 141 || p.editAt.y == 263)
            delayOther.insert(p.edit);
    }
    // Pixel rectangles of background regions; each family's controls must stay inside its cell.
    const CRect topBar(0, 0, 1280, 30), crossover(4, 122, 224, 238), map(4, 242, 224, 505);
    const Family families[] = {
        { { 2225 }, "-60dB", &edit, topBar, kEditMargins },
        { { 5351 }, "50", &edit, topBar, kEditMargins },
        { { 5500, 5502 }, "20000Hz", &edit, crossover, kEditMargins },
        { delays, "20.000", &edit, map, kEditMargins },
        // The legend column stays on the graph's dark panel, whose border is at x 1275.
        { Ids({ { 2428, 2437 } }), "CH10", &legend, CRect(1236, 34, 1275, 298), 0 },
    };
    for (const Family& f : families) {
        for (const UINT id : f.ids) {
            SCOPED_TRACE(id);
            const CRect px = Pixels(id);
            EXPECT_GE(px.Width(), f.metrics->horizontalAdvance(QString::fromUtf8(f.longest)) + f.margins);
            EXPECT_GE(px.Height(), f.metrics->height());
            // PtInRect excludes the right and bottom edges, so the top-left must lie strictly
            // inside them, while the right and bottom edges may reach the cell's edge.
            EXPECT_TRUE(f.cell.PtInRect(px.TopLeft()) && px.right <= f.cell.right && px.bottom <= f.cell.bottom);
        }
    }
    for (int n = 0; n < 10; ++n) {
        // Each of the ten level edits 8630..8639 has its own 128-pixel column of the bottom strip;
        // n = 3 gives x 384..512, and ten columns span 1280.
        const CRect px = Pixels(8630 + n), cell(128 * n, 542, 128 * (n + 1), 686);
        EXPECT_GE(px.Width(), edit.horizontalAdvance(QStringLiteral("-60dB")) + kEditMargins);
        EXPECT_TRUE(px.left >= cell.left && px.right <= cell.right && px.top >= cell.top && px.bottom <= cell.bottom)
            << n;
    }
    // The centre and subwoofer rows' edits end before the next edit of their row.
    for (const UINT id : delayOther) {
        const DialogItemTemplate& i = Item(id);
        for (const UINT other : delayOther) {
            const DialogItemTemplate& o = Item(other);
            if (o.y == i.y && o.x > i.x) {
                // Compared in template units, and strictly less, so the next edit must start
                // beyond this one's right edge.
                EXPECT_LT(i.x + i.cx, o.x) << id;
            }
        }
        EXPECT_TRUE(map.PtInRect(Pixels(id).TopLeft()));
    }
}

TEST(SurfaceSkins, EveryImageExistsAtItsSizeOrIsDeclaredAbsent)
{
    res::RegisterUiResources();
    std::vector<std::string> errors;
    // The handler collects every load error for the whole walk and is restored before the final
    // comparison, which expects none.
    const ErrorHandler previous = SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    const auto absent = res::DeclaredAbsentBitmaps();
    for (const res::SurfaceSkin& s : res::SurfaceSkins()) {
        for (UINT id = s.first; id <= s.last; ++id) {
            const auto images = res::SurfaceImagesOf(id);
            ASSERT_TRUE(images.has_value());
            for (std::size_t k = 0; k < images->size(); ++k) {
                const UINT image = (*images)[k];
                if (image == 0)
                    continue;
                SCOPED_TRACE(testing::Message() << "control " << id << " image " << image);
                // PNG-backed classes load through the PNG loader; a BitmapSlider's slots from
                // index 2 on are thumbs and are checked against the thumb size, the others against
                // the channel size.
                const bool png = s.memberClass == SurfaceClass::BtnPng;
                const bool thumb = s.memberClass == SurfaceClass::BitmapSlider && k >= 2;
                if (std::find(absent.begin(), absent.end(), image) != absent.end()) {
                    // A declared-absent image is allowed only where the skin fixes no size (width
                    // 0), and it must really fail to load.
                    EXPECT_EQ(s.width, 0);
                    EXPECT_TRUE(LoadBitmapResource(image).isNull());
                    continue;
                }
                const QImage loaded = png ? LoadPngResource(image) : LoadBitmapResource(image);
                EXPECT_EQ(loaded.size(), thumb ? QSize(s.thumbWidth, s.thumbHeight) : QSize(s.width, s.height));
            }
        }
    }
    // The surface's backgrounds, English and Chinese; the progress window's bar and background.
    EXPECT_EQ(LoadBitmapResource(284).size(), QSize(1280, 686));
    EXPECT_EQ(LoadBitmapResource(285).size(), QSize(1280, 686));
    EXPECT_EQ(LoadBitmapResource(410).size(), QSize(303, 30));
    EXPECT_EQ(LoadBitmapResource(411).size(), QSize(303, 30));
    SetErrorHandler(previous);
    EXPECT_EQ(errors, std::vector<std::string> {});
}

TEST(SurfaceSkins, SeriesStepPerControlAndPerColumn)
{
    // 6714 is 11 controls after 6703, so each base of the 656, 640 and 615 series steps by 11,
    // giving 667, 651 and 626.
    EXPECT_EQ(res::SurfaceImagesOf(6703), (std::array<UINT, 6> { 656, 656, 656, 640, 615, 615 }));
    EXPECT_EQ(res::SurfaceImagesOf(6714), (std::array<UINT, 6> { 667, 667, 667, 651, 626, 626 }));
    // Mix grid button 7001 + 12 r + c takes column c's images.
    EXPECT_EQ(res::SurfaceImagesOf(7001 + 12 * 5 + 7), (std::array<UINT, 6> { 732, 732, 732, 707, 719, 719 }));
    // Place buttons repeat one image in their last five slots: the small pair 434 and 433 for
    // 2717, the large pair 432 and 431 for 2716.
    EXPECT_EQ(res::SurfaceImagesOf(2717), (std::array<UINT, 6> { 434, 433, 433, 433, 433, 433 }));
    EXPECT_EQ(res::SurfaceImagesOf(2716), (std::array<UINT, 6> { 432, 431, 431, 431, 431, 431 }));
    // Control 1000 has no surface skin, so no image list is returned.
    EXPECT_FALSE(res::SurfaceImagesOf(1000).has_value());
}

TEST(SurfaceSkins, LanguageImagesCarryTheirWords)
{
    // Both images of each pair carry the same Chinese words, compared as UTF-8 strings.
    const std::map<UINT, std::string> chinese { { 451, "选项" }, { 443, "选项" }, { 692, "文件" }, { 693, "文件" },
        { 696, "混音" }, { 697, "混音" }, { 390, "重置均衡" }, { 389, "重置均衡" } };
    for (const auto& [id, label] : chinese) {
        const res::SkinEntry* e = res::FindSkin(ResourceKind::Bitmap, id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->lang, res::SkinLang::Chinese);
        EXPECT_EQ(std::string(e->label), label);
    }
}

} // namespace
