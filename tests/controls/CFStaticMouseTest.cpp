// Synthetic mouse drags on the response graph, observed through the model and
// the notifications posted to the owner.
#include <functional>

#include "tests/controls/GraphFixture.h"

namespace
{
// What a drag may change of a filter.
struct FilterState {
    // The three values a drag may change. Defaulted equality lets a whole state be compared at
    // once.
    int freq, gain, q;
    bool operator==(const FilterState&) const = default;
};
FilterState StateOf(const CFilter& f)
{
    return { f.GetFreq(), f.GetGainIndex(), f.GetQIndex() };
}
} // namespace

using GraphMouseTest = GraphFixture;

// In each case the model changes at once during the drag, but the owner gets one note per tick
// that has a pending change. A tick with nothing pending, and a release after everything was
// reported, post nothing.
TEST_F(GraphMouseTest, EachDragPostsItsEntryAndOutputOncePerTick)
{
    struct Case {
        const char* name;
        int output;
        int entry;
        // Where the gesture starts (after hovering the handle) and the offset of each move.
        std::function<CPoint(CFilter&)> grab;
        CPoint step;
    };
    const auto centre = [](CFilter& f) { return f.GetHandleRect().CenterPoint(); };
    // Entries 31 and 32 are the high-pass and low-pass. Each step moves its handle in a direction
    // it is free to move, so the state really changes.
    const Case cases[] = {
        { "band", 3, 4, centre, { 3, -12 } },
        { "high-pass", 0, 31, centre, { 40, 0 } },
        { "low-pass", 7, 32, centre, { -40, 0 } },
        { "bandwidth edge", 1, 17, [](CFilter& f) { return f.GetRightEdgeRect().CenterPoint(); }, { 15, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.notes.clear();
        ShowOutput(c.output);
        CFilter& f = Entry(c.output, c.entry);
        const FilterState before = StateOf(f);
        // wParam is the entry index and lParam is 768 plus the output index, e.g. entry 4 on
        // output 3 gives { 4, 771 }.
        const GraphNote expected { static_cast<WPARAM>(c.entry), 768 + c.output };

        // Hovering the handle first makes its band current. A bandwidth edge only drags after
        // that, as a later test shows.
        Hover(centre(f));
        const CPoint from = c.grab(f);
        Hover(from);
        Press(from);
        CPoint p = from;
        for (int i = 0; i < 3; ++i)
            DragTo(p = p + c.step);
        Deliver();
        EXPECT_TRUE(owner.notes.empty()) << "nothing before the tick";
        EXPECT_NE(StateOf(f), before);

        Tick();
        ASSERT_EQ(owner.notes.size(), 1u);
        EXPECT_EQ(owner.notes[0], expected);
        Tick();
        EXPECT_EQ(owner.notes.size(), 1u) << "a tick with nothing pending";

        // A further change after a reported one becomes pending again and is posted by the next
        // tick.
        DragTo(p + c.step);
        Tick();
        ASSERT_EQ(owner.notes.size(), 2u);
        EXPECT_EQ(owner.notes[1], expected);

        Release(p + c.step);
        Deliver();
        EXPECT_EQ(owner.notes.size(), 2u);
    }
}

TEST_F(GraphMouseTest, OverlappingHandlesPickTheLowestEntry)
{
    // Frequency 63 puts band 6's handle exactly over band 5's. The hit test must choose the lower
    // index and leave band 6 untouched.
    Entry(0, 6).SetFreq(63, 0); // on top of band 5
    ASSERT_EQ(Entry(0, 6).GetHandleRect(), Entry(0, 5).GetHandleRect());
    const FilterState six = StateOf(Entry(0, 6));
    ShowOutput(0);

    const CPoint c = Entry(0, 5).GetHandleRect().CenterPoint();
    Drag(c, { { c.x, c.y - 15 } });
    Tick();
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0], (GraphNote { 5, 768 }));
    EXPECT_GT(Entry(0, 5).GetGainIndex(), 200);
    EXPECT_EQ(StateOf(Entry(0, 6)), six);
}

TEST_F(GraphMouseTest, ADragThatChangesNothingPostsNothing)
{
    ShowOutput(2);
    const CPoint c = Entry(2, 12).GetHandleRect().CenterPoint();
    const CPoint to(c.x + 4, c.y - 10);
    Drag(c, { to });
    Tick();
    ASSERT_EQ(owner.notes.size(), 1u);

    const FilterState moved = StateOf(Entry(2, 12));
    // Moves that map to the same row and column change no value, so nothing becomes pending and no
    // second note follows.
    DragTo(to); // the same row and column again
    DragTo(to);
    Tick();
    Release(to);
    Deliver();
    EXPECT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(StateOf(Entry(2, 12)), moved);
}

TEST_F(GraphMouseTest, NothingIsHoveredOrDraggedOutsideTheDrawingViewModesOrBeforeAChannel)
{
    const CPoint c = Entry(0, 4).GetHandleRect().CenterPoint();
    const FilterState before = StateOf(Entry(0, 4));

    // Mode 0: the press takes focus and capture until the button goes up, nothing more.
    Drag(c, { { c.x, c.y - 20 } });
    // The press still takes capture and focus, and release gives capture back, even though nothing
    // is dragged.
    EXPECT_EQ(CWnd::GetCapture(), &graph);
    EXPECT_EQ(CWnd::GetFocus(), &graph);
    Release({ c.x, c.y - 20 });
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // After each view mode is set and output 0 shown again, a full drag with release and a tick
    // must neither move the filter nor post.
    for (const int viewMode : { 0, 3 }) {
        g_nViewMode = viewMode;
        ShowOutput(0);
        Drag(c, { { c.x, c.y - 20 }, { c.x + 10, c.y - 30 } });
        Release({ c.x + 10, c.y - 30 });
        Tick();
    }
    EXPECT_TRUE(owner.notes.empty());
    EXPECT_EQ(StateOf(Entry(0, 4)), before);
}

TEST_F(GraphMouseTest, ButtonUpReportsTheChangedBandAtOnceNotTheOneHoveredNext)
{
    ShowOutput(5);
    const CPoint c = Entry(5, 4).GetHandleRect().CenterPoint();
    Drag(c, { { c.x, c.y - 15 } });
    Release({ c.x, c.y - 15 });
    // The release posts the changed band itself, without waiting for a tick. Hovering another band
    // afterwards must not produce a second note.
    Deliver();
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0], (GraphNote { 4, 768 + 5 }));

    const CPoint other = Entry(5, 10).GetHandleRect().CenterPoint();
    Hover(other);
    Hover(other);
    Tick();
    EXPECT_EQ(owner.notes.size(), 1u);
}

TEST_F(GraphMouseTest, AChangeWaitingForItsOwnerKeepsItsEntryAndOutput)
{
    ShowOutput(6);
    // With no notify window the tick cannot post. The pending change must keep entry 4 and output
    // 6 through a hover of entry 10 and a switch to output 8, and be posted once the owner
    // returns.
    graph.SetNotifyWnd(nullptr);
    const CPoint c = Entry(6, 4).GetHandleRect().CenterPoint();
    Drag(c, { { c.x, c.y - 15 } });
    Release({ c.x, c.y - 15 });
    Tick();
    const CPoint other = Entry(6, 10).GetHandleRect().CenterPoint();
    Hover(other);
    Hover(other);
    ASSERT_TRUE(graph.ShowOutputChannel(8)); // another output, before anyone heard of the change

    graph.SetNotifyWnd(&owner);
    Tick();
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0], (GraphNote { 4, 768 + 6 }));
}

TEST_F(GraphMouseTest, LosingTheCaptureEndsTheDrag)
{
    ShowOutput(0);
    const CPoint c = Entry(0, 20).GetHandleRect().CenterPoint();
    Drag(c, { { c.x, c.y - 15 } });
    // Losing capture ends the drag and posts the change at once. Later moves with the button still
    // down must alter nothing.
    owner.SetCapture(); // another window takes the mouse
    Deliver();
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0], (GraphNote { 20, 768 }));

    const FilterState after = StateOf(Entry(0, 20));
    DragTo({ c.x + 60, 20 }); // the button is still down, but the drag is over
    DragTo({ c.x - 60, 25 });
    Tick();
    EXPECT_EQ(StateOf(Entry(0, 20)), after);
    EXPECT_EQ(owner.notes.size(), 1u);
}

TEST_F(GraphMouseTest, TipTextStaysAfterLeavingABandButNotACrossover)
{
    constexpr COLORREF kTipText = RGB(255, 255, 255);
    ShowOutput(2);
    const CPoint away(graph.GetPlotRect().left + 200, graph.GetPlotRect().top + 2);
    struct Case {
        const char* name;
        int entry;
        bool stays;
    };
    for (const Case& c :
        { Case { "band", 7, true }, Case { "high-pass", 31, false }, Case { "low-pass", 32, false } }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(graph.ShowOutputChannel(2));
        const CRect label = Entry(2, c.entry).GetLabelRect();
        const int without = CountColor(label, kTipText, 60);
        const CPoint handle = Entry(2, c.entry).GetHandleRect().CenterPoint();
        Hover(handle);
        Hover(handle);
        // The tip text must add at least 20 white pixels over the label compared with the count
        // taken before hovering.
        ASSERT_GT(CountColor(label, kTipText, 60), without + 20) << "shown while hovered";
        Hover(away);
        graph.Redraw(-1); // the next redraw
        if (c.stays)
            EXPECT_GT(CountColor(label, kTipText, 60), without + 20);
        else
            EXPECT_EQ(CountColor(label, kTipText, 60), without);
    }
}

TEST_F(GraphMouseTest, ADoubleClickStartsNoDrag)
{
    ShowOutput(0);
    const CPoint c = Entry(0, 9).GetHandleRect().CenterPoint();
    const FilterState before = StateOf(Entry(0, 9));
    Hover(c);
    Hover(c);
    Press(c);
    Release(c);
    // A double click arrives after press and release. It must not take capture, so the moves that
    // follow change nothing.
    Hover(c); // over the handle again, as the pointer is between the clicks
    Mouse(QEvent::MouseButtonDblClick, c, Qt::LeftButton);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    DragTo({ c.x + 20, c.y - 30 });
    DragTo({ c.x + 40, c.y - 40 });
    Release({ c.x + 40, c.y - 40 });
    Tick();
    EXPECT_EQ(StateOf(Entry(0, 9)), before);
    EXPECT_TRUE(owner.notes.empty());
}

TEST_F(GraphMouseTest, ABandwidthEdgeDragsOnlyAfterItWasHoveredAndNeverOnAGraphicBand)
{
    ShowOutput(1);
    CFilter& f = Entry(1, 17);
    const CPoint handle = f.GetHandleRect().CenterPoint();
    const CPoint edge = f.GetRightEdgeRect().CenterPoint();
    // Drags the right edge 30 pixels out and answers whether the bandwidth changed.
    const auto dragEdge = [&] {
        // Restores the old Q after each attempt, so every attempt starts from the same bandwidth.
        const int q = f.GetQIndex();
        Press(edge);
        DragTo({ edge.x + 15, edge.y });
        DragTo({ edge.x + 30, edge.y });
        Release({ edge.x + 30, edge.y });
        Tick();
        const bool changed = f.GetQIndex() != q;
        f.SetQIndex(q);
        return changed;
    };

    // The band is not current: the pointer meets no handle at the edge.
    Hover(edge);
    Hover(edge);
    EXPECT_FALSE(dragEdge());
    EXPECT_TRUE(owner.notes.empty());

    // Hovered through its band, the edge drags.
    Hover(handle);
    Hover(edge);
    EXPECT_TRUE(dragEdge());
    EXPECT_EQ(owner.notes, (std::vector<GraphNote> { { 17, 768 + 1 } }));
    graph.Redraw(-1);
    const int drawn = CountColor(f.GetRightEdgeRect(), RGB(100, 100, 100));
    ASSERT_GT(drawn, 0);

    // A graphic-equaliser band has neither edge handles nor a bandwidth drag.
    owner.notes.clear();
    // Bypassing all bands turns this band into a graphic-equaliser band, as the next assert
    // confirms. Its edge handles then draw fewer grey pixels and do not drag.
    Out(1).SetAllBypass(1);
    ASSERT_TRUE(f.IsGraphicEq());
    ASSERT_TRUE(graph.ShowOutputChannel(1));
    Hover(handle);
    Hover(handle);
    EXPECT_LT(CountColor(f.GetRightEdgeRect(), RGB(100, 100, 100)), drawn);
    Hover(edge);
    EXPECT_FALSE(dragEdge());
    EXPECT_TRUE(owner.notes.empty());
}

TEST_F(GraphMouseTest, TheDragCursorShowsOverAHandle)
{
    ShowOutput(0);
    const CPoint c = Entry(0, 15).GetHandleRect().CenterPoint();
    Hover(c);
    // Two hovers are needed because the cursor follows the hover state left by the previous move.
    Hover(c); // the cursor is chosen before each move, from the hover state of the last
    EXPECT_EQ(graph.GetWidget()->cursor().shape(), Qt::SizeAllCursor);
    Hover({ c.x, 20 });
    Hover({ c.x, 20 });
    EXPECT_EQ(graph.GetWidget()->cursor().shape(), Qt::ArrowCursor);
}

// No manual Tick here. The real timer started by SetDataSource must post the note by itself within
// RunUntil's wait.
TEST_F(GraphMouseTest, TimerThreeRunsFromTheLayoutOn)
{
    graph.SetDataSource(data.get()); // lays out and starts the timer again
    ShowOutput(9);
    const CPoint c = Entry(9, 25).GetHandleRect().CenterPoint();
    Drag(c, { { c.x, c.y + 15 } });
    EXPECT_TRUE(RunUntil([&] { return !owner.notes.empty(); }));
    ASSERT_FALSE(owner.notes.empty());
    EXPECT_EQ(owner.notes[0], (GraphNote { 25, 768 + 9 }));
}

// A crossover's handle stops at the other crossover's frequency, however far it is dragged.
TEST_F(GraphMouseTest, ACrossoverDragStopsAtTheOtherCrossover)
{
    constexpr int kHighPass = 31, kLowPass = 32;
    const struct {
        const char* name;
        int dragged, other;
        bool right;
    } rows[] = { { "the high-pass to the right", kHighPass, kLowPass, true },
        { "the low-pass to the left", kLowPass, kHighPass, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Crossovers at 200 Hz and 2 kHz. Each is dragged to 30 pixels from the far edge of the
        // plot and must stop exactly at the other crossover's frequency.
        Entry(2, kHighPass).SetFreq(200, 0);
        Entry(2, kLowPass).SetFreq(2000, 0);
        ShowOutput(2);
        graph.Redraw(-1);
        const CRect plot = graph.GetPlotRect();
        const CPoint from = Entry(2, row.dragged).GetHandleRect().CenterPoint();
        Drag(from, { { row.right ? plot.right - 30 : plot.left + 30, from.y } });
        Release({ row.right ? plot.right - 30 : plot.left + 30, from.y });
        EXPECT_EQ(Entry(2, row.dragged).GetFreq(), Entry(2, row.other).GetFreq());
    }
}
