/*
 * Shows a progress bar on a QProgressBar host and keeps the range, position, step and colours in
 * members. The members stay the source of truth: each setter changes them first, then Show or
 * ApplyColors copies them into the widget when one exists, and WM_CREATE copies them in once the
 * widget is made. The position is clamped to the range, whichever of its ends is larger.
 */
#include "platform/ui/ProgressCtrl.h"

#include <QApplication>
#include <QProgressBar>
#include <algorithm>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/HostWidget.h"

QWidget* CProgressCtrl::CreateHost(QWidget* parent, bool)
{
    auto* w = new HostWidget<QProgressBar>(this, true, parent);
    // The bar draws no percentage text and never takes the keyboard focus.
    w->setTextVisible(false);
    w->setFocusPolicy(Qt::NoFocus);
    w->setOrientation((GetStyle() & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    return w;
}

LRESULT CProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Any range or position set before the widget existed is pushed into it here.
    if (message == WM_CREATE)
        Show();
    else if (message == WM_STYLECHANGED && Bar() != nullptr)
        Bar()->setOrientation((GetStyle() & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    return CWnd::WindowProc(message, wParam, lParam);
}

QProgressBar* CProgressCtrl::Bar() const
{
    // This is null when there is no widget yet or the widget is not a progress bar, so callers
    // test it.
    return qobject_cast<QProgressBar*>(GetWidget());
}

void CProgressCtrl::Show()
{
    if (QProgressBar* bar = Bar()) {
        // Qt wants minimum <= maximum; a reversed range shows as empty.
        bar->setRange(std::min(m_lower, m_upper), std::max(m_lower, m_upper));
        bar->setValue(m_pos);
    }
    Invalidate(TRUE);
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // The old position is pulled into the new range; for example, position 50 with a range of 0 to
    // 20 becomes 20.
    m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
    Show();
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

int CProgressCtrl::SetPos(int pos)
{
    const int old = m_pos;
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    Show();
    return old;
}

int CProgressCtrl::OffsetPos(int delta)
{
    // The sum is taken in long long, so INT_MAX plus 1 clamps to INT32_MAX instead of overflowing;
    // SetPos then clamps it to the range.
    return SetPos(static_cast<int>(std::clamp<long long>(static_cast<long long>(m_pos) + delta, INT32_MIN, INT32_MAX)));
}

int CProgressCtrl::SetStep(int step)
{
    const int old = m_step;
    m_step = step;
    return old;
}

int CProgressCtrl::StepIt()
{
    const int old = m_pos;
    const long long next = static_cast<long long>(m_pos) + m_step;
    const int high = std::max(m_lower, m_upper);
    const int low = std::min(m_lower, m_upper);
    const long long span = static_cast<long long>(high) - low;
    // For a range of 0 to 100 with step 10, position 95 gives next 105 and offset 105 % 100 = 5,
    // so the position becomes 5. A negative step from 5 gives -5, whose remainder -5 is raised by
    // 100 to 95. When both ends are equal the span is 0 and the value is clamped instead.
    if ((next < low || next > high) && span > 0) {
        // Starts over from the lower end.
        long long offset = (next - low) % span;
        if (offset < 0)
            offset += span;
        m_pos = static_cast<int>(low + offset);
    } else {
        m_pos = static_cast<int>(std::clamp<long long>(next, low, high));
    }
    Show();
    return old;
}

COLORREF CProgressCtrl::SetBarColor(COLORREF color)
{
    const COLORREF old = m_barColor;
    m_barColor = color;
    ApplyColors();
    return old;
}

COLORREF CProgressCtrl::SetBkColor(COLORREF color)
{
    const COLORREF old = m_bkColor;
    m_bkColor = color;
    ApplyColors();
    return old;
}

void CProgressCtrl::ApplyColors()
{
    QProgressBar* bar = Bar();
    if (bar == nullptr)
        return;
    // Each call starts from the application palette, so setting CLR_DEFAULT brings back that
    // role's default colour.
    QPalette palette = QApplication::palette(bar);
    if (m_barColor != CLR_DEFAULT)
        palette.setColor(QPalette::Highlight, ToQColor(m_barColor));
    if (m_bkColor != CLR_DEFAULT) {
        // The background colour goes into both the Base and the Window roles.
        palette.setColor(QPalette::Base, ToQColor(m_bkColor));
        palette.setColor(QPalette::Window, ToQColor(m_bkColor));
    }
    bar->setPalette(palette);
    Invalidate(TRUE);
}
