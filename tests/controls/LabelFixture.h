#pragma once
// A shown parent window filled with a known colour, for the label, group-box
// and hyperlink tests, with helpers that find where a control drew ink.

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include "platform/ui/ScriptedUiServices.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/TestApp.h"

class LabelFixture : public WindowTest
{
protected:
    static constexpr COLORREF kParentColour = RGB(0, 128, 0);
    static constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 200), nullptr, 0, "Owner"));
        parent.SetBackgroundColor(kParentColour);
        parent.Invalidate(TRUE);
        parent.UpdateWindow();
    }

    // Bounding box of the pixels of img that match.
    template <class Match> static QRect InkBounds(const QImage& img, Match match)
    {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (match(img.pixelColor(x, y)))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // Pixels a window drew on its own surface.
    static QRect Drawn(const CWnd& w)
    {
        return InkBounds(w.Surface(), [](const QColor& c) { return c.alpha() > 0; });
    }
    // Pixels close to this colour (anti-aliased text keeps its core pixels exact enough).
    static QRect OfColour(const QImage& img, COLORREF colour, int tolerance = 40)
    {
        const QColor want = ToQColor(colour);
        return InkBounds(img, [&](const QColor& c) {
            return c.alpha() > 200 && std::abs(c.red() - want.red()) <= tolerance
                && std::abs(c.green() - want.green()) <= tolerance && std::abs(c.blue() - want.blue()) <= tolerance;
        });
    }
    static COLORREF Pixel(const QImage& img, int x, int y) { return FromQColor(img.pixelColor(x, y)); }

    ScriptedUiServices services;
    ScopedUiServices useServices { services };
    RecordingOwner parent;
};
