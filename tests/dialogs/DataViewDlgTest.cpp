// The parameter report: its texts in both languages, the cells it takes from
// the model, the fixed column widths, closing, and the printed report read
// back from a PDF.

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

#include "dialogs/DataViewDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/core/ByteOrder.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScriptedUiServices.h"
#include "res/ResourceIds.h"
#include "res/UiResources.h"
#include "tests/dialogs/RecordingMainView.h"
#include "tests/support/PdfText.h"
#include "tests/support/WindowHarness.h"

namespace
{

// Records whether the report's buttons were enabled while the print dialog was up.
class ButtonWatch : public ScriptedUiServices
{
public:
    // Must point at the open report before a print is asked for. SetUp sets it to the fixture's
    // dialog.
    CDataViewDlg* dialog = nullptr;
    std::vector<bool> buttonsEnabled;
    // The button state is recorded before the scripted answer is handed back, so it reflects the
    // moment the print dialog is up.
    bool PrintDialog(CWnd* owner, PrintDialogRequest& request) override
    {
        // One entry per print dialog. An entry is true if either button was enabled.
        buttonsEnabled.push_back(
            dialog->m_btnPrint.IsWindowEnabled() != FALSE || dialog->m_btnExport.IsWindowEnabled() != FALSE);
        return ScriptedUiServices::PrintDialog(owner, request);
    }
};

// Fixture for the report dialog tests. It starts from English, the default data and unlinked
// outputs. Print dialogs are answered by ButtonWatch, installed for the fixture's lifetime.
class DataViewDlgTest : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        // The global language is saved here and restored in TearDown, because Open changes it.
        m_chinese = g_bChineseUI.load();
        g_bChineseUI = 0;
        res::RegisterUiResources();
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        data = std::make_unique<CKTV_Data>();
        data->LoadFromImage(&g_DeviceImage, 0);
        // Lets ButtonWatch read the report's buttons while it answers a print dialog.
        services.dialog = &dlg;
    }
    void TearDown() override
    {
        // The window is destroyed before `data`, because the dialog holds it through m_pData.
        dlg.DestroyWindow();
        data.reset();
        InitDefaultData();
        g_bChineseUI = m_chinese;
    }
    // The settings the cell checks look for, one output each.
    void ShapeOutputs()
    {
        // Output k fills column k + 1. So output 1's graphic EQ shows in Cell(0, 2), output 2's
        // low shelf in Cell(0, 3), and output 3's bypassed +6 dB band in Cell(1, 4).
        data->GetOutput(1)->GetEqBand(0)->SetGraphicEq(TRUE);
        data->GetOutput(2)->GetEqBand(0)->SetFreq(100, FALSE);
        data->GetOutput(2)->GetEqBand(0)->SetShelfMode(1);
        data->GetOutput(3)->GetEqBand(0)->SetGain(6.0);
        data->GetOutput(3)->GetEqBand(0)->SetBypass(TRUE);
        // Output 4's gain of 0 reads -60.0dB in row 165. Output 5's disabled state reads as the
        // Mute text in row 166.
        data->GetOutput(4)->SetGain(0);
        data->GetOutput(5)->SetEnabled(0);
        data->GetOutput(1)->SetPolarity(1);
        // Output 0's threshold 250, attack 2 and release 3 read -5.0dBu, 0.5ms and "Atk * 8".
        // Output 1's attack 10 reads 4ms.
        data->GetOutput(0)->SetLimitThreshold(250);
        data->GetOutput(0)->SetLimitAttack(2);
        data->GetOutput(1)->SetLimitAttack(10);
        data->GetOutput(0)->SetLimitRelease(3);
        // Selects delay position 2. Each position takes 12 bytes, 2 per output, so offset 2 × 12 +
        // 2 × 3 is output 3's value, shown in column 4.
        g_DelayPositions[image::kCurrentPositionByte] = 2;
        bytes::PutI16(&g_DelayPositions[2 * 12 + 2 * 3], -5);
        // Position 3 is the one read when the position index lies above the table, as in
        // APositionIndexAboveTheTableReadsTheLast.
        bytes::PutI16(&g_DelayPositions[3 * 12 + 2 * 3], 48);
    }
    void Open(bool chinese)
    {
        g_bChineseUI = chinese ? 1 : 0;
        dlg.m_pView = &view;
        dlg.m_pData = data.get();
        ASSERT_TRUE(dlg.Create());
    }
    // Column 0 holds the row labels; column k + 1 holds output k.
    std::string Cell(int row, int col) const { return dlg.m_listReport.GetItemText(row, col); }

    int m_chinese = 0;
    std::unique_ptr<CKTV_Data> data;
    RecordingMainView view;
    ButtonWatch services;
    // Declared after `services`, so it is built from an already constructed watcher and destroyed
    // before it. `dlg` comes last, so it is destroyed first.
    ScopedUiServices installed { services };
    CDataViewDlg dlg;
};

TEST_F(DataViewDlgTest, TextsAndCellsFollowTheLanguage)
{
    struct Case {
        bool chinese;
        const char* caption;
        const char* print;
        const char* exportText;
        std::vector<std::pair<int, const char*>> labels;
        std::vector<const char*> headings;
        const char* geq;
        const char* lowShelf;
        const char* off;
        const char* inverted;
    };
    const Case cases[] = {
        { false, "Report", "Print", "Export Excel",
            { { 0, "EQ1 Type" }, { 3, "EQ1 Q" }, { 150, "EQ31 Type" }, { 155, "HPF_Type" }, { 163, "POL" },
                { 164, "Delay" }, { 166, "Mute" }, { 169, "Attach" }, { 170, "Release" } },
            { "Args", "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub" }, "GEQ", "Lo_Shf", "OFF",
            "Pol-" },
        { true, "参数值显示", "打印", "导出Excel",
            { { 0, "均衡1类型" }, { 3, "均衡1Q值" }, { 153, "均衡31Q值" }, { 159, "高切类型" }, { 163, "相  位" },
                { 164, "延  时" }, { 166, "静  音" }, { 169, "响应时间" }, { 170, "释放时间" } },
            { "参数", "前左", "前右", "后左", "后右", "中置", "超低" }, "图示均衡", "低架", "静音", "反相" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chinese ? "Chinese" : "English");
        // The window is destroyed so each case creates a fresh report. ShapeOutputs sets the same
        // values again, so applying it twice changes nothing.
        dlg.DestroyWindow();
        ShapeOutputs();
        Open(c.chinese);
        EXPECT_EQ(dlg.GetWindowText(), c.caption);
        EXPECT_EQ(dlg.m_btnPrint.GetWindowText(), c.print);
        EXPECT_EQ(dlg.m_btnExport.GetWindowText(), c.exportText);
        // 172 rows. Rows 0–154 are 31 EQ bands of 5 rows each. The rest are the high-pass,
        // low-pass, polarity, delay, gain, mute and limiter rows, with blank separators between
        // them.
        ASSERT_EQ(dlg.m_listReport.GetItemCount(), 172);
        ASSERT_EQ(dlg.m_listReport.GetColumnCount(), 7);
        for (const auto& [row, label] : c.labels)
            EXPECT_EQ(Cell(row, 0), label) << row;
        for (int col = 0; col < 7; ++col) {
            LVCOLUMN column;
            column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
            ASSERT_TRUE(dlg.m_listReport.GetColumn(col, &column));
            EXPECT_EQ(column.text, c.headings[static_cast<size_t>(col)]);
            EXPECT_EQ(column.fmt, LVCFMT_CENTER);
            EXPECT_EQ(column.cx, 100);
        }
        EXPECT_EQ(Cell(0, 2), c.geq);
        EXPECT_EQ(Cell(0, 3), c.lowShelf);
        EXPECT_EQ(Cell(3, 3), "6dB/Oct"); // a shelf's slope in the Q row
        // Output 0's band 0 is untouched, so its Q cell must match the model's own Q text.
        EXPECT_EQ(Cell(3, 1), data->GetOutput(0)->GetEqBand(0)->GetQText()); // a peaking band's Q
        EXPECT_EQ(Cell(1, 4), "0.0dB"); // bypassed at +6 dB
        EXPECT_EQ(Cell(165, 5), "-60.0dB");
        EXPECT_EQ(Cell(166, 6), c.off);
        EXPECT_EQ(Cell(163, 2), c.inverted);
        EXPECT_EQ(Cell(164, 4), "delay -5"); // position 2, read as signed
        EXPECT_EQ(Cell(168, 1), "-5.0dBu");
        EXPECT_EQ(Cell(169, 1), "0.5ms");
        EXPECT_EQ(Cell(169, 2), "4ms");
        EXPECT_EQ(Cell(170, 1), "Atk * 8");
        EXPECT_EQ(Cell(155, 1), data->GetOutput(0)->GetHighPass()->GetFamilyText());
        EXPECT_EQ(Cell(156, 1), data->GetOutput(0)->GetHighPass()->GetFreqText());
        EXPECT_EQ(Cell(160, 6), data->GetOutput(5)->GetLowPass()->GetFreqText());
        EXPECT_EQ(Cell(161, 6), data->GetOutput(5)->GetLowPass()->GetSlopeText());
        // The blank rows are the separators after the high-pass, low-pass, mute and release rows,
        // plus the fifth row of each EQ band (4, 9, …, 154).
        std::vector<int> blank { 158, 162, 167, 171 };
        for (int row = 4; row < 155; row += 5)
            blank.push_back(row);
        for (const int row : blank)
            for (int col = 0; col < 7; ++col)
                EXPECT_EQ(Cell(row, col), "") << row << ',' << col;
    }
}

TEST_F(DataViewDlgTest, APositionIndexAboveTheTableReadsTheLast)
{
    ShapeOutputs();
    g_DelayPositions[image::kCurrentPositionByte] = 7;
    Open(false);
    EXPECT_EQ(Cell(164, 4), "delay 48");
}

TEST_F(DataViewDlgTest, ColumnDividersCannotBeDragged)
{
    Open(false);
    dlg.ShowWindow(SW_SHOW);
    QWidget* header = dlg.m_listReport.Tree()->header()->viewport();
    // At 100 pixels per column, x = 99, 199 and 399 are the right edges of columns 0, 1 and 3.
    // Each is dragged 40 pixels to the right.
    for (const int edge : { 99, 199, 399 }) {
        const QPoint from(edge, 5), to(edge + 40, 5);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(header->mapToGlobal(from)), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(header->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), QPointF(header->mapToGlobal(to)), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header, &press);
        QApplication::sendEvent(header, &move);
        QApplication::sendEvent(header, &release);
    }
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(dlg.m_listReport.GetColumnWidth(col), 100) << col;
    // Returning nonzero to a begin-track notification refuses the drag. The dialog must do this
    // for both the ANSI and the wide code.
    for (const UINT code : { HDN_BEGINTRACKA, HDN_BEGINTRACKW }) {
        NMHEADER notice;
        notice.hdr.code = code;
        EXPECT_EQ(dlg.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)), 1);
    }
}

TEST_F(DataViewDlgTest, TheCloseCommandEndsTheRunAsOk)
{
    dlg.m_pView = &view;
    dlg.m_pData = data.get();
    // A zero-delay timer fires only once DoModal's loop is running. It sends the close button's
    // command, and the run must end with IDOK.
    QTimer::singleShot(0, [this] { dlg.SendMessage(WM_COMMAND, res::IDC_REPORT_CLOSE, 0); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// The report printed into a PDF: the pages, and on each its texts.
class ReportPrintTest : public DataViewDlgTest
{
protected:
    static constexpr int kDpi = 300;
    // The page count from the paper, the 10 mm margins and the measured heights.
    static int ExpectedPages(QPageSize::PageSizeId paper)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kDpi);
        const auto height = [&](int tenths, const char* face) {
            CFont font;
            // Point sizes are given in tenths, so 80 is 8 pt, measured at kDpi.
            font.CreatePointFont(tenths, face, FW_NORMAL, kDpi);
            return QFontMetrics(font.Font(), &printer).height();
        };
        const int row = height(80, "Arial") + 4;
        const int header = 3 * height(120, "Arial"); // two lines and the empty one after the last line feed
        const int footer = 2 * height(60, "Times New Roman") + 2;
        // A 10 mm margin is 1000/2540 of an inch, which at 300 dpi is 118.1, rounded to 118
        // pixels.
        const int margin = static_cast<int>(std::lround(1000.0 * kDpi / 2540.0));
        const int page = QPageSize(paper).sizePixels(kDpi).height() - 2 * margin;
        // Rows per page: the height left after the header, one heading row and the footer, divided
        // by row + 1 pixels, less one.
        const int perPage = (page - header - row - footer) / (row + 1) - 1;
        // Ceiling division of the 172 rows. For example, 60 rows per page gives (172 + 59) / 60 =
        // 3 pages.
        return (172 + perPage - 1) / perPage;
    }
    // A scripted print-dialog answer that prints to the PDF at path, on the given paper, at kDpi.
    ScriptedUiServices::PrintAnswer ToFile(const QString& path, QPageSize::PageSizeId paper) const
    {
        ScriptedUiServices::PrintAnswer answer;
        answer.printToFile = true;
        answer.fileName = path.toStdString();
        answer.resolution = kDpi;
        answer.paperSize = paper;
        return answer;
    }
    // Removed together with its files when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(ReportPrintTest, EveryPageCarriesItsTextsAndTheLabelsComeInOrder)
{
    struct Case {
        bool chinese;
        QPageSize::PageSizeId paper;
        const char* paperName;
    };
    // English is printed on A4 and Chinese on Letter, so both the languages and the paper sizes
    // vary.
    for (const Case& c : { Case { false, QPageSize::A4, "A4" }, Case { true, QPageSize::Letter, "letter" } }) {
        SCOPED_TRACE(c.paperName);
        dlg.DestroyWindow();
        Open(c.chinese);
        const QString pdf = dir.filePath(QString::fromLatin1(c.paperName) + ".pdf");
        services.AnswerPrintDialog(ToFile(pdf, c.paper));
        dlg.SendMessage(WM_COMMAND, res::IDC_REPORT_PRINT, 0);
        EXPECT_TRUE(services.Boxes().empty());
        // The buttons were disabled while the print dialog was up, and are enabled again
        // afterwards.
        EXPECT_EQ(services.buttonsEnabled.back(), false);
        EXPECT_TRUE(dlg.m_btnPrint.IsWindowEnabled());
        EXPECT_TRUE(dlg.m_btnExport.IsWindowEnabled());

        const int pages = ExpectedPages(c.paper);
        const auto info = pdftext::Info(pdf);
        EXPECT_EQ(info.at("Pages"), std::to_string(pages));
        EXPECT_EQ(info.at("Title"), "senza nome");
        EXPECT_NE(info.at("Page size").find(c.paperName), std::string::npos) << info.at("Page size");

        const std::array<std::string, report::kRows> labels = report::RowLabels(c.chinese);
        const std::array<std::string, report::kColumns> headings = report::ColumnHeadings(c.chinese);
        // pdftotext gives a run of blanks as one ("相  位" reads "相 位").
        QStringList expected;
        // Blank rows have empty labels and print no line, so they are left out of the expected
        // sequence.
        for (const std::string& label : labels)
            if (!label.empty())
                expected << QString::fromStdString(label).simplified();
        QStringList found;
        const std::vector<QString> texts = pdftext::Pages(pdf);
        ASSERT_EQ(static_cast<int>(texts.size()), pages);
        for (int k = 1; k <= pages; ++k) {
            SCOPED_TRACE(k);
            const QString& text = texts[static_cast<size_t>(k - 1)];
            EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(k).arg(pages)));
            for (const char* fixed : { "This is the report of the file", "Multiline!", "Just a huar for the footers",
                     "eventually multiline too .." })
                EXPECT_TRUE(text.contains(QLatin1String(fixed))) << fixed;
            for (const std::string& heading : headings)
                EXPECT_TRUE(text.contains(QString::fromStdString(heading))) << heading;
            // Label lines are collected across all pages in page order. Joining both lists then
            // checks every label's order and count in one comparison.
            for (const QString& line : pdftext::Lines(text))
                if (expected.contains(line))
                    found << line;
        }
        EXPECT_EQ(found.join(u'|').toStdString(), expected.join(u'|').toStdString());
    }
}

// Printing pages 2 to 3 gives a two-page PDF, whose footers still count against the full page
// total.
TEST_F(ReportPrintTest, PagesTwoToThreeGiveTwoPages)
{
    Open(false);
    const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
    ScriptedUiServices::PrintAnswer answer = ToFile(pdf, QPageSize::A4);
    answer.fromPage = 2;
    answer.toPage = 3;
    services.AnswerPrintDialog(answer);
    dlg.SendMessage(WM_COMMAND, res::IDC_REPORT_PRINT, 0);
    const std::vector<QString> texts = pdftext::Pages(pdf);
    ASSERT_EQ(texts.size(), 2u);
    const int pages = ExpectedPages(QPageSize::A4);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Page 2 of %1").arg(pages)));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Page 3 of %1").arg(pages)));
}

} // namespace
