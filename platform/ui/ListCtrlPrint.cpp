/*
 * Lays out and draws a report-style list control as a ruled table across printed pages.
 * OnPreparePrinting reads the row count and each column's width, format and heading from the
 * list's header. OnBeginPrinting needs the printer DC: it creates the fonts, scales the widths
 * into column edges across the printable width, and measures the bands and the rows per page.
 * OnPrint draws each page from those values and reads the cell texts from the list as it goes, so
 * the list must still exist while pages print.
 */
#include "platform/ui/ListCtrlPrint.h"

#include "platform/ui/ListCtrl.h"
#include "platform/ui/PrintLayout.h"
#include "platform/ui/UiServices.h"

namespace
{
constexpr UINT kTextFlags = DT_WORDBREAK | DT_NOPREFIX;

UINT CellFlags(int format)
{
    // LVCFMT_CENTER is tested before LVCFMT_RIGHT, so a format with both bits is centred, and
    // LVCFMT_LEFT, being zero, falls through to DT_LEFT. Cells are single lines, centred
    // vertically and never wrapped.
    const UINT align = (format & LVCFMT_CENTER) ? DT_CENTER : (format & LVCFMT_RIGHT) ? DT_RIGHT : DT_LEFT;
    return align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
}

// The height of a text drawn word-wrapped at this width.
int TextHeight(CPrinterDC* dc, const std::string& text, int width)
{
    if (text.empty())
        return 0;
    CRect rc(0, 0, width, 0);
    return dc->DrawText(text, &rc, kTextFlags | DT_CALCRECT);
}

// The page text's size: just wide enough for it, (0, 0) when there is none.
CSize PageTextSize(CPrinterDC* dc, const std::string& text, int width)
{
    if (text.empty())
        return { 0, 0 };
    // Its lines' natural width, at most the whole width.
    CRect rc(0, 0, 0, 0);
    // Measuring without DT_WORDBREAK on a zero-width rectangle gives the width of the longest
    // line. The height is then measured again, wrapped at the clamped width.
    dc->DrawText(text, &rc, DT_NOPREFIX | DT_CALCRECT);
    const int w = std::min(rc.Width(), width);
    return { w, TextHeight(dc, text, w) };
}
} // namespace

bool CListCtrlPrint::OnPreparePrinting(CPrintInfo* info, bool preview)
{
    info->SetMinPage(1);
    if (m_pList == nullptr)
        return false;
    m_nRows = m_pList->GetItemCount();
    if (m_nRows <= 0)
        return false;
    const CHeaderCtrl* header = m_pList->GetHeaderCtrl();
    m_nCols = header->GetItemCount();
    if (m_nCols <= 0)
        return false;
    const auto cols = static_cast<size_t>(m_nCols);
    // Entry 0 stays 0 and entry i + 1 receives column i's width, which OnBeginPrinting later turns
    // into edges. A column the header cannot return keeps width 0, format 0 and an empty title.
    m_pColX.assign(cols + 1, 0);
    m_pColFormat.assign(cols, 0);
    m_pColTitle.assign(cols, {});
    for (size_t i = 0; i < cols; ++i) {
        HDITEM item;
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        if (!header->GetItem(static_cast<int>(i), &item))
            continue;
        m_pColX[i + 1] = item.cxy;
        m_pColFormat[i] = item.fmt;
        m_pColTitle[i] = item.text;
    }
    return CPrinterJob::OnPreparePrinting(info, preview);
}

CRect CListCtrlPrint::PrintableArea(CPrinterDC* dc, const CPrintInfo* info) const
{
    // Millimetres times 100 are HIMETRIC units (hundredths of a millimetre), so a 10 mm margin
    // becomes 1000, which HIMETRICtoLP converts into the DC's logical units.
    CSize topLeft(m_rcMargins.left * 100, m_rcMargins.top * 100);
    CSize bottomRight(m_rcMargins.right * 100, m_rcMargins.bottom * 100);
    dc->HIMETRICtoLP(&topLeft);
    dc->HIMETRICtoLP(&bottomRight);
    CRect area = info->m_rectDraw;
    area.left += topLeft.cx;
    area.top += topLeft.cy;
    area.right -= bottomRight.cx;
    area.bottom -= bottomRight.cy;
    return area;
}

void CListCtrlPrint::OnBeginPrinting(CPrinterDC* dc, CPrintInfo* info)
{
    const int dpi = dc->GetDeviceCaps(LOGPIXELSY);
    // Sizes are kept in points and passed in tenths of a point: the 8-point body font is asked for
    // as 80.
    m_fontBody.CreatePointFont(m_nBodySize * 10, m_strBodyFace, FW_NORMAL, dpi);
    m_fontHeader.CreatePointFont(m_nHeaderSize * 10, m_strHeaderFace, FW_NORMAL, dpi);
    m_fontFooter.CreatePointFont(m_nFooterSize * 10, m_strFooterFace, FW_NORMAL, dpi);

    CFont* old = dc->SelectObject(&m_fontBody);
    m_nRowHeight = dc->GetTextExtent("X").cy + 4;

    const CRect area = PrintableArea(dc, info);
    // The widths from entry 1 on are scaled to the printable width, and the result replaces them
    // as the edges that Cell reads.
    m_pColX = printlayout::ScaleColumns(std::vector<int>(m_pColX.begin() + 1, m_pColX.end()), area.Width());

    dc->SelectObject(&m_fontHeader);
    // The header band is measured once, with the page text for page 0 of 0, because the page count
    // is not yet known; its height fixes the rows per page for the whole job.
    const CSize pageText = PageTextSize(dc, printlayout::FormatPageText(m_strPageFmt, 0, 0), area.Width());
    m_nHeaderHeight = printlayout::LayoutHeader(area, pageText, [&](int width) {
        return TextHeight(dc, m_strHeader, width);
    }).height;
    dc->SelectObject(&m_fontFooter);
    m_nFooterHeight = TextHeight(dc, m_strFooter, area.Width()) + 2;
    dc->SelectObject(old);

    m_nRowsPerPage = printlayout::RowsPerPage(area.Height(), m_nHeaderHeight, m_nRowHeight, m_nFooterHeight);
    if (m_nRowsPerPage <= 0) {
        AfxMessageBox("The page is too small to print the list.");
        info->m_bContinuePrinting = false;
        return;
    }
    info->SetMaxPage(static_cast<UINT>(printlayout::PageCount(m_nRows, m_nRowsPerPage)));
}

void CListCtrlPrint::OnEndPrinting(CPrinterDC*, CPrintInfo*) { }

CRect CListCtrlPrint::Cell(const CRect& area, int top, int col) const
{
    const auto c = static_cast<size_t>(col);
    return CRect(area.left + m_pColX[c], top, area.left + m_pColX[c + 1], top + m_nRowHeight);
}

void CListCtrlPrint::DrawHeadings(CPrinterDC* dc, const CRect& area)
{
    dc->Rectangle(area.left, area.top, area.right, area.top + m_nRowHeight);
    for (int c = 0; c < m_nCols; ++c) {
        CRect cell = Cell(area, area.top, c);
        dc->Rectangle(cell);
        dc->DrawText(m_pColTitle[static_cast<size_t>(c)], &cell, CellFlags(m_pColFormat[static_cast<size_t>(c)]));
        dc->MoveTo(cell.left, cell.bottom);
        dc->LineTo(cell.left, cell.top);
        dc->LineTo(cell.right, cell.top);
    }
}

void CListCtrlPrint::DrawRow(CPrinterDC* dc, const CRect& area, int top, int row)
{
    CRect cell;
    for (int c = 0; c < m_nCols; ++c) {
        cell = Cell(area, top, c);
        // Row indices past the last list row occur only on the final page. They draw just the
        // rules, which fills that page with empty ruled rows.
        if (row < m_nRows)
            dc->DrawText(m_pList->GetItemText(row, c), &cell, CellFlags(m_pColFormat[static_cast<size_t>(c)]));
        dc->MoveTo(cell.left, cell.bottom);
        dc->LineTo(cell.left, cell.top);
        dc->LineTo(cell.right, cell.top);
    }
    // Each cell draws only its left and top edges, so the last cell's right edge is added here to
    // close the row.
    dc->MoveTo(cell.right, cell.top);
    dc->LineTo(cell.right, cell.bottom);
}

void CListCtrlPrint::OnPrint(CPrinterDC* dc, CPrintInfo* info)
{
    // Cell reads m_pColX at col + 1, so the edges must number exactly one more than the columns.
    if (m_pList == nullptr || m_nCols <= 0 || m_pColX.size() != static_cast<size_t>(m_nCols) + 1)
        return;
    // Transparent mode keeps the text from painting its background over the rules.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect area = PrintableArea(dc, info);

    CFont* old = dc->SelectObject(&m_fontHeader);
    const std::string pageText = printlayout::FormatPageText(
        m_strPageFmt, static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage()));
    // The band is laid out again with this page's real number and count, and area.top moves down
    // by this height rather than by m_nHeaderHeight.
    const printlayout::HeaderBand band = printlayout::LayoutHeader(
        area, PageTextSize(dc, pageText, area.Width()), [&](int width) { return TextHeight(dc, m_strHeader, width); });
    if (!pageText.empty()) {
        CRect rc = band.pageText;
        dc->DrawText(pageText, &rc, kTextFlags | DT_RIGHT);
    }
    if (!m_strHeader.empty()) {
        CRect rc = band.headerText;
        dc->DrawText(m_strHeader, &rc, kTextFlags | DT_LEFT);
    }
    area.top += band.height;

    dc->SelectObject(&m_fontBody);
    DrawHeadings(dc, area);
    area.top += m_nRowHeight;

    const printlayout::RowSpan rows = printlayout::RowsOnPage(static_cast<int>(info->m_nCurPage), m_nRowsPerPage);
    int top = area.top;
    for (int row = rows.first; row < rows.end; ++row) {
        DrawRow(dc, area, top, row);
        top += m_nRowHeight + 1;
    }
    dc->MoveTo(area.left, top);
    dc->LineTo(area.right, top);

    if (!m_strFooter.empty()) {
        dc->SelectObject(&m_fontFooter);
        CRect rc = area;
        // The footer sits at the bottom of the printable area, in the band reserved by
        // m_nFooterHeight, not directly below the rows.
        rc.top = rc.bottom - m_nFooterHeight;
        dc->DrawText(m_strFooter, &rc, kTextFlags | DT_LEFT);
    }
    dc->SelectObject(old);
    dc->SetBkMode(oldMode);
}
