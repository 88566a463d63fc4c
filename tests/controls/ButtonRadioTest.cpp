// The transparent radio button answers its own colour request: its text
// colour on the parent's picture, whatever the parent would answer.

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "ButtonTestSupport.h"
#include "controls/ButtonRadio.h"
#include "platform/gdi/Dc.h"

namespace
{

constexpr COLORREF kParentRed = RGB(200, 30, 30);
constexpr COLORREF kParentText = RGB(0, 170, 0);

// A skinned dialog: a red picture, and green text on a grey brush for every
// control that asks it for colours.
class DialogParent : public CWnd
{
public:
    CBrush brush { RGB(128, 128, 128) };
    std::vector<CWnd*> asked;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT) override
    {
        asked.push_back(wnd);
        dc->SetTextColor(kParentText);
        return &brush;
    }
};

bool HasInk(const QImage& image, const CRect& area, COLORREF color)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF p = PixelOf(image, x, y);
            if (std::abs(GetRValue(p) - GetRValue(color)) + std::abs(GetGValue(p) - GetGValue(color))
                    + std::abs(GetBValue(p) - GetBValue(color))
                < 60)
                return true;
        }
    return false;
}

TEST(ButtonRadio, ShowsItsTextColourOnTheParentsPictureWithoutAskingTheParent)
{

    DialogParent parent;
    ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 300, 120), nullptr, 0, "Parent"));
    parent.SetBackgroundColor(kParentRed);
    parent.ShowWindow(SW_SHOW);

    CButton plain;
    CButtonRadio radio;
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    ASSERT_TRUE(plain.Create(style | WS_GROUP, CRect(10, 10, 200, 40), &parent, 1, "WWWW"));
    ASSERT_TRUE(radio.Create(style | WS_GROUP, CRect(10, 60, 200, 90), &parent, 2, "WWWW"));
    radio.SetTextColor(RGB(0, 0, 255));
    EXPECT_EQ(radio.GetTextColor(), RGB(0, 0, 255));

    // Qt paints the buttons themselves: grab the dialog as the screen shows it.
    auto shot = [&] { return parent.GetWidget()->grab().toImage(); };
    const QImage screen = shot();
    const CRect plainArea(10, 10, 200, 40), radioArea(10, 60, 200, 90);
    EXPECT_TRUE(HasInk(screen, plainArea, kParentText));
    EXPECT_TRUE(HasInk(screen, radioArea, RGB(0, 0, 255)));
    EXPECT_FALSE(HasInk(screen, radioArea, kParentText));
    // Away from its mark and text the radio paints nothing: the parent's picture shows.
    EXPECT_EQ(PixelOf(screen, 195, 75), kParentRed);
    for (CWnd* w : parent.asked)
        EXPECT_NE(w, &radio);

    // A colour set later shows at the next repaint.
    radio.SetTextColor(RGB(250, 250, 0));
    EXPECT_TRUE(HasInk(shot(), radioArea, RGB(250, 250, 0)));
}

} // namespace
