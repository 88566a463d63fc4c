/*
 * The constructor and the setters only store values and build the title font. SetUp runs when the
 * window is bound and again on each Refresh, and it replaces the title, alignment and box style
 * with what the window's own text and styles say. So a title set before binding is lost, and
 * SetAlignment and SetBoxStyle hold only when called after binding and after each Refresh. OnPaint
 * is the only place that draws: it measures the title, leaves a gap for it in the top line,
 * strokes the frame around that gap with geometric pens and writes the title into the gap.
 */
#include "controls/SxGroupBox.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Diagnostics.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/WindowDC.h"

CSxLogFont::CSxLogFont(LONG height, LONG weight, BYTE italic, const std::string& face)
{
    lfHeight = height;
    lfWeight = weight;
    lfItalic = italic;
    if (face.size() > 31)
        ReportError("CSxLogFont: face name \"" + face + "\" is longer than 31 bytes and is cut");
    // The cut is at 31 bytes, then steps back while byte n is a UTF-8 continuation byte
    // (10xxxxxx), so no character is split. For example, a 33-byte face whose bytes at index 30
    // and 31 form one two-byte character keeps 30 bytes.
    std::size_t n = std::min<std::size_t>(face.size(), 31);
    while (n > 0 && n < face.size() && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80)
        --n; // not inside a UTF-8 sequence
    lfFaceName = face.substr(0, n);
}

CSxGroupBox::CSxGroupBox()
    : m_crFirst(GetSysColor(COLOR_BTNSHADOW))
    , m_crSecond(GetSysColor(COLOR_BTNHIGHLIGHT))
    , m_crFirstDisabled(GetSysColor(COLOR_BTNSHADOW))
    , m_crSecondDisabled(GetSysColor(COLOR_BTNHIGHLIGHT))
{
    // 100 tenths is 10-point bold Arial, which CreateTitleFont turns into 100 * 96 / 720 = 13.3,
    // rounded to 13 pixels.
    CreateTitleFont(CSxLogFont(100, FW_BOLD, 0, "Arial"));
}

void CSxGroupBox::CreateTitleFont(const LOGFONT& lf)
{
    // A point font: the height is in tenths of a point, at 96 dots per inch.
    const LONG em = std::max<LONG>(1, std::lround(std::abs(lf.lfHeight) * 96.0 / 720.0));
    // The old font is released first, so the title font can be rebuilt any number of times.
    m_fontTitle.DeleteObject();
    m_fontTitle.CreateFont(-em, lf.lfWeight, lf.lfFaceName, lf.lfItalic != 0, lf.lfUnderline != 0, lf.lfStrikeOut != 0);
}

void CSxGroupBox::SetText(const std::string& title, BOOL redraw)
{
    m_strTitle = title;
    // Before the window exists only m_strTitle is stored, and SetUp later overwrites it with the
    // window text.
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowText(title);
    if (redraw) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CSxGroupBox::SetLineColors(COLORREF first, COLORREF second, BOOL redraw)
{
    // Because black is 0, it cannot be set as a line colour; it turns into the matching disabled
    // colour (system shadow or highlight).
    m_crFirst = first != 0 ? first : m_crFirstDisabled;
    m_crSecond = second != 0 ? second : m_crSecondDisabled;
    if (redraw && GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CSxGroupBox::GetLineColors(COLORREF* first, COLORREF* second) const
{
    if (first != nullptr)
        *first = m_crFirst;
    if (second != nullptr)
        *second = m_crSecond;
}

void CSxGroupBox::SetTextColor(COLORREF color, BOOL redraw)
{
    m_crTitle = color;
    if (redraw && GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CSxGroupBox::SetFont(const LOGFONT* font)
{
    CreateTitleFont(font != nullptr ? *font : CSxLogFont(80, FW_NORMAL, 0, "MS Sans Serif"));
}

void CSxGroupBox::SetAlignment(int alignment)
{
    m_nAlignment = alignment == kAlignRight || alignment == kAlignCenter ? alignment : kAlignLeft;
}

void CSxGroupBox::SetTextIndent(int indent, int raise)
{
    m_nIndent = indent;
    m_nRaise = raise;
}

void CSxGroupBox::SetBoxStyle(int style)
{
    m_nBoxStyle = style == kStyleFlat || style == kStyleDouble ? style : kStyleEtched;
}

void CSxGroupBox::SetLineWidth(int width)
{
    m_nLineWidth = std::max(1, width);
}

void CSxGroupBox::Refresh()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // SetUp runs before the invalidation, so the repaint uses the re-read title, alignment and
    // frame.
    SetUp();
    Invalidate(TRUE);
    UpdateWindow();
}

void CSxGroupBox::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The set-up reads the bound window's text, styles and rectangle, so it runs here, once the
    // window is attached.
    SetUp();
}

void CSxGroupBox::SetUp()
{
    m_strTitle = GetWindowText();
    const DWORD style = GetStyle();
    // 0x300 masks the two horizontal-alignment bits: both bits mean centre, 0x200 alone means
    // right, and 0x100 or neither means left.
    const DWORD align = style & 0x300;
    m_nAlignment = align == 0x300 ? kAlignCenter : align == 0x200 ? kAlignRight : kAlignLeft;

    // This is the window rectangle in client coordinates, so it still includes the border; each
    // edge style below pulls it inward.
    GetWindowRect(&m_rcFrame);
    ScreenToClient(&m_rcFrame);
    const DWORD ex = GetExStyle();
    const int cxEdge = GetSystemMetrics(SM_CXEDGE);
    const int cyEdge = GetSystemMetrics(SM_CYEDGE);
    if (ex & WS_EX_DLGMODALFRAME) {
        // Each edge style insets the frame on all sides and then gives the left side one pixel
        // back. With a 2-pixel edge metric, a modal frame insets top, right and bottom by 4 and
        // the left by 3.
        m_rcFrame.DeflateRect(2 * cxEdge, 2 * cyEdge);
        m_rcFrame.left -= 1;
    }
    if (ex & WS_EX_CLIENTEDGE) {
        m_rcFrame.DeflateRect(cxEdge + 1, cyEdge + 1);
        m_rcFrame.left -= 1;
        // When a modal frame and a client edge are both present, the right side also gets one
        // pixel back.
        if (ex & WS_EX_DLGMODALFRAME)
            m_rcFrame.right += 1;
    }
    if (ex & WS_EX_STATICEDGE) {
        m_rcFrame.DeflateRect(2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
        m_rcFrame.left -= 1;
    }
    // BS_FLAT gives 0 and anything else 1: both draw as etched.
    m_nBoxStyle = (style & BS_FLAT) ? 0 : 1;
    // Either bit of 0xC0 in the extended style hides the title; the frame lines are drawn in
    // either case.
    m_bHideTitle = (ex & 0xC0) != 0;
}

void CSxGroupBox::OnPaint()
{
    CPaintDC dc(this);
    dc.SaveDC();
    const int L = m_rcFrame.left;
    const int T = m_rcFrame.top;
    const int R = m_rcFrame.right;
    const int B = m_rcFrame.bottom;
    const int w = m_nLineWidth;

    // h1 is measured before the title font is selected, so the line height comes from the device
    // context's current font, not from the title font.
    const int h1 = dc.GetTextExtent(m_strTitle).cy;
    CFont* oldFont = dc.SelectObject(&m_fontTitle);
    const int w2 = m_strTitle.empty() ? 0 : dc.GetTextExtent(m_strTitle).cx;

    // The top line runs one pixel above the middle of that height; for example, T = 0 and h1 = 16
    // give y = 7.
    const int y = T + h1 / 2 - 1;
    int x1 = L + m_nIndent;
    int x2 = x1 + w2;
    if (m_nAlignment == kAlignRight) {
        x2 = R - m_nIndent;
        x1 = x2 - w2;
    } else if (m_nAlignment == kAlignCenter) {
        // Centring uses only the frame width: L = 0, R = 200 and w2 = 60 give x1 = 70 and x2 =
        // 130.
        x1 = (R - L - w2) / 2;
        x2 = x1 + w2;
    }

    const bool enabled = IsWindowEnabled() != FALSE;
    constexpr int kPenStyle = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE;
    CPen first;
    CPen second;
    // A disabled window draws in the disabled colours, which only the constructor sets (system
    // shadow and highlight).
    first.CreateGeometricPen(kPenStyle, w, enabled ? m_crFirst : m_crFirstDisabled);
    second.CreateGeometricPen(kPenStyle, w, enabled ? m_crSecond : m_crSecondDisabled);
    CPen* oldPen = dc.SelectObject(&first);
    // Strokes a polyline by moving to the first point and drawing to each following one; every
    // call here passes at least two points.
    const auto path = [&](std::initializer_list<CPoint> points) {
        auto it = points.begin();
        dc.MoveTo(*it);
        for (++it; it != points.end(); ++it)
            dc.LineTo(*it);
    };
    if (m_nBoxStyle == kStyleFlat) {
        // Each path starts at the title's left edge, runs left, down, across the bottom, up the
        // right side and back to the title's right edge, so x1..x2 of the top line stays open.
        path({ { x1, y }, { L, y }, { L, B }, { R, B }, { R, y }, { x2, y } });
    } else if (m_nBoxStyle == kStyleDouble) {
        path({ { x1, y }, { L, y }, { L, B }, { R, B }, { R, y }, { x2, y } });
        dc.SelectObject(&second);
        // The second line runs w pixels outside the first on every side.
        path({ { x1, y - w }, { L - w, y - w }, { L - w, B + w }, { R + w, B + w }, { R + w, y - w }, { x2, y - w } });
    } else {
        // Etched: the first colour traces the frame inset by w on the right and bottom. The second
        // colour traces a copy shifted w right and down, in three pieces that keep the gap open:
        // top and left inside the first line, bottom and right outside it.
        path({ { x1, y }, { L, y }, { L, B - w }, { R - w, B - w }, { R - w, y }, { x2, y } });
        dc.SelectObject(&second);
        path({ { x1, y + w }, { L + w, y + w }, { L + w, B - 2 * w } });
        path({ { L + w, B }, { R, B }, { R, y + w } });
        path({ { R - 2 * w, y + w }, { x2, y + w } });
    }

    const COLORREF oldColor = dc.SetTextColor(m_crTitle);
    dc.SetBkMode(TRANSPARENT);
    // A disabled window shows only the frame. The text rectangle is m_nRaise tall and ends at the
    // line; it is vertically centred and unclipped, so with the default raise of 0 the text
    // centres on the line itself.
    if (!m_strTitle.empty() && !m_bHideTitle && enabled) {
        std::string title = m_strTitle;
        CRect rc(x1, y - m_nRaise, x2, y);
        dc.DrawText(&title, &rc, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOCLIP);
    }
    dc.SelectObject(oldFont);
    dc.SetTextColor(oldColor);
    dc.SelectObject(oldPen);
    dc.RestoreDC(-1);
}
