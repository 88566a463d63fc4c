// List printing into PDF files through the scripted print dialog, read back
// with pdfinfo and pdftotext: the printer's context, the pages, what each page
// shows, the page range, print to file, and the failures.

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "TestApp.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ListCtrlPrint.h"
#include "platform/ui/ScriptedUiServices.h"
#include "platform/ui/WindowDC.h"
#include "tests/support/PdfText.h"

namespace
{

// Prints a three-column report list into PDF files through a scripted print dialog and checks the
// output read back with pdfinfo and pdftotext, after first comparing a printer context's device
// capabilities with a window's. There a 1200 dpi printer turns 1000 HIMETRIC, that is 10 mm, into
// 10 / 25.4 * 1200 = 472.4, so 472 logical units, while a window context answers 96. The fixture
// fills the list and sets header, footer and page format on a TestListPrint job; a test queues
// answers on ScriptedUiServices, calls Print, then inspects the recorded dialogs, message boxes
// and file. ExpectedPages reads heights from the job, so tests call it after Print. TestListPrint
// can swap in a printer context whose pages fail.
TEST(PrinterDCTest, PrinterAnswersItsResolutionWhileWindowsStayAt96)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(1200);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    CPrinterDC printerDc(printer);
    EXPECT_EQ(printerDc.GetDeviceCaps(LOGPIXELSX), 1200);
    EXPECT_EQ(printerDc.GetDeviceCaps(LOGPIXELSY), 1200);
    const QSize a4 = QPageSize(QPageSize::A4).sizePixels(1200);
    EXPECT_EQ(printerDc.GetDeviceCaps(HORZRES), a4.width());
    EXPECT_EQ(printerDc.GetDeviceCaps(VERTRES), a4.height());
    CSize tenMm(1000, 1000);
    printerDc.HIMETRICtoLP(&tenMm);
    EXPECT_EQ(tenMm, CSize(472, 472));

    CWnd window;
    ASSERT_TRUE(window.Create(WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0, "Window"));
    CClientDC screen(&window);
    for (const int index : { LOGPIXELSX, LOGPIXELSY, HORZRES, VERTRES })
        EXPECT_EQ(screen.GetDeviceCaps(index), 96);
}

// A page that cannot be ended, as a printer that fails mid-job.
class FailingPageDC : public CPrinterDC
{
public:
    using CPrinterDC::CPrinterDC;
    // Ends the page through the base class, so the page work still happens, then reports SP_ERROR
    // as a failed page end.
    int EndPage() override
    {
        CPrinterDC::EndPage();
        return SP_ERROR;
    }
};

class TestListPrint : public CListCtrlPrint
{
public:
    bool failPages = false;

protected:
    // The print job obtains its printer context through this hook; with failPages set, every page
    // end reports failure.
    std::unique_ptr<CPrinterDC> MakePrinterDC(QPrinter& printer) override
    {
        if (failPages)
            return std::make_unique<FailingPageDC>(printer);
        return CListCtrlPrint::MakePrinterDC(printer);
    }
};

class ListCtrlPrintTest : public WindowTest
{
protected:
    // A popup parent created without WS_VISIBLE holds the report-style list, with column widths
    // 100, 50 and 50 aligned left, center and right. The header holds two CRLF-ended lines and the
    // page format takes the page number, then the page count.
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0, "Parent"));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 300), &parent, 1));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Left", LVCFMT_CENTER, 50);
        list.InsertColumn(2, "Right", LVCFMT_RIGHT, 50);
        job.m_pList = &list;
        job.m_strHeader = "Header line one\r\nHeader line two\r\n";
        job.m_strFooter = "The footer";
        job.m_strPageFmt = "Page %d of %d";
    }
    // Row i, counting from 1, gets "Rowi", "Li" and "Ri" in the three columns, so printed rows can
    // be matched by text.
    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            const int item = list.InsertItem(i, "Row" + std::to_string(i + 1));
            list.SetItemText(item, 1, "L" + std::to_string(i + 1));
            list.SetItemText(item, 2, "R" + std::to_string(i + 1));
        }
    }
    QString Pdf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A print dialog answer sending output to path at 300 dpi on the given paper, A5 by default;
    // an empty path makes the job ask for a file name.
    ScriptedUiServices::PrintAnswer ToFile(const QString& path, QPageSize::PageSizeId paper = QPageSize::A5) const
    {
        ScriptedUiServices::PrintAnswer answer;
        answer.printToFile = true;
        answer.fileName = path.toStdString();
        answer.resolution = 300;
        answer.paperSize = paper;
        return answer;
    }
    // The page count from the paper, the margins and the measured heights.
    int ExpectedPages(QPageSize::PageSizeId paper, int dpi, int rows) const
    {
        // The margin is 10 mm, 1000 units of 1/2540 inch, in pixels: at 300 dpi, 300000 / 2540 =
        // 118.1, rounded to 118.
        const int margin = static_cast<int>(std::lround(1000.0 * dpi / 2540.0));
        const int height = QPageSize(paper).sizePixels(dpi).height() - 2 * margin;
        // The room for rows is what remains of the page after the header, one row height and the
        // footer.
        const int left = height - job.m_nHeaderHeight - job.m_nRowHeight - job.m_nFooterHeight;
        // Each row takes its height plus 1 pixel and one row less than fits is counted per page;
        // pages then round up, e.g. 50 rows per page give (120 + 49) / 50 = 3 pages.
        const int perPage = left / (job.m_nRowHeight + 1) - 1;
        return (rows + perPage - 1) / perPage;
    }

    // Holds the PDFs of one test and is removed with the fixture.
    QTemporaryDir dir;
    ScriptedUiServices services;
    // Installs services for the fixture's lifetime; declared after services, it is built after it
    // and destroyed before it.
    ScopedUiServices installed { services };
    CWnd parent;
    CListCtrl list;
    TestListPrint job;
};

TEST_F(ListCtrlPrintTest, EveryPageShowsItsHeaderHeadingsFooterAndRowsInOrder)
{
    Fill(120);
    const QString pdf = Pdf("list.pdf");
    services.AnswerPrintDialog(ToFile(pdf));
    job.Print();
    // No message box means the job ran without error.
    EXPECT_TRUE(services.Boxes().empty());

    // The print dialog offered every page.
    ASSERT_EQ(services.PrintDialogs().size(), 1u);
    EXPECT_EQ(services.PrintDialogs()[0].minPage, 1);
    EXPECT_EQ(services.PrintDialogs()[0].fromPage, 1);

    EXPECT_EQ(job.m_pColX[1] * 2, job.m_pColX[3]); // 100 of 200 pixels: half the width
    const int pages = ExpectedPages(QPageSize::A5, 300, 120);
    ASSERT_GT(pages, 2);
    const auto info = pdftext::Info(pdf);
    EXPECT_EQ(info.at("Pages"), std::to_string(pages));
    EXPECT_EQ(info.at("Title"), "senza nome");
    EXPECT_NE(info.at("Page size").find("A5"), std::string::npos) << info.at("Page size");

    const std::vector<QString> texts = pdftext::Pages(pdf);
    ASSERT_EQ(static_cast<int>(texts.size()), pages);
    QStringList rows;
    // Each page must carry its own Page k of n, both header lines, the footer and the three column
    // headings; words starting with Row are collected in page order.
    for (int k = 1; k <= pages; ++k) {
        SCOPED_TRACE(k);
        const QString& text = texts[static_cast<size_t>(k - 1)];
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(k).arg(pages)));
        for (const char* fixed : { "Header line one", "Header line two", "The footer", "Name", "Left", "Right" })
            EXPECT_TRUE(text.contains(QLatin1String(fixed))) << fixed;
        for (const QString& line : pdftext::Lines(text))
            for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                if (word.startsWith(QLatin1String("Row")))
                    rows << word;
    }
    QStringList expected;
    for (int i = 1; i <= 120; ++i)
        expected << QStringLiteral("Row%1").arg(i);
    // Row1 to Row120 each exactly once and in order: no row is lost or repeated at a page break.
    EXPECT_EQ(rows, expected);
}

// Choosing pages 2 to 3 prints two pages that keep their own numbers and the full count in Page k
// of n.
TEST_F(ListCtrlPrintTest, PagesTwoToThreeGiveTwoPages)
{
    Fill(120);
    const QString pdf = Pdf("range.pdf");
    ScriptedUiServices::PrintAnswer answer = ToFile(pdf);
    answer.fromPage = 2;
    answer.toPage = 3;
    services.AnswerPrintDialog(answer);
    job.Print();
    const int pages = ExpectedPages(QPageSize::A5, 300, 120);
    const std::vector<QString> texts = pdftext::Pages(pdf);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Page 2 of %1").arg(pages)));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Page 3 of %1").arg(pages)));
    EXPECT_EQ(pdftext::Info(pdf).at("Pages"), "2");
}

// An empty file name in the print answer leads to a save dialog with PDF defaults; the path
// answered there receives the single page that three rows fill.
TEST_F(ListCtrlPrintTest, PrintToFileWithoutANameAsksForOne)
{
    Fill(3);
    services.AnswerPrintDialog(ToFile({}));
    const QString pdf = Pdf("chosen.pdf");
    services.AnswerFileDialog(pdf.toStdString());
    job.Print();
    ASSERT_EQ(services.FileDialogs().size(), 1u);
    const FileDialogRequest& asked = services.FileDialogs()[0];
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.title, "Print to File");
    EXPECT_EQ(asked.fileName, "Output.pdf");
    EXPECT_EQ(asked.defaultExt, "pdf");
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].label, "PDF Files (*.pdf)");
    EXPECT_EQ(asked.filters[1].label, "All Files (*.*)");
    EXPECT_EQ(pdftext::Info(pdf).at("Pages"), "1");
    EXPECT_TRUE(services.Boxes().empty());
}

TEST_F(ListCtrlPrintTest, NothingIsPrintedWhenTheJobCannotRun)
{
    // Each case uses its own services and a fresh job with only the header copied, top and bottom
    // margins from the case, and failPages; in every case the target PDF must not exist afterwards
    // and at most one message box appears.
    struct Case {
        const char* name;
        int rows;
        bool answerPrint;
        bool askName;
        const char* output; // relative to the test folder
        int margin; // millimetres, top and bottom
        bool failPages;
        const char* message; // empty: none
        size_t printDialogs;
    };
    // Only the empty list skips the print dialog; 95 mm top and bottom margins leave no room for a
    // row.
    const Case cases[] = {
        { "an empty list shows no print dialog", 0, false, false, "a.pdf", 10, false, "", 0 },
        { "cancel in the print dialog", 3, false, false, "b.pdf", 10, false, "", 1 },
        { "cancel in Print to File", 3, true, true, "c.pdf", 10, false, "", 1 },
        { "a missing folder", 3, true, false, "missing/d.pdf", 10, false, "Could not start print job.", 1 },
        { "a page too small for a row", 3, true, false, "e.pdf", 95, false, "The page is too small to print the list.",
            1 },
        { "a page that fails", 3, true, false, "f.pdf", 10, true, "The print job was aborted.", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiServices local;
        ScopedUiServices scoped(local);
        list.DeleteAllItems();
        Fill(c.rows);
        TestListPrint run;
        run.m_pList = &list;
        run.m_strHeader = job.m_strHeader;
        run.m_rcMargins = CRect(10, c.margin, 10, c.margin);
        run.failPages = c.failPages;
        const QString pdf = Pdf(c.output);
        // A false answer cancels the print dialog; with askName the print answer has no file name
        // and the file dialog is then cancelled with nullopt.
        if (c.answerPrint)
            local.AnswerPrintDialog(ToFile(c.askName ? QString() : pdf));
        else
            local.AnswerPrintDialog(false);
        if (c.askName)
            local.AnswerFileDialog(std::nullopt);
        run.Print();
        EXPECT_EQ(local.PrintDialogs().size(), c.printDialogs);
        EXPECT_FALSE(QFileInfo::exists(pdf));
        // An empty expected message means no box at all; otherwise exactly one with that text.
        if (*c.message == '\0') {
            EXPECT_TRUE(local.Boxes().empty());
        } else {
            ASSERT_EQ(local.Boxes().size(), 1u);
            EXPECT_EQ(local.Boxes()[0].text, c.message);
        }
    }
}

} // namespace
