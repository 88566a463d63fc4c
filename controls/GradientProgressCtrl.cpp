/*
 * A progress bar that keeps its own range, position and step next to the common control's, and
 * paints itself. OnPaint turns the stored values into a filled length. DrawBar fills bands of the
 * bar colour into a memory DC up to that length and then the background, and an optional
 * percentage label is drawn on top. OnEraseBkgnd does nothing and returns TRUE, leaving all
 * painting to OnPaint.
 */
#include "controls/GradientProgressCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "image/SharedGlobals.h"
#include "platform/core/Text.h"
#include "platform/gdi/MemDC.h"
#include "platform/ui/WindowDC.h"

namespace
{
int Component(COLORREF c, int shift)
{
    // Shift 0, 8 and 16 give the red, green and blue bytes of a COLORREF.
    return static_cast<int>((c >> shift) & 0xFF);
}
} // namespace

void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    // Because OnPaint needs lower < position, the bar shows white until the position moves past
    // lower.
    m_nPos = lower;
    // The casts cut values outside the 16-bit range for the common control only; the stored ints
    // keep the full values.
    CProgressCtrl::SetRange(static_cast<short>(lower), static_cast<short>(upper));
    CProgressCtrl::SetPos(m_nPos);
}

void CGradientProgressCtrl::SetPos(int p)
{
    // Only the upper end is enforced; a position at or below lower is painted white.
    m_nPos = std::min(p, m_nUpper);
    CProgressCtrl::SetPos(m_nPos);
}

void CGradientProgressCtrl::SetStep(int step)
{
    m_nStep = step;
    CProgressCtrl::SetStep(step);
}

void CGradientProgressCtrl::StepIt()
{
    // Added in long long and clamped to the int range, so INT32_MAX - 5 plus a step of 10 gives
    // INT32_MAX.
    m_nPos = static_cast<int>(std::clamp<long long>(static_cast<long long>(m_nPos) + m_nStep, INT32_MIN, INT32_MAX));
    CProgressCtrl::StepIt();
}

void CGradientProgressCtrl::SetShowText(BOOL show)
{
    m_bShowText = show;
    Invalidate();
}

int CGradientProgressCtrl::BandCount() const
{
    int n = 0;
    for (const int shift : { 0, 8, 16 })
        n = std::max(n, std::abs(Component(m_clrEnd, shift) - Component(m_clrBar, shift)));
    if (n != 0)
        return n;
    // Equal colours: 255 bands for black, else as many as the largest component.
    for (const int shift : { 0, 8, 16 })
        n = std::max(n, Component(m_clrBar, shift));
    // Equal colours (10, 20, 30) give 30 bands; equal black gives 255.
    return n == 0 ? 255 : n;
}

void CGradientProgressCtrl::DrawBar(CDC& dc, const CRect& client, int target, bool vertical) const
{
    const int n = BandCount();
    // long long keeps k * extent from overflowing int.
    const long long extent = vertical ? client.Height() : client.Width();
    for (int k = 0; k < n; ++k) {
        // Band edges in exact integer arithmetic: trunc(k * extent / n).
        const int from = static_cast<int>(k * extent / n);
        const int to = static_cast<int>((k + 1) * extent / n);
        if (vertical)
            dc.FillSolidRect(CRect(client.left, from, client.right + 1, to), m_clrBar);
        else
            dc.FillSolidRect(CRect(from, client.top, to, client.bottom + 1), m_clrBar);
        // The first band ending past target also gets the background filled after it, so the bar
        // can run up to one band past target.
        if (to > target) {
            if (vertical)
                dc.FillSolidRect(CRect(client.left, to, client.right + 1, client.bottom), m_clrBk);
            else
                dc.FillSolidRect(CRect(to, client.top, client.right, client.bottom + 1), m_clrBk);
            break;
        }
    }
}

void CGradientProgressCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Also false for an empty range, so nothing below divides by zero.
    if (!(m_nLower < m_nPos && m_nPos <= m_nUpper)) {
        paint.FillSolidRect(client, RGB(255, 255, 255));
        return;
    }
    const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
    const double span = static_cast<double>(m_nUpper) - m_nLower;
    // A range of 0 to 100 with position 25 and width 200 gives share 0.25 and target 50.
    const double share = std::clamp((static_cast<double>(m_nPos) - m_nLower) / span, 0.0, 1.0);
    const int target = static_cast<int>(share * (vertical ? client.Height() : client.Width()));
    CMyMemDC dc(&paint);
    DrawBar(dc, client, target, vertical);
    if (m_bShowText) {
        // The label is chosen again on each paint from the current language flag.
        m_strLabel = g_bChineseUI.load() ? "已完成" : "Complete";
        // A share of 0.25 shows " 25 %" after the label.
        const std::string text = m_strLabel + text::FormatC("%3.0f %%", share * 100.0);
        CFont* font = GetFont();
        // The control's font is selected only when it has one, and only then restored.
        CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
        dc.SetTextColor(m_clrText);
        dc.SetBkMode(TRANSPARENT);
        CRect box = client;
        dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (font != nullptr)
            dc.SelectObject(old);
    }
}

BOOL CGradientProgressCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
