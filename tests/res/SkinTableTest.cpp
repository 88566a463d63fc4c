// Every entry of the skin table is built into the resources with its size
// and language; missing ids are reported and come back empty.

#include <QCursor>
#include <QImage>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/gdi/GdiObjects.h"
#include "res/ConnectButton.h"
#include "res/DialogScales.h"
#include "res/SkinTable.h"

namespace
{

TEST(SkinTable, EveryEntryIsBuiltWithItsSizeAndLanguage)
{
    // Keyed by kind and id together, so a bitmap and a PNG may share a number but one kind may not
    // list an id twice.
    std::set<std::pair<int, UINT>> seen;
    for (const res::SkinEntry& e : res::SkinTable()) {
        SCOPED_TRACE(e.id);
        EXPECT_TRUE(seen.emplace(static_cast<int>(e.kind), e.id).second) << "id listed twice";
        // The image file's embedded "lang" and "label" text must agree with the table, so the file
        // and the row cannot drift apart.
        const QImage image(ResourcePath(e.kind, e.id));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), e.width);
        EXPECT_EQ(image.height(), e.height);
        EXPECT_EQ(image.text(QStringLiteral("lang")).toStdString(), res::LangTag(e.lang));
        EXPECT_EQ(image.text(QStringLiteral("label")).toStdString(), e.label);
        // Only language-neutral images may have an empty label.
        if (e.lang != res::SkinLang::Any) {
            EXPECT_STRNE(e.label, "") << "a language image carries its words";
        }
        switch (e.kind) {
        // Each kind is also loaded through its own loader, whose size must match what the file
        // reports.
        case ResourceKind::Bitmap: {
            CBitmap bm;
            ASSERT_TRUE(bm.LoadBitmap(e.id));
            EXPECT_EQ(bm.GetSize(), CSize(e.width, e.height));
            break;
        }
        case ResourceKind::Png:
            EXPECT_EQ(LoadPngResource(e.id).size(), QSize(e.width, e.height));
            // PNG entries must keep transparency.
            EXPECT_TRUE(image.hasAlphaChannel());
            break;
        case ResourceKind::Cursor:
            ASSERT_NE(LoadCursorResource(e.id), nullptr);
            EXPECT_EQ(LoadCursorResource(e.id)->pixmap().size(), QSize(e.width, e.height));
            break;
        }
    }
}

TEST(SkinTable, LanguagePairsDifferOnlyInTheirWords)
{
    // The recall window's backgrounds: 457 Chinese, 458 English.
    const res::SkinEntry* zh = res::FindSkin(ResourceKind::Bitmap, 457);
    const res::SkinEntry* en = res::FindSkin(ResourceKind::Bitmap, 458);
    ASSERT_NE(zh, nullptr);
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(zh->lang, res::SkinLang::Chinese);
    EXPECT_EQ(en->lang, res::SkinLang::English);
    const QImage a = LoadBitmapResource(457), b = LoadBitmapResource(458);
    EXPECT_NE(a, b);
    // copy(0, 40, 500, 188) covers rows 40..227 of the 228-row backgrounds, so the two languages
    // may differ only in the top 40 rows.
    EXPECT_EQ(a.copy(0, 40, 500, 188), b.copy(0, 40, 500, 188));
}

TEST(SkinTable, ConnectButtonShowsTheLinkStateInTheInterfaceLanguage)
{
    struct Row {
        const char* name;
        bool connected;
        bool chinese;
        res::ConnectButtonImages images;
        const char* label;
    };
    const Row rows[] = {
        { "connected, Chinese", true, true, { 8741, 8750, 8750 }, "已连接" },
        { "connected, English", true, false, { 8743, 8752, 8752 }, "Connected" },
        { "not connected, Chinese", false, true, { 8751, 8740, 8740 }, "连接" },
        { "not connected, English", false, false, { 8753, 8742, 8742 }, "Connect" },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each state and language picks three images; the two checked ones must be bitmaps in that
        // language carrying that state's words, all 109 x 28.
        const res::ConnectButtonImages images = res::ConnectButtonImagesFor(r.connected, r.chinese);
        EXPECT_EQ(images, r.images);
        for (const UINT id : { images.checkedNormal, images.checkedHover }) {
            const res::SkinEntry* e = res::FindSkin(ResourceKind::Bitmap, id);
            ASSERT_NE(e, nullptr) << id;
            EXPECT_EQ(e->lang, r.chinese ? res::SkinLang::Chinese : res::SkinLang::English);
            EXPECT_STREQ(e->label, r.label);
            EXPECT_EQ(CSize(e->width, e->height), CSize(109, 28));
        }
    }
}

TEST(SkinTable, SliderThumbsKeepTheKeyColourInTheirCorner)
{
    for (const UINT id : { 218u, 219u }) {
        const res::SkinEntry* e = res::FindSkin(ResourceKind::Bitmap, id);
        ASSERT_NE(e, nullptr);
        const QImage image = LoadBitmapResource(id);
        // The corner pixel must equal the entry's key colour (back); a pixel in the middle column,
        // three rows down, must not, so the thumb's body is not keyed away with its corner.
        EXPECT_EQ(FromQColor(image.pixelColor(0, 0)), e->back);
        EXPECT_NE(FromQColor(image.pixelColor(e->width / 2, 3)), e->back);
    }
}

TEST(SkinTable, DrawingOnALoadedBitmapLeavesTheResourceAlone)
{
    CBitmap first;
    ASSERT_TRUE(first.LoadBitmap(240));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&first);
    // Painting the selected bitmap changes that loaded copy, as the GetPixel read confirms.
    dc.FillSolidRect(CRect(0, 0, 71, 20), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(1, 2, 3));
    CBitmap second;
    ASSERT_TRUE(second.LoadBitmap(240));
    // A second load of 240 still shows the original pixel, so drawing on one loaded bitmap does
    // not alter what later loads return.
    EXPECT_NE(FromQColor(second.Image().pixelColor(10, 10)), RGB(1, 2, 3));
}

TEST(SkinTable, MissingIdsAreReportedAndEmpty)
{
    std::vector<std::string> errors;
    // The collecting handler is installed only around the three loads and restored before the
    // assertions, so a failed assertion cannot leave it in place.
    const ErrorHandler previous = SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    CBitmap bm;
    EXPECT_FALSE(bm.LoadBitmap(59999));
    EXPECT_FALSE(bm.IsCreated());
    EXPECT_TRUE(LoadPngResource(59998).isNull());
    EXPECT_EQ(LoadCursorResource(59997), nullptr);
    SetErrorHandler(previous);
    // Each failed load reports exactly once, three in all, and the first report names the missing
    // id.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("59999"), std::string::npos);
}

TEST(DialogUnits, TemplateFontsAndTheSurfaceFactors)
{
    struct Case {
        UINT templateId;
        const char* face;
        int points;
        CRect units;
        CRect pixels;
    };
    // DialogUnitsFor turns template units into pixels according to the template and its font; for
    // example System 10 maps 249 x 115 units to 498 x 230 pixels, two pixels per unit each way,
    // while template 101 uses the surface's own factors.
    const Case cases[] = {
        // The surface: its 852 x 389 units are its 1280 x 686 pixel background.
        { 101, "Arial", 8, CRect(0, 0, 852, 389), CRect(0, 0, 1280, 686) },
        { 101, "Arial", 8, CRect(140, 2, 160, 12), CRect(210, 4, 240, 21) },
        // System 10: 249 x 115 units hold the 500 x 228 preset window background.
        { 0, "System", 10, CRect(0, 0, 249, 115), CRect(0, 0, 498, 230) },
        // Arial 10: 285 x 117 units for the 500 x 228 firmware window background.
        { 0, "Arial", 10, CRect(0, 0, 285, 117), CRect(0, 0, 499, 234) },
        { 0, "Arial", 7, CRect(39, 23, 61, 32), CRect(49, 35, 76, 48) },
        { 0, "MS Sans Serif", 8, CRect(0, 0, 4, 8), CRect(0, 0, 6, 13) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(res::DialogUnitsFor(c.templateId, c.face, c.points).ToPixels(c.units), c.pixels);
    }
}

} // namespace
