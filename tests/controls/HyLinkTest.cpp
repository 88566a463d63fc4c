// The hyperlink: hover colour and capture, and which texts a click opens.

#include <gtest/gtest.h>

#include "controls/HyLink.h"
#include "tests/controls/LabelFixture.h"

namespace
{
// ShowsHoverColour matches this colour within 60 per channel, so anti-aliased edges of the text
// still count.
constexpr COLORREF kHover = RGB(255, 0, 0);
constexpr COLORREF kBackground = RGB(229, 229, 229);

class HyLinkTest : public LabelFixture
{
protected:
    // Installs a recording opener, so a click appends the URL to opened and launches nothing. The
    // previous opener is kept and restored in TearDown.
    void SetUp() override
    {
        LabelFixture::SetUp();
        previous = SetLinkOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { SetLinkOpener(previous); }

    void Make(const std::string& text)
    {
        ASSERT_TRUE(link.Create(kChild | SS_NOTIFY, CRect(10, 10, 210, 40), &parent, 400, text));
        // Paints at once, so Surface() holds the current look before the first check.
        link.RedrawWindow();
    }
    bool ShowsHoverColour() const { return !OfColour(link.Surface(), kHover, 60).isEmpty(); }

    CHyLink link;
    LinkOpener previous;
    std::vector<std::string> opened;
};

TEST_F(HyLinkTest, HoverColourWhileThePointerIsOverIt)
{
    Make("www.example.com");
    EXPECT_EQ(Pixel(link.Surface(), 1, 1), kBackground);
    EXPECT_FALSE(ShowsHoverColour());

    // Entering the link captures the mouse. That is how the later move to (250, 60), outside the
    // 200 x 30 client area, still reaches the link and lets it end the hover and release the
    // capture.
    MoveTo(link, QPoint(20, 10));
    EXPECT_TRUE(link.IsHovering());
    EXPECT_EQ(CWnd::GetCapture(), &link);
    EXPECT_TRUE(ShowsHoverColour()); // redrawn at once

    MoveTo(link, QPoint(30, 12)); // still inside
    EXPECT_TRUE(link.IsHovering());

    MoveTo(link, QPoint(250, 60)); // left it
    EXPECT_FALSE(link.IsHovering());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(ShowsHoverColour());
}

TEST_F(HyLinkTest, AClickOpensOnlyWebAddresses)
{
    struct Case {
        const char* text;
        bool opens;
    };
    const Case cases[] = {
        { "http://www.example.com", true },
        { "https://example.com/path?x=1", true },
        { " HTTPS://example.com ", true },
        { "www.example.com", false },
        { "file:///etc/passwd", false },
        { "/usr/bin/xterm", false },
        { "javascript:alert(1)", false },
        { "http://", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsWebAddress(c.text), c.opens);
    }

    Make("https://example.com/path?x=1");
    Click(link, QPoint(20, 10));
    ASSERT_EQ(opened, (std::vector<std::string> { "https://example.com/path?x=1" }));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // The new text is not a web address, so the click opens nothing and opened keeps its single
    // entry.
    link.SetWindowText("calc.exe");
    Click(link, QPoint(20, 10));
    EXPECT_EQ(opened.size(), 1u);
}
} // namespace
