// The arithmetic of list printing: pages, rows, columns, the header band and
// the page text, as pure functions of measured sizes.

#include <gtest/gtest.h>

#include "platform/ui/PrintLayout.h"
#include "platform/ui/UiServices.h"

namespace
{
using namespace printlayout;

// Pages are numbered from 1. RowsOnPage(pages, ...) gives the last page as a half-open span
// [first, end) of row indices.
TEST(PrintLayoutTest, PagesAndTheirRows)
{
    struct Case {
        const char* name;
        int rows, rowsPerPage, pages, lastFilled, lastEmpty;
    };
    // Worked case: 173 rows at 43 per page gives 5 pages. The fifth page spans rows 172 to 214, so
    // it holds 1 filled row and 42 empty ones.
    const Case cases[] = {
        { "172 rows fill four pages", 172, 43, 4, 43, 0 },
        { "173 rows leave one on a fifth page", 173, 43, 5, 1, 42 },
        { "one row", 1, 43, 1, 1, 42 },
        { "no row per page gives no page", 172, 0, 0, 0, 0 },
        { "a negative count gives no page", 172, -3, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageCount(c.rows, c.rowsPerPage), c.pages);
        // With no pages there is no last page to measure. The test only checks that page 1 gives
        // an empty span that ends at 0.
        if (c.pages == 0) {
            EXPECT_EQ(RowsOnPage(1, c.rowsPerPage).end, 0);
            continue;
        }
        const RowSpan last = RowsOnPage(c.pages, c.rowsPerPage);
        // A page span always has rowsPerPage rows, even past the last data row. The filled and
        // empty counts come from clamping that span to the row count.
        EXPECT_EQ(last.end - last.first, c.rowsPerPage);
        EXPECT_EQ(std::min(last.end, c.rows) - last.first, c.lastFilled);
        EXPECT_EQ(last.end - std::max(last.first, c.rows), c.lastEmpty);
    }
}

TEST(PrintLayoutTest, RowsPerPageLeaveOneRowOfSlack)
{
    struct Case {
        const char* name;
        int height, header, row, footer, rows;
    };
    const Case cases[] = {
        // (1000 - 100 - 20 - 30) / 21 = 40, less one
        { "a page of rows", 1000, 100, 20, 30, 39 },
        { "room for exactly one", 20 + 2 * 21, 0, 20, 0, 1 },
        { "room for the heading only", 60, 10, 20, 10, 0 },
        { "header taller than the page", 100, 200, 20, 10, 0 },
        { "rows of no height", 1000, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test clamps the result at 0, so a negative answer counts as no rows. For example,
        // the heading-only case gives (60 - 10 - 20 - 10) / 21 = 0, less one.
        EXPECT_EQ(std::max(0, RowsPerPage(c.height, c.header, c.row, c.footer)), c.rows);
    }
}

// ScaleColumns returns running offsets, one more than the number of columns, and the last offset
// is the full width. For example, with 100, 50, 50 over 3000: 100/200 of 3000 is 1500, and 150/200
// of 3000 is 2250.
TEST(PrintLayoutTest, ColumnsFillThePrintableWidth)
{
    struct Case {
        const char* name;
        std::vector<int> widths;
        int width;
        std::vector<int> offsets;
    };
    // In the second case, 1/3 and 2/3 of 100 become 33 and 66. The last offset is still exactly
    // 100.
    const Case cases[] = {
        { "100, 50 and 50 give the first half", { 100, 50, 50 }, 3000, { 0, 1500, 2250, 3000 } },
        { "offsets are truncated", { 1, 1, 1 }, 100, { 0, 33, 66, 100 } },
        { "seven equal columns", { 100, 100, 100, 100, 100, 100, 100 }, 700, { 0, 100, 200, 300, 400, 500, 600, 700 } },
        { "columns of no width share the width", { 0, 0 }, 100, { 0, 50, 100 } },
        { "no columns", {}, 100, { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaleColumns(c.widths, c.width), c.offsets);
    }
}

TEST(PrintLayoutTest, HeaderBandSharesTheWidthWithThePageText)
{
    // The area is 1000 wide and 1300 tall, and its top edge is at 200.
    const CRect area(100, 200, 1100, 1500);
    int askedWidth = -1;
    // The callback records the width it was asked for and returns a height of 80 whatever that
    // width is.
    const auto header = [&](int width) {
        askedWidth = width;
        return 80;
    };
    const HeaderBand withPage = LayoutHeader(area, CSize(300, 50), header);
    // The page text sits at the top right: 1100 - 300 = 800. The header is asked for the 700
    // pixels left of it.
    EXPECT_EQ(withPage.pageText, CRect(800, 200, 1100, 250));
    EXPECT_EQ(askedWidth, 700);
    EXPECT_EQ(withPage.headerText, CRect(100, 200, 800, 280));
    // The band takes the taller of the header (80) and the page text (50).
    EXPECT_EQ(withPage.height, 80);

    // An empty page format gives the header the full width.
    const HeaderBand noPage = LayoutHeader(area, CSize(0, 0), header);
    EXPECT_EQ(askedWidth, 1000);
    EXPECT_EQ(noPage.headerText.Width(), 1000);

    // A page text taller than the header decides the band.
    EXPECT_EQ(LayoutHeader(area, CSize(300, 120), header).height, 120);
}

// A PageRun is first, last, a step of +1 or -1, and an end one step past last. A loop can then run
// from first until it reaches end.
TEST(PrintLayoutTest, PageRunsClampAndStep)
{
    struct Case {
        const char* name;
        int from, to, min, max;
        PageRun run;
    };
    // A "to" past max is clamped: 9 becomes 4 with end 5. Running backwards from 3 to 1 steps by
    // -1 and ends at 0.
    const Case cases[] = {
        { "all pages", 1, kUnknownLastPage, 1, 4, { 1, 4, 1, 5 } },
        { "pages 2 to 3", 2, 3, 1, 5, { 2, 3, 1, 4 } },
        { "a range past the end", 3, 9, 1, 4, { 3, 4, 1, 5 } },
        { "backwards", 3, 1, 1, 4, { 3, 1, -1, 0 } },
        { "an unknown last page never ends", 1, kUnknownLastPage, 1, kUnknownLastPage,
            { 1, kUnknownLastPage, 1, kUnknownLastPage } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageRun run = ChoosePages(c.from, c.to, c.min, c.max);
        EXPECT_EQ(run.first, c.run.first);
        EXPECT_EQ(run.last, c.run.last);
        EXPECT_EQ(run.step, c.run.step);
        EXPECT_EQ(run.end, c.run.end);
    }
}

TEST(PrintLayoutTest, PageTextTakesOnlyNumbers)
{
    struct Case {
        const char* format;
        const char* text;
    };
    // Each %d takes the page number, then the page count, and a third %d gets nothing. %% gives
    // one %. %s, %n and a trailing % are kept as written.
    const Case cases[] = {
        { "Page %d of %d", "Page 2 of 5" },
        { "", "" },
        { "%d/%d/%d", "2/5/" },
        { "100%% %s %n %d", "100% %s %n 2" },
        { "ends in %", "ends in %" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPageText(c.format, 2, 5), c.text) << c.format;
}

} // namespace
