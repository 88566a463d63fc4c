/*
 * Pure page arithmetic for printing a table: the pages to run, the column edges, the rows that fit
 * a page, the rows a page holds, the split of the header band and the page-number text. The
 * functions share no state; a caller feeds RowsPerPage's answer to PageCount and RowsOnPage.
 */
#include "platform/ui/PrintLayout.h"

#include <algorithm>

#include "platform/ui/UiServices.h"

namespace printlayout
{

PageRun ChoosePages(int fromPage, int toPage, int minPage, int maxPage)
{
    // The upper bound is raised to minPage when maxPage lies below it, so std::clamp never gets an
    // inverted range; with minPage 1 and maxPage 0 every page becomes 1.
    const auto clamp = [&](int page) { return std::clamp(page, minPage, std::max(minPage, maxPage)); };
    PageRun run;
    run.first = clamp(fromPage);
    run.last = clamp(toPage);
    run.step = run.last < run.first ? -1 : 1;
    // From 2 to 5 gives step 1 and end 6; from 5 to 2 gives step -1 and end 1. The unknown marker
    // gets no step added, so the run stops only on reaching the marker itself.
    run.end = run.last == kUnknownLastPage ? kUnknownLastPage : run.last + run.step;
    return run;
}

std::vector<int> ScaleColumns(const std::vector<int>& widths, int printableWidth)
{
    const size_t n = widths.size();
    // Prefix sums are kept in long long, with negative widths counted as 0, so many wide columns
    // cannot overflow int.
    std::vector<long long> sums(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        sums[i + 1] = sums[i] + std::max(0, widths[i]);
    std::vector<int> offsets(n + 1, 0);
    if (n == 0)
        return offsets;
    const long long total = sums[n];
    for (size_t i = 0; i <= n; ++i) {
        // With no positive width, the width is split evenly: 3 columns in 900 give 0, 300, 600,
        // 900. Otherwise widths 100 and 300 in 800 give 0, 200, 800.
        if (total <= 0)
            offsets[i] = static_cast<int>(
                static_cast<long long>(printableWidth) * static_cast<long long>(i) / static_cast<long long>(n));
        else
            offsets[i] = static_cast<int>(
                static_cast<double>(sums[i]) * (static_cast<double>(printableWidth) / static_cast<double>(total)));
    }
    return offsets;
}

int RowsPerPage(int printableHeight, int headerHeight, int rowHeight, int footerHeight)
{
    // The heading row is subtracted along with the header and footer. With 1000 high, header 100,
    // row 20 and footer 50, 830 is left; 830 / 21 = 39, less one is 38. When less than one row
    // plus one unit is left, the answer is -1.
    const int left = printableHeight - headerHeight - rowHeight - footerHeight;
    if (rowHeight <= 0 || left <= 0)
        return 0;
    return left / (rowHeight + 1) - 1;
}

int PageCount(int rows, int rowsPerPage)
{
    if (rowsPerPage <= 0 || rows <= 0)
        return 0;
    // Ceiling division: 101 rows at 38 per page give 3 pages.
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

RowSpan RowsOnPage(int page, int rowsPerPage)
{
    if (page < 1 || rowsPerPage <= 0)
        return {};
    // Row indexes are zero-based: page 2 at 38 rows holds rows 38 up to 76. An invalid page or row
    // count gives the empty span {0, 0}.
    return { (page - 1) * rowsPerPage, page * rowsPerPage };
}

HeaderBand LayoutHeader(const CRect& area, CSize pageTextSize, const std::function<int(int)>& headerHeightAt)
{
    HeaderBand band;
    band.pageText = CRect(area.right - pageTextSize.cx, area.top, area.right, area.top + pageTextSize.cy);
    const int headerWidth = std::max(0, area.Width() - pageTextSize.cx);
    // An empty callback means no header text, so its height is 0.
    const int headerHeight = headerHeightAt ? headerHeightAt(headerWidth) : 0;
    band.headerText = CRect(area.left, area.top, area.left + headerWidth, area.top + headerHeight);
    band.height = std::max(pageTextSize.cy, headerHeight);
    return band;
}

std::string FormatPageText(const std::string& format, int page, int pageCount)
{
    std::string out;
    int next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A lone '%' at the end fails this test and is copied as it is. "Page %d of %d" with 3 and
        // 7 gives "Page 3 of 7".
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 'd') {
                if (next == 0)
                    out += std::to_string(page);
                else if (next == 1)
                    out += std::to_string(pageCount);
                // A third or later "%d" is still consumed, so it vanishes from the output.
                ++next;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace printlayout
