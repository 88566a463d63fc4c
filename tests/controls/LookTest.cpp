// What the skinned controls draw is legible: a preset slot holds its whole
// caption, a combo face's arrow stays clear of its text, both contrast with
// their faces, and the drop list's rows keep their underscores. (The strips' fill direction is in
// BitmapSliderTest.)

#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "controls/BitButton.h"
#include "controls/ComBoxBtn.h"
#include "controls/SharedDrawing.h"
#include "platform/gdi/Resources.h"
#include "res/SkinTable.h"

namespace
{

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The box of the pixels where picture differs from face; empty when none.
QRect Drawn(const QImage& picture, const QImage& face)
{
    QRect box;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (picture.pixel(x, y) != face.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

double Luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The strongest contrast between a drawn pixel and the face under it: the
// text's ink against its ground.
double InkContrast(const QImage& picture, const QImage& face)
{
    double best = 1;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const double a = Luminance(picture.pixel(x, y)), b = Luminance(face.pixel(x, y));
            best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
        }
    return best;
}

class LookTest : public WindowTest
{
protected:
    void SetUp() override
    {
        CreateSharedDrawingObjects();
        ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0, "Parent"));
        parent.ShowWindow(SW_SHOW);
    }
    RecordingOwner parent;
};

TEST_F(LookTest, APresetSlotHoldsItsWholeCaptionInEveryState)
{
    // The slots draw their caption in g_fontArial16, 5 pixels left of the centre.
    for (const char* caption : { "Source1", "Source6", "音效1" }) {
        for (const UINT face : { 463u, 459u, 464u }) {
            SCOPED_TRACE(std::string(caption) + " on " + std::to_string(face));
            CBitButton slot;
            ASSERT_TRUE(slot.Create(kChild | BS_PUSHBUTTON, CRect(10, 10, 52, 34), &parent, 2419, caption));
            slot.SetBitmaps(face, face, face, 0, 0, 0);
            slot.SetFonts(&g_fontArial16, &g_fontArial16, &g_fontArial16, nullptr, nullptr, nullptr);
            slot.UpdateWindow(); // takes the face's size
            slot.Invalidate();
            slot.UpdateWindow();
            const QImage faceImage = LoadBitmapResource(face).convertToFormat(QImage::Format_RGB32);
            const QImage shown = slot.Surface().convertToFormat(QImage::Format_RGB32).copy(faceImage.rect());
            const QRect text = Drawn(shown, faceImage);
            CClientDC dc(&slot);
            CFont* old = dc.SelectObject(&g_fontArial16);
            const int width = dc.GetTextExtent(caption).cx;
            dc.SelectObject(old);
            ASSERT_FALSE(text.isEmpty());
            // Inside the face, clear of its rim, and as wide as the whole text.
            EXPECT_GE(text.left(), 2);
            EXPECT_LE(text.right(), faceImage.width() - 3);
            EXPECT_GE(text.width(), width - 3);
            EXPECT_GE(InkContrast(shown, faceImage), 4.5);
        }
    }
}

class ComboLookTest : public LookTest
{
protected:
    void Make(const char* caption)
    {
        ASSERT_TRUE(combo.Create(kChild, CRect(10, 10, 81, 30), &parent, 2400, caption));
        combo.SetBitmap(240, 241);
        combo.UpdateWindow();
    }
    CComBoxBtn combo;
};

TEST_F(ComboLookTest, TheArrowStaysClearOfTheText)
{
    const QImage face = LoadBitmapResource(240).convertToFormat(QImage::Format_RGB32);
    for (const char* caption : { "24dB/Oct", "Butter_W", "High level", "Link_Ril", "巴特沃斯", "高电平" }) {
        SCOPED_TRACE(caption);
        combo.DestroyWindow();
        Make(caption);
        const QImage shown = combo.Surface().convertToFormat(QImage::Format_RGB32).copy(face.rect());
        const QRect text = Drawn(shown, face);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_GE(text.left(), 1);
        EXPECT_LT(text.right(), face.width() - res::kComboArrowZone);
        EXPECT_GE(InkContrast(shown, face), 4.5);
    }
}

// A caption too long for its room is drawn narrower, never narrower than
// it must be, and down to a floor only.
TEST_F(LookTest, AFittedFontNarrowsOnlyWhatIsTooWideAndStopsAtItsFloor)
{
    CClientDC dc(&parent);
    const auto width = [&dc](CFont* font, const char* text) {
        CFont* old = dc.SelectObject(font);
        const int cx = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        return cx;
    };
    const char* text = "High level";
    const int natural = width(&g_fontArial14, text);
    CFont fitted;
    EXPECT_EQ(FitTextFont(dc, g_fontArial14, text, natural, fitted), &g_fontArial14);
    for (const int room : { natural - 2, natural - 8 }) {
        SCOPED_TRACE(room);
        CFont* font = FitTextFont(dc, g_fontArial14, text, room, fitted);
        ASSERT_EQ(font, &fitted);
        EXPECT_LE(width(font, text), room);
        EXPECT_GE(width(font, text), room - 3);
    }
    CFont* floor = FitTextFont(dc, g_fontArial14, text, natural / 3, fitted);
    EXPECT_NEAR(width(floor, text), natural * kLeastFitPercent / 100, 2);
}

// A caption too long for one line, however narrow and small, breaks in two:
// at the space that best balances the lines, else at the character boundary
// that does.
TEST_F(LookTest, ATwoLineCaptionBreaksAtTheSpaceThatBalancesItsLines)
{
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } rows[] = {
        { "Source6", { "Source6" } },
        { "Karaoke Night 1", { "Karaoke", "Night 1" } },
        { "MMMMMM MMMMMMMM", { "MMMMMM", "MMMMMMMM" } },
        { "A Ballroomdance", { "A", "Ballroomdance" } },
        { "M MMMMMMMMMMMMM", { "M", "MMMMMMMMMMMMM" } },
        { "Ballroomdance A", { "Ballroomdance", "A" } },
        { "WWWWWWWWWWWWWWW", { "WWWWWWW", "WWWWWWWW" } },
        { "卡拉OK之夜第一1", { "卡拉OK之", "夜第一1" } },
    };
    CClientDC dc(&parent);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        CFont fitted;
        const FittedText fit = FitTextInBox(dc, g_fontArial16, row.text, CSize(40, 24), fitted);
        EXPECT_EQ(fit.lines, row.lines);
    }
}

// Every entry of the surface's lists, in both languages, fits a face's text
// room above the floor.
TEST_F(LookTest, EveryListEntryFitsAComboFace)
{
    constexpr int kFace = 71, kLeft = 5;
    const int room = kFace - kLeft - res::kComboArrowZone;
    CClientDC dc(&parent);
    CFont font;
    ASSERT_TRUE(font.CreateFont(14, FW_NORMAL, "Arial"));
    for (const char* entry :
        { "高电平", "低电平", "蓝牙", "光纤", "同轴", "播放器", "DSD HiFi", "High level", "RCA", "Bluetooth", "Optical",
            "Coaxial", "Player", "关闭", "等级8", "OFF", "Grade8", "宁克", "贝塞尔", "巴特沃斯", "Link_Ril", "Bessel",
            "Butter_W", "6dB/Oct", "24dB/Oct", "48dB/Oct", "默认全频", "一般模式", "毫秒", "厘米" }) {
        SCOPED_TRACE(entry);
        CFont fitted;
        CFont* used = FitTextFont(dc, font, entry, room, fitted);
        CFont* old = dc.SelectObject(used);
        EXPECT_LE(dc.GetTextExtent(entry).cx, room);
        dc.SelectObject(old);
    }
}

TEST_F(ComboLookTest, TheDropListKeepsUnderscoresAndDescenders)
{
    Make("");
    ASSERT_EQ(combo.CreateList(&parent, 5514), 1);
    for (const char* item : { "Butter_W", "Link_Ril", "Link Ril", "Bessel" })
        combo.AddString(item);
    combo.SetCurSel(0);
    Click(combo, QPoint(5, 5));
    ASSERT_TRUE(combo.GetDropWnd()->IsShown());
    CListBox& list = combo.GetDropWnd()->List();
    list.UpdateWindow();
    const QImage shown = list.RenderWithChildren().convertToFormat(QImage::Format_RGB32);
    // Rows 1 and 2 differ in the underscore, which reaches below the letters.
    CRect underscore, space;
    ASSERT_NE(list.GetItemRect(1, &underscore), LB_ERR);
    ASSERT_NE(list.GetItemRect(2, &space), LB_ERR);
    const auto lowestInk = [&](const CRect& row) {
        const QRgb ground = shown.pixel(row.left + 1, row.top + 1);
        int lowest = -1;
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left; x < row.right; ++x)
                if (std::abs(qGray(shown.pixel(x, y)) - qGray(ground)) > 96)
                    lowest = y - row.top;
        return lowest;
    };
    EXPECT_GT(lowestInk(underscore), lowestInk(space)) << "the underscore of Link_Ril is cut";
}

} // namespace
