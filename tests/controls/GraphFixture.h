#pragma once
// A response graph of the surface's size (644 x 146) in an owner window that
// records the graph's notifications, over a fresh parameter set; the timer is
// stopped so that tests give the ticks themselves. Synthetic mouse input goes
// to the graph's widget. The surface's and the model's globals are put back
// after every test.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <vector>

#include "controls/CFStatic.h"
#include "controls/SurfaceState.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/SharedGlobals.h"
#include "res/MessageIds.h"
#include "tests/platform/ui/TestApp.h"

struct GraphNote {
    WPARAM item;
    LPARAM key;
    bool operator==(const GraphNote&) const = default;
};

class GraphOwner : public CWnd
{
public:
    std::vector<GraphNote> notes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GRAPH_ITEM_CHANGED) {
            notes.push_back({ wParam, lParam });
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class GraphFixture : public WindowTest
{
protected:
    static constexpr int kWidth = 644;
    static constexpr int kHeight = 146;

    void SetUp() override
    {
        m_viewMode = g_nViewMode;
        m_toggles = g_bShowOutputCurve;
        m_synced = g_bLinkSynced.load();
        g_nViewMode = 1;
        g_bShowOutputCurve = {};
        g_bLinkSynced = 0;
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        data = std::make_unique<CKTV_Data>();
        ASSERT_TRUE(owner.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth + 20, kHeight + 20), nullptr, 0));
        ASSERT_TRUE(
            graph.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 10 + kWidth, 10 + kHeight), &owner, 1000));
        owner.GetWidget()->activateWindow();
        RunUntil([&] { return QApplication::activeWindow() == owner.GetWidget(); }, 500);
        graph.SetNotifyWnd(&owner);
        graph.SetDataSource(data.get());
        graph.StopTimer();
    }

    void TearDown() override
    {
        CWnd::ReleaseCapture();
        graph.DestroyWindow();
        owner.DestroyWindow();
        QCoreApplication::sendPostedEvents();
        g_nViewMode = m_viewMode;
        g_bShowOutputCurve = m_toggles;
        g_bLinkSynced = m_synced;
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
    }

    // Output n in mode 4, as the main view shows it.
    void ShowOutput(int n)
    {
        ASSERT_TRUE(graph.ShowOutputChannel(n));
        graph.SetMode(CFStatic::kModeOutput);
    }
    CKTV_OutData& Out(int n) { return *data->GetOutput(n); }
    CFilter& Entry(int output, int n) { return *Out(output).GetEqBand(n); }

    void Mouse(QEvent::Type type, CPoint p, Qt::MouseButtons buttons)
    {
        QWidget* w = graph.GetWidget();
        const QPointF local(p.x, p.y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Hover(CPoint p) { Mouse(QEvent::MouseMove, p, Qt::NoButton); }
    void Press(CPoint p) { Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton); }
    void DragTo(CPoint p) { Mouse(QEvent::MouseMove, p, Qt::LeftButton); }
    void Release(CPoint p) { Mouse(QEvent::MouseButtonRelease, p, Qt::NoButton); }
    // Hover (twice, so the second move meets the hovered filter), press, then
    // drag through the points.
    void Drag(CPoint from, std::initializer_list<CPoint> path)
    {
        Hover(from);
        Hover(from);
        Press(from);
        for (const CPoint& p : path)
            DragTo(p);
    }

    // One tick of timer 3, then the posted messages are delivered.
    void Tick()
    {
        graph.SendMessage(WM_TIMER, CFStatic::kNotifyTimer, 0);
        Deliver();
    }
    static void Deliver() { QCoreApplication::sendPostedEvents(); }

    QRgb Pixel(int x, int y) const { return graph.Surface().pixel(x, y); }
    static bool Near(QRgb c, COLORREF want, int tolerance = 0)
    {
        return qAlpha(c) == 255 && std::abs(qRed(c) - GetRValue(want)) <= tolerance
            && std::abs(qGreen(c) - GetGValue(want)) <= tolerance && std::abs(qBlue(c) - GetBValue(want)) <= tolerance;
    }
    // Whether a pixel of this colour lies at p or next to it (anti-aliased lines).
    bool NearAround(CPoint p, COLORREF want, int tolerance) const
    {
        return CountColor(CRect(p.x - 1, p.y - 1, p.x + 2, p.y + 2), want, tolerance) > 0;
    }
    // Pixels of this colour inside the rectangle.
    int CountColor(const CRect& rc, COLORREF want, int tolerance = 0) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && Near(Pixel(x, y), want, tolerance))
                    ++n;
        return n;
    }

    std::unique_ptr<CKTV_Data> data;
    GraphOwner owner;
    CFStatic graph;

private:
    int m_viewMode = 1;
    std::array<int, image::kOutputCount> m_toggles {};
    int m_synced = 0;
};
