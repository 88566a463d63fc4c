#pragma once
// The arithmetic of printing a list as a ruled table: pure functions of the
// page's measured sizes, in device units.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace printlayout
{

// The pages a job prints: from first to last by step, stopping at end.
struct PageRun {
    int first = 1, last = 1, step = 1, end = 2;
};
// From- and to-page clamped into minPage..maxPage; the step is -1 when the
// last page lies below the first. An unknown last page (0xFFFF) never ends
// the run by itself.
PageRun ChoosePages(int fromPage, int toPage, int minPage, int maxPage);

// Each column's left edge from the printable area's left edge, scaled so that
// the columns fill the printable width (truncated), and the right edge of the
// last as the final entry. Columns of no width at all share the width equally.
std::vector<int> ScaleColumns(const std::vector<int>& widths, int printableWidth);

// Table rows that fit a page below the header band and the heading row and
// above the footer, each row one unit apart, less one row of slack. Zero or
// less when the page cannot hold a row.
int RowsPerPage(int printableHeight, int headerHeight, int rowHeight, int footerHeight);

// Pages for the rows, rounded up; 0 when a page holds no row.
int PageCount(int rows, int rowsPerPage);

// The list rows of a page (1-based): first up to, not including, end.
struct RowSpan {
    int first = 0, end = 0;
};
RowSpan RowsOnPage(int page, int rowsPerPage);

// The page header: the page text at the top right, just wide enough for it,
// and the header text from the top left in the width left of it; the band is
// as high as the taller. pageTextSize is (0, 0) when there is no page text;
// headerHeightAt gives the header text's height at a width (0 for none).
struct HeaderBand {
    CRect pageText;
    CRect headerText;
    int height = 0;
};
HeaderBand LayoutHeader(const CRect& area, CSize pageTextSize, const std::function<int(int)>& headerHeightAt);

// The page-number text: each "%d" of the format takes the next of page and
// pageCount (a third and later take nothing), "%%" gives "%", and every other
// character, other conversions included, is copied as it is.
std::string FormatPageText(const std::string& format, int page, int pageCount);

} // namespace printlayout
