// The label controls: alignment, colours and transparency as painted, the
// parent repaints they cause, and the report of a font that cannot be made.

#include <functional>

#include "controls/FontStatic.h"
#include "controls/LabelSupport.h"
#include "controls/MuteStatic.h"
#include "controls/TransparentStatic.h"
#include "model/SharedGlobals.h"
#include "tests/controls/LabelFixture.h"

namespace
{
// The label's client size, used both to place each label and to judge where its ink lies.
class LabelTest : public LabelFixture
{
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 30;
};

enum class Align { Left, Centre, Right };

struct AlignCase {
    const char* name;
    std::function<void(CFontStatic&)> set;
    Align expected;
};

TEST_F(LabelTest, FontStaticAlignsByItsFlags)
{
    // The table pins the precedence. Initially and with style 0 the text is centred. 64 alone
    // aligns left and 128 right; 128 beats 64, while 64 with 32 stays centred. The left flag beats
    // the right flag.
    const AlignCase cases[] = {
        { "initial", [](CFontStatic&) {}, Align::Centre },
        { "style 32|64: centre wins", [](CFontStatic& l) { l.SetStyle(32 | 64); }, Align::Centre },
        { "style 64: left", [](CFontStatic& l) { l.SetStyle(64); }, Align::Left },
        { "style 128: right", [](CFontStatic& l) { l.SetStyle(128); }, Align::Right },
        { "style 128|64: right", [](CFontStatic& l) { l.SetStyle(128 | 64); }, Align::Right },
        { "style 0: centre", [](CFontStatic& l) { l.SetStyle(0); }, Align::Centre },
        { "left and right flags: left",
            [](CFontStatic& l) {
                l.SetLeftAlign(1);
                l.SetRightAlign(TRUE);
            },
            Align::Left },
        { "right flag", [](CFontStatic& l) { l.SetRightAlign(TRUE); }, Align::Right },
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh label per case, so flags set by one case cannot carry into the next.
        CFontStatic label;
        ASSERT_TRUE(label.Create(kChild, CRect(10, 10, 10 + kWidth, 10 + kHeight), &parent, 100, "Level"));
        c.set(label);
        label.RedrawWindow();
        const QRect ink = Drawn(label);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.center().y(), kHeight / 2, 3); // one vertically centred line
        switch (c.expected) {
        case Align::Left:
            // Left means ink within 3 px of the left edge. Right means within 4 px of the right
            // edge (x at least 196). Centre means within 3 px of x 100.
            EXPECT_LE(ink.left(), 3);
            break;
        case Align::Right:
            EXPECT_GE(ink.right(), kWidth - 4);
            break;
        case Align::Centre:
            EXPECT_NEAR(ink.center().x(), kWidth / 2, 3);
            break;
        }
    }
}

TEST_F(LabelTest, FontStaticStyleBitsDoNotChangeThePainting)
{
    CFontStatic plain;
    CFontStatic styled;
    ASSERT_TRUE(plain.Create(kChild, CRect(0, 0, kWidth, kHeight), &parent, 101, "Gain"));
    ASSERT_TRUE(styled.Create(kChild, CRect(0, 40, kWidth, 40 + kHeight), &parent, 102, "Gain"));
    plain.SetStyle(32);
    // Setting bits 1 to 16 as well as 32 must paint exactly the same pixels as 32 alone.
    styled.SetStyle(1 | 2 | 4 | 8 | 16 | 32); // not bold, italic, underlined, struck out
    plain.RedrawWindow();
    styled.RedrawWindow();
    EXPECT_EQ(plain.Surface(), styled.Surface());
}

TEST_F(LabelTest, FontStaticSetFontStaticChangesHeightAndColourButNotTheShownText)
{
    CFontStatic label;
    CFontStatic reference;
    ASSERT_TRUE(label.Create(kChild, CRect(0, 0, kWidth, 40), &parent, 103, "Hi"));
    ASSERT_TRUE(reference.Create(kChild, CRect(0, 50, kWidth, 90), &parent, 104, "Hi"));
    label.RedrawWindow();
    const int smallHeight = Drawn(label).height();

    // Only height and colour may matter: the window text stays "Hi", and the surface must equal a
    // reference given just size 30 and red, whatever font name is passed.
    label.SetFontStatic("Other", 30, RGB(255, 0, 0), 32);
    EXPECT_EQ(label.GetWindowText(), "Hi");
    reference.SetFontSize(30);
    reference.SetTextColor(RGB(255, 0, 0));
    label.RedrawWindow();
    reference.RedrawWindow();
    EXPECT_EQ(label.Surface(), reference.Surface());
    EXPECT_GT(Drawn(label).height(), smallHeight);
    EXPECT_FALSE(OfColour(label.Surface(), RGB(255, 0, 0)).isEmpty());
}

TEST_F(LabelTest, FontStaticBackgroundIsTheParentUntilABackgroundColourIsSet)
{
    CFontStatic label;
    ASSERT_TRUE(label.Create(kChild, CRect(10, 10, 10 + kWidth, 10 + kHeight), &parent, 105, "x"));
    QImage shot = parent.RenderWithChildren();
    // Pixel (12, 12) lies inside the label, which starts at (10, 10), yet it shows the parent's
    // colour.
    EXPECT_EQ(Pixel(shot, 12, 12), kParentColour);

    label.SetBkColor(RGB(0, 0, 200)); // redraws at once
    EXPECT_EQ(Pixel(label.Surface(), 2, 2), RGB(0, 0, 200));
    shot = parent.RenderWithChildren();
    EXPECT_EQ(Pixel(shot, 12, 12), RGB(0, 0, 200));
    // (5, 5) lies outside the label, so the parent's own colour is still there.
    EXPECT_EQ(Pixel(shot, 5, 5), kParentColour);
}

TEST_F(LabelTest, FontStaticSetTextRepaintsTheParentAreaWidened)
{
    CFontStatic label;
    ASSERT_TRUE(label.Create(kChild, CRect(20, 10, 120, 30), &parent, 106, "a"));
    parent.RenderWithChildren();
    label.SetText("b");
    EXPECT_EQ(label.GetWindowText(), "b");
    // The label spans x 20..120 and y 10..30. The parent's repaint area is that rectangle widened
    // by 5 px on each side: QRect(15, 10, 110, 20) is inside it, and x 14 is outside.
    EXPECT_TRUE(parent.UpdateRegion().contains(QRect(15, 10, 110, 20)));
    EXPECT_FALSE(parent.UpdateRegion().contains(QPoint(14, 15)));

    label.SetNumberFormat(0, 100, 40, " dB");
    label.SetNumber(35);
    // The value 35 shows as -5, 40 less than the value, followed by the suffix.
    EXPECT_EQ(label.GetWindowText(), "-5 dB");
}

TEST_F(LabelTest, TransparentStaticDrawsOnlyItsTextOverTheParent)
{
    CTransparentStatic label;
    ASSERT_TRUE(label.Create(kChild | SS_RIGHT, CRect(10, 10, 10 + kWidth, 10 + kHeight), &parent, 107, "Output"));
    label.SetTextColor(RGB(255, 255, 0));
    const QImage shot = parent.RenderWithChildren();
    const QRect yellow = OfColour(shot, RGB(255, 255, 0));
    ASSERT_FALSE(yellow.isEmpty());
    // SS_RIGHT puts the yellow ink within 4 px of the label's right edge, x 210 in parent
    // coordinates.
    EXPECT_GE(yellow.right(), 10 + kWidth - 4); // SS_RIGHT
    EXPECT_EQ(Pixel(shot, 12, 12), kParentColour);
    // everything it drew is text: no background of its own
    const QRect drawn = Drawn(label);
    // Ink narrower than half the label means no background was filled.
    EXPECT_LT(drawn.width(), kWidth / 2);

    // a new text: the parent repaints the label's area first
    parent.RenderWithChildren();
    label.SetWindowText("In");
    // The whole label rectangle is invalidated in the parent, so the old, longer text is cleared;
    // the shorter "In" then leaves a narrower yellow box.
    EXPECT_TRUE(parent.UpdateRegion().contains(QRect(10, 10, kWidth, kHeight)));
    const QImage after = parent.RenderWithChildren();
    EXPECT_LT(OfColour(after, RGB(255, 255, 0)).width(), yellow.width());
}

TEST_F(LabelTest, TextFormatFollowsTheStaticStyle)
{
    struct Case {
        DWORD style;
        UINT format;
    };
    // Plain alignment styles add DT_WORDBREAK. SS_CENTERIMAGE switches to a single, vertically
    // centred line. Each ellipsis style drops word break and adds DT_WORD_ELLIPSIS, and
    // SS_WORDELLIPSIS maps to both the end and the path ellipsis.
    const Case cases[] = {
        { SS_LEFT, DT_WORDBREAK },
        { SS_RIGHT, DT_RIGHT | DT_WORDBREAK },
        { SS_CENTER, DT_CENTER | DT_WORDBREAK },
        { SS_CENTER | SS_CENTERIMAGE, DT_CENTER | DT_VCENTER | DT_SINGLELINE },
        { SS_NOPREFIX, DT_NOPREFIX | DT_WORDBREAK },
        { SS_ENDELLIPSIS, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS },
        { SS_PATHELLIPSIS, DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS },
        { SS_WORDELLIPSIS, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS },
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels::TextFormat(c.style), c.format) << std::hex << c.style;
}

TEST_F(LabelTest, MuteStaticShowsTheStateItIsIn)
{
    CMuteStatic mute;
    // Created without text; the initial state paints background (100, 105, 109) with white ink.
    ASSERT_TRUE(mute.Create(kChild, CRect(10, 10, 70, 40), &parent, 108));
    mute.RedrawWindow();
    EXPECT_EQ(Pixel(mute.Surface(), 2, 2), RGB(100, 105, 109));
    EXPECT_FALSE(OfColour(mute.Surface(), RGB(255, 255, 255)).isEmpty());

    mute.SetState(FALSE); // redraws at once
    EXPECT_FALSE(mute.GetState());
    EXPECT_EQ(Pixel(mute.Surface(), 2, 2), RGB(200, 201, 205));
    const QRect red = OfColour(mute.Surface(), RGB(255, 0, 0));
    ASSERT_FALSE(red.isEmpty());
    // The red mark sits near (30, 15), the middle of the 60 x 30 control.
    EXPECT_NEAR(red.center().x(), 30, 3);
    EXPECT_NEAR(red.center().y(), 15, 3);

    mute.SetTexts("An", "Aus");
    mute.SetLanguage(TRUE);
    mute.SetBkColors(RGB(0, 0, 0), RGB(0, 0, 90));
    // Still in the FALSE state, the second colour passed to SetBkColors becomes the background,
    // and it is painted at once.
    EXPECT_EQ(Pixel(mute.Surface(), 2, 2), RGB(0, 0, 90));
    EXPECT_EQ((mute.GetStyle() & SS_NOTIFY), SS_NOTIFY);
}

// A label whose font cannot be made paints its text in the default font and
// says so once, after the paint, however often it paints.
TEST_F(LabelTest, AFontThatCannotBeMadeIsReportedOnceAndTheTextStillShows)
{
    // chinese sets g_bChineseMsg, which selects the language of the expected report. make builds a
    // label whose font settings (size 0, or style 0 with weight 400) cannot be made.
    struct Case {
        const char* name;
        int chinese;
        std::function<CStatic*(CWnd&)> make;
        const char* text;
    };
    CFontStatic fontLabel;
    CMuteStatic muteLabel;
    const Case cases[] = {
        { "font static", 0,
            [&](CWnd& p) -> CStatic* {
                fontLabel.Create(kChild, CRect(0, 0, 100, 30), &p, 110, "Level");
                fontLabel.SetFontSize(0);
                return &fontLabel;
            },
            "Font could not be created!" },
        { "mute static", 1,
            [&](CWnd& p) -> CStatic* {
                muteLabel.Create(kChild, CRect(0, 40, 100, 70), &p, 111);
                muteLabel.SetFontStyle(0, 400);
                return &muteLabel;
            },
            "字体不能创建!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bChineseMsg = c.chinese;
        const size_t before = services.Boxes().size();
        CStatic* label = c.make(parent);
        // Three paints open no box, so the report is not raised from inside a paint.
        for (int i = 0; i < 3; ++i)
            label->RedrawWindow();
        EXPECT_EQ(services.Boxes().size(), before); // nothing modal inside the paint
        DeliverPosted();
        label->RedrawWindow();
        DeliverPosted();
        // A fourth paint and a second delivery still leave exactly one new box, so repeated paints
        // do not repeat the report.
        ASSERT_EQ(services.Boxes().size(), before + 1);
        EXPECT_EQ(services.Boxes().back().text, c.text);
        EXPECT_FALSE(Drawn(*label).isEmpty());
    }
    // Reset so that later tests see the default message language.
    g_bChineseMsg = 0;
}
} // namespace
