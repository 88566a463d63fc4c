// The bitmap slider: geometry, mouse, keys, wheel and focus, observed through
// what it posts to its parent and what it paints.

#include <gtest/gtest.h>
#include <vector>

#include "WindowTestSupport.h"
#include "controls/BitmapSlider.h"
#include "image/Tables.h"
#include "platform/gdi/Diagnostics.h"

namespace
{

constexpr int kId = 8650;
constexpr COLORREF kChannelFill = RGB(60, 62, 70); // unlit groove: 394, and 281 (a strip's active channel)
constexpr COLORREF kActiveFill = RGB(0, 150, 220); // lit groove: 357, and 283 (a strip's channel); thumb 219
constexpr COLORREF kChannelGround = RGB(227, 228, 238);
constexpr COLORREF kThumbFill = RGB(200, 202, 210); // body of 218, 681

// A stand-in for the numeric edit: what the slider needs of its buddy.
class BuddyEdit : public CWnd
{
public:
    BOOL highlight = FALSE;
    void SetHighlight(BOOL on) { highlight = on; }
};

struct Config {
    BOOL vertical;
    BOOL direct;
    UINT channel, channelActive, thumb, thumbActive;
    int left, top, right, bottom; // margins
    int min, max;
    CSize window; // before the channel sizes it
};

// The surface's strip slider, the master slider, the level grid's slider,
// and a vertical slider without a channel.
const Config kStrip { TRUE, FALSE, 283, 281, 218, 219, 3, 0, 5, 0, 0, 60, { 10, 10 } };
const Config kMaster { FALSE, TRUE, 394, 357, 681, 681, 3, 3, 3, 0, 0, 66, { 10, 10 } };
const Config kGrid { FALSE, TRUE, 745, 744, 740, 743, 0, 1, 2, 0, 0, 100, { 10, 10 } };
const Config kBare { TRUE, FALSE, 0, 0, 218, 0, 0, 0, 0, 0, 0, 100, { 24, 200 } };

class BitmapSliderTest : public WindowTest
{
protected:
    void SetUp() override
    {
        frame.paintsGround = true;
        ASSERT_TRUE(frame.Create(WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(300, 250, 320, 270), &frame, 99));
        ShowActive(frame);
    }
    void TearDown() override
    {
        if (CWnd::GetCapture() != nullptr)
            CWnd::ReleaseCapture();
    }

    void Make(const Config& c, BOOL transparentChannel = FALSE)
    {
        frame.UpdateWindow();
        ASSERT_TRUE(
            slider.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_BITMAP, CRect(CPoint(20, 20), c.window), &frame, kId));
        slider.SetRange(c.min, c.max);
        slider.SetDirect(c.direct);
        slider.SetVertical(c.vertical);
        slider.SetMargin(c.left, c.top, c.right, c.bottom);
        ASSERT_TRUE(slider.SetBitmapChannel(c.channel, c.channelActive, transparentChannel));
        ASSERT_TRUE(slider.SetBitmapThumb(c.thumb, c.thumbActive, TRUE, CBitmapSlider::kPixelColour, 0, 0));
        slider.UpdateWindow();
        frame.Take();
    }
    // The slider's picture as the screen shows it (slider coordinates).
    QImage Picture()
    {
        const QImage all = frame.RenderWithChildren();
        return all.copy(20, 20, all.width() - 20, all.height() - 20);
    }
    void FocusSlider()
    {
        slider.SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), &slider);
        frame.Take();
    }
    void Tick() { slider.SendMessage(WM_TIMER, CBitmapSlider::kMovingTimer); }

    RecordingOwner frame;
    CWnd other;
    CBitmapSlider slider;
};

PostedMessage Moving(int pos)
{
    return { WM_SLIDER_MOVING, static_cast<WPARAM>(kId), pos };
}
PostedMessage Moved(int pos)
{
    return { WM_SLIDER_MOVED, static_cast<WPARAM>(kId), pos };
}

TEST_F(BitmapSliderTest, GeometryTableMapsValuesToThumbCentresAndBack)
{
    struct Case {
        const Config* config;
        int value; // through SetValue
        int pixel; // expected thumb centre along the axis
        int back; // position at that pixel: truncation may give one less
    };
    // strip: travel 110 - 29 = 81 from 14; master: 216 - 3 - 3 - 25 = 185 from 15;
    // grid: 77 - 0 - 2 - 10 = 65 from 5; bare: 200 - 29 = 171 from 14.
    const Case cases[] = {
        { &kStrip, 60, 14, 0 }, // counts from the top: value 60 is position 0
        { &kStrip, 30, 54, 29 }, // 81 * 30 / 60 = 40.5; 40 * 60 / 81 = 29.6
        { &kStrip, 0, 95, 60 }, { &kMaster, 0, 15, 0 },
        { &kMaster, 33, 107, 32 }, // 185 * 33 / 66 = 92.5; 92 * 66 / 185 = 32.8
        { &kMaster, 66, 200, 66 }, { &kGrid, 50, 37, 49 }, // 65 * 50 / 100 = 32.5; 32 * 100 / 65 = 49.2
        { &kGrid, 100, 70, 100 }, { &kBare, 50, 99, 49 }, // 171 * 50 / 100 = 85.5; 85 * 100 / 171 = 49.7
        { &kBare, 100, 14, 0 }, { &kBare, 0, 185, 100 },
        { &kBare, 25, 142, 74 }, // position 75: 171 * 75 / 100 = 128.25; 128 * 100 / 171 = 74.9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.config->max << " value " << c.value);
        slider.DestroyWindow();
        Make(*c.config);
        const int thumb = c.config->vertical ? 29 : c.config->thumb == 681 ? 25 : 10;
        slider.SetValue(c.value);
        EXPECT_EQ(slider.GetValue(), c.value);
        const int pos = c.config->direct ? c.value : c.config->max - c.value;
        EXPECT_EQ(slider.ValueToPixel(pos), c.pixel);
        EXPECT_EQ(slider.PixelToValue(c.pixel), c.back);

        // The thumb is painted there: its body at the centre, nothing of it past its half length.
        const QImage picture = Picture();
        const int across = c.config->vertical ? c.config->left + 8 : c.config->top + (c.config->thumb == 681 ? 7 : 6);
        auto at = [&](int along) {
            return c.config->vertical ? PixelOf(picture, across, along) : PixelOf(picture, along, across);
        };
        const int length = c.config->vertical ? picture.height() : picture.width();
        EXPECT_EQ(at(c.pixel), kThumbFill);
        if (c.pixel - thumb / 2 - 1 >= 0) {
            EXPECT_NE(at(c.pixel - thumb / 2 - 1), kThumbFill);
        }
        if (c.pixel + (thumb - thumb / 2) < length) {
            EXPECT_NE(at(c.pixel + (thumb - thumb / 2)), kThumbFill);
        }
    }
}

TEST_F(BitmapSliderTest, ValueIsMaxMinusPositionUnlessDirectAndIsHeldInTheRange)
{
    Make(kBare);
    slider.SetRange(0, 100);
    slider.SetValue(30);
    EXPECT_EQ(slider.GetInvertedPos(), 30); // position 70
    EXPECT_EQ(slider.GetValue(), 30);
    slider.SetValue(130);
    EXPECT_EQ(slider.GetInvertedPos(), 100); // position 0
    slider.SetValue(-5);
    EXPECT_EQ(slider.GetValue(), 0);
    slider.SetDirect(TRUE);
    slider.SetValue(30);
    EXPECT_EQ(slider.GetInvertedPos(), 70);
    slider.SetPos(1000);
    EXPECT_EQ(slider.GetValue(), 100);
}

TEST_F(BitmapSliderTest, PressBesideTheThumbStepsOnceAndStartsNoDrag)
{
    Make(kBare);
    slider.SetPos(50); // centre at y = 99
    FocusSlider();
    Press(slider, QPoint(10, 150)); // 51 below the centre
    MoveTo(slider, QPoint(10, 180), Qt::LeftButton); // no drag: ignored
    EXPECT_TRUE(frame.Take().empty());
    Tick();
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moving(51) });
    Release(slider, QPoint(10, 180));
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moved(51) });

    Press(slider, QPoint(10, 40)); // above: one step up
    Release(slider, QPoint(10, 40));
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moved(50) });
}

TEST_F(BitmapSliderTest, DragPostsMovingAtMostOncePerTickAndMovedOnRelease)
{
    Make(kStrip);
    slider.SetPos(30); // centre at y = 54
    FocusSlider();
    Press(slider, QPoint(10, 56)); // on the thumb, 2 below its centre
    EXPECT_EQ(slider.GetInvertedPos(), 30);
    for (const int y : { 50, 40, 22 }) // the last one: 20 - 14 = 6 pixels, 6 * 60 / 81 = 4.4
        MoveTo(slider, QPoint(10, y), Qt::LeftButton);
    EXPECT_TRUE(frame.Take().empty()); // however often the mouse moves, nothing before the tick
    Tick();
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moving(4) });
    Tick();
    EXPECT_TRUE(frame.Take().empty()); // no move since the last tick

    MoveTo(slider, QPoint(300, 500), Qt::LeftButton); // far outside: held at the end of the travel
    Tick();
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moving(60) });
    Release(frame, QPoint(0, 0)); // released elsewhere: the capture brings it here
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moved(60) });
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    MoveTo(slider, QPoint(10, 30), Qt::LeftButton);
    Tick();
    EXPECT_TRUE(frame.Take().empty());
    EXPECT_EQ(slider.GetValue(), 0);

    // A press and release on the thumb without moving: only the moved notice.
    Press(slider, QPoint(10, 95));
    Release(slider, QPoint(10, 95));
    Tick();
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moved(60) });
}

TEST_F(BitmapSliderTest, TimerFiveRunsWhileTheButtonIsHeld)
{
    Make(kBare);
    slider.SetPos(50);
    FocusSlider();
    clk::ManualClock clock;
    Press(slider, QPoint(10, 150));
    clock.AdvanceMs(CBitmapSlider::kMovingPeriodMs - 1);
    EXPECT_TRUE(frame.Take().empty());
    clock.AdvanceMs(1); // the tick
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moving(51) });
    Release(slider, QPoint(10, 150));
}

TEST_F(BitmapSliderTest, LosingTheCaptureEndsTheDrag)
{
    Make(kStrip);
    slider.SetPos(30);
    FocusSlider();
    Press(slider, QPoint(10, 54));
    MoveTo(slider, QPoint(10, 34), Qt::LeftButton);
    const int pos = 60 - slider.GetValue();
    ASSERT_LT(pos, 30);
    other.SetCapture(); // a message box takes the mouse
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moved(pos) });
    slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 80));
    Tick();
    EXPECT_TRUE(frame.Take().empty());
    EXPECT_EQ(60 - slider.GetValue(), pos);
    CWnd::ReleaseCapture();

    // Disabling ends a drag too, without a notice.
    Press(slider, QPoint(10, 14 + 81 * pos / 60));
    ASSERT_EQ(CWnd::GetCapture(), &slider);
    slider.Enable(FALSE);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    KeyClick(slider, Qt::Key_Up);
    Wheel(slider, 120);
    EXPECT_TRUE(frame.Take().empty());
}

TEST_F(BitmapSliderTest, KeyTable)
{
    struct Case {
        BOOL reverse;
        Qt::Key key;
        int from;
        int to;
    };
    const Case cases[] = {
        { FALSE, Qt::Key_Up, 50, 49 }, // a vertical slider's value rises
        { FALSE, Qt::Key_Left, 50, 49 },
        { FALSE, Qt::Key_Down, 50, 51 },
        { FALSE, Qt::Key_Right, 50, 51 },
        { TRUE, Qt::Key_Up, 50, 51 },
        { TRUE, Qt::Key_Left, 50, 51 },
        { TRUE, Qt::Key_Down, 50, 49 },
        { TRUE, Qt::Key_Right, 50, 49 },
        { FALSE, Qt::Key_Home, 50, 0 },
        { FALSE, Qt::Key_End, 50, 100 },
        { FALSE, Qt::Key_PageUp, 50, 30 },
        { FALSE, Qt::Key_PageDown, 50, 70 },
        { FALSE, Qt::Key_PageDown, 90, 100 },
        { FALSE, Qt::Key_PageUp, 10, 0 },
        { FALSE, Qt::Key_Up, 0, 0 },
    };
    Make(kBare);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " reverse " << c.reverse << " from " << c.from);
        slider.SetReverseArrows(c.reverse);
        slider.SetPos(c.from);
        KeyClick(slider, c.key);
        EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moved(c.to) });
        EXPECT_EQ(slider.GetValue(), 100 - c.to);
    }
    slider.SetPos(50);
    KeyClick(slider, Qt::Key_A);
    EXPECT_TRUE(frame.Take().empty());
    EXPECT_EQ(slider.GetValue(), 50);
    EXPECT_EQ(slider.SendMessage(WM_GETDLGCODE), DLGC_WANTALLKEYS);
}

TEST_F(BitmapSliderTest, WheelStepsPerWholeNotchAndAddsUpSmallDeltas)
{
    struct Step {
        int delta;
        int pos;
    };
    // Away from the user moves the position up (the value of a vertical slider rises).
    const Step steps[] = {
        { 120, 49 },
        { -120, 50 },
        { 240, 48 }, // two notches in one message
        { 40, 48 },
        { 40, 48 },
        { 40, 47 }, // a touchpad's small deltas make a notch
        { 60, 47 },
        { -60, 47 }, // turning back drops what was left over
        { -60, 48 },
    };
    Make(kBare);
    slider.SetPos(50);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.delta);
        Wheel(slider, s.delta);
        EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moved(s.pos) }); // every message posts
    }
}

TEST_F(BitmapSliderTest, FocusHighlightsTheBuddyAndShowsTheActiveThumb)
{
    Make(kStrip);
    BuddyEdit buddy;
    slider.SetBuddyEdit(&buddy);
    EXPECT_EQ(slider.GetBuddyEdit(), &buddy);
    slider.SetPos(30);
    slider.UpdateWindow();
    EXPECT_EQ(PixelOf(Picture(), 11, 54), kThumbFill);

    slider.SetFocus();
    EXPECT_TRUE(buddy.highlight);
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moving(30) });
    EXPECT_EQ(PixelOf(Picture(), 11, 54), kActiveFill);

    other.SetFocus();
    EXPECT_FALSE(buddy.highlight);
    EXPECT_EQ(PixelOf(Picture(), 11, 54), kThumbFill);

    // Sent by the dialogs that move the focus between sliders.
    slider.SendMessage(WM_SLIDER_ACTIVATE);
    EXPECT_EQ(CWnd::GetFocus(), &slider);
    EXPECT_TRUE(buddy.highlight);
    EXPECT_EQ(frame.Take(), std::vector<PostedMessage> { Moving(30) });
    EXPECT_EQ(PixelOf(Picture(), 11, 54), kActiveFill);

    other.SetFocus();
    slider.SetBuddyEdit(nullptr);
    slider.SetFocus();
    EXPECT_FALSE(buddy.highlight); // no buddy any more
    frame.Take();

    // The buddy's own focus shows the slider active through SetActive.
    other.SetFocus();
    slider.SetActive(TRUE);
    EXPECT_EQ(PixelOf(Picture(), 11, 54), kActiveFill);
    slider.SetActive(FALSE);
    EXPECT_EQ(PixelOf(Picture(), 11, 54), kThumbFill);
}

TEST_F(BitmapSliderTest, HandCursorOverTheSlider)
{
    Make(kBare);
    MoveTo(slider, QPoint(5, 5), Qt::LeftButton);
    const HCURSOR hand = LoadCursorResource(CBitmapSlider::kHandCursorId);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(slider.GetWidget()->cursor().pixmap().toImage(), hand->pixmap().toImage());
}

TEST_F(BitmapSliderTest, FrequencyPlacementByMode)
{
    Make(kBare);
    slider.SetRange(0, 240);
    slider.SetPos(10);
    slider.SetFreqValue(1000); // mode 0: only redraws
    EXPECT_EQ(slider.GetInvertedPos(), 230);
    slider.SetFreqMode(1);
    slider.SetFreqValue(1000); // table point 136
    EXPECT_EQ(slider.GetInvertedPos(), kFreqIndex1k);
    EXPECT_EQ(slider.GetFreqValue(), 1000);
    slider.SetFreqMode(2);
    slider.SetFreqValue(1000); // 240 + 192 - 136, held at the top of the range
    EXPECT_EQ(slider.GetInvertedPos(), 0);
    EXPECT_EQ(slider.GetFreqValue(), static_cast<int>(g_FreqTable[192]));
    // Indexes past the table's ends read its end points.
    slider.SetFreqMode(1);
    slider.SetInvertedPos(-500);
    EXPECT_EQ(slider.GetFreqValue(), static_cast<int>(g_FreqTable.front()));
    slider.SetInvertedPos(1000);
    EXPECT_EQ(slider.GetFreqValue(), 20000);
}

TEST_F(BitmapSliderTest, EmptyRangeOrTravelDividesNothing)
{
    Make(kBare);
    slider.SetRange(5, 5);
    slider.SetPos(9);
    EXPECT_EQ(slider.GetValue(), 0); // position 5
    EXPECT_EQ(slider.ValueToPixel(5), 14);
    Press(slider, QPoint(10, 150));
    Release(slider, QPoint(10, 150));
    KeyClick(slider, Qt::Key_Down);
    Wheel(slider, -120);
    for (const PostedMessage& n : frame.Take())
        EXPECT_EQ(n.lParam, 5);

    // A thumb as long as the client area leaves no travel.
    slider.SetRange(0, 100);
    slider.MoveWindow(20, 20, 24, 29);
    ASSERT_TRUE(slider.SetBitmapThumb(218, 0, TRUE));
    EXPECT_EQ(slider.PixelToValue(25), 0);
    Press(slider, QPoint(10, 14));
    MoveTo(slider, QPoint(10, 28), Qt::LeftButton);
    Release(slider, QPoint(10, 28));
    EXPECT_EQ(frame.Take().back(), Moved(0));
}

TEST_F(BitmapSliderTest, PicturesThatDoNotLoadAreRemoved)
{
    Make(kStrip);
    int errors = 0;
    const ErrorHandler previous = SetErrorHandler([&](const std::string&) { ++errors; });
    EXPECT_FALSE(slider.SetBitmapChannel(283, 59999)); // the active picture is missing
    EXPECT_FALSE(slider.SetBitmapThumb(59998));
    SetErrorHandler(previous);
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(slider.SetBitmapChannel(0));
    // Without pictures the slider shows only its opaque ground (the paint
    // context's background colour).
    EXPECT_EQ(PixelOf(Picture(), 11, 50), RGB(255, 255, 255));
}

TEST_F(BitmapSliderTest, MaskedPixelsShowWhatLiesBelow)
{
    Make(kStrip, TRUE); // channel keyed on its ground colour, thumb on its corner's
    slider.SetPos(0); // thumb at x 3..18, y 0..28
    QImage picture = Picture();
    EXPECT_EQ(PixelOf(picture, 0, 50), frame.ground); // channel ground: the parent
    EXPECT_EQ(PixelOf(picture, 11, 80), kActiveFill); // groove, lit below the thumb
    EXPECT_EQ(PixelOf(picture, 3, 0), frame.ground); // thumb corner over channel ground: the parent
    EXPECT_EQ(PixelOf(picture, 11, 14), kThumbFill);

    // The thumb leaves no trace where it was.
    slider.SetPos(60);
    picture = Picture();
    EXPECT_EQ(PixelOf(picture, 4, 14), frame.ground);
    EXPECT_EQ(PixelOf(picture, 11, 95), kThumbFill);

    // Opaque channel: its ground is drawn, and the thumb's key pixels show the channel.
    slider.SetBitmapChannel(283, 281, FALSE);
    slider.SetPos(0);
    picture = Picture();
    EXPECT_EQ(PixelOf(picture, 0, 50), kChannelGround);
    EXPECT_EQ(PixelOf(picture, 3, 0), kChannelGround);
    EXPECT_EQ(PixelOf(picture, 11, 14), kThumbFill);
}

// The active channel runs from the start of the travel to the thumb. A strip
// counts from the top, so its active channel is the unlit one: a strip is lit
// from the bottom up to its thumb, the master slider from the left.
TEST_F(BitmapSliderTest, StripsAreLitBelowTheThumbAndTheMasterLeftOfIt)
{
    Make(kStrip);
    slider.SetPos(30); // thumb rows 40..68
    QImage picture = Picture();
    EXPECT_EQ(PixelOf(picture, 11, 30), kChannelFill);
    EXPECT_EQ(PixelOf(picture, 11, 80), kActiveFill);

    slider.SetValue(0); // -60 dB: thumb at the bottom, rows 81..109; nothing lit above it
    picture = Picture();
    for (const int y : { 5, 40, 78 })
        EXPECT_EQ(PixelOf(picture, 11, y), kChannelFill) << y;
    slider.SetValue(60); // 0 dB: thumb at the top, lit below it
    picture = Picture();
    for (const int y : { 32, 70, 104 })
        EXPECT_EQ(PixelOf(picture, 11, y), kActiveFill) << y;

    slider.DestroyWindow();
    Make(kMaster);
    slider.SetValue(33); // thumb columns 95..119, groove rows 9..14
    picture = Picture();
    EXPECT_EQ(PixelOf(picture, 50, 11), kActiveFill);
    EXPECT_EQ(PixelOf(picture, 150, 11), kChannelFill);
}

} // namespace
