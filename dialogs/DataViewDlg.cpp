/*
 * Builds a read-only report of the first outputs' settings in a list control. OnInitDialog picks
 * the language's labels and headings, then FillReport adds the columns and rows, and FillOutput
 * writes one column per output from the model and the shared delay table. Printing hands the list
 * to a list printer. Exporting passes a text table of the list to the sheet writer, which calls
 * back into AskExportFileName for the target file. m_pOutput and m_pFilter are scratch pointers
 * reused while filling.
 */
#include "dialogs/DataViewDlg.h"

#include <filesystem>

#include "dialogs/ListCtrlTextTable.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ListCtrlPrint.h"
#include "platform/ui/UiServices.h"
#include "platform/xls/SheetExport.h"
#include "res/ResourceIds.h"

namespace
{
constexpr int kColumnWidth = 100;
constexpr COLORREF kBackground = RGB(247, 247, 255);
constexpr COLORREF kText = RGB(0, 0, 255);
// kLastPosition caps the stored position index; kPositionBytes is the width of one position's row
// in the delay table.
constexpr int kLastPosition = 3;
constexpr size_t kPositionBytes = 12;
} // namespace

CDataViewDlg::CDataViewDlg(CWnd* parent)
    : CDialog(res::IDD_DATAVIEW, parent)
{
}

const MessageMap* CDataViewDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommand(res::IDC_REPORT_PRINT, &CDataViewDlg::OnButtonPrint),
            MapCommand(res::IDC_REPORT_EXPORT, &CDataViewDlg::OnButtonExport),
            MapCommand(res::IDC_REPORT_CLOSE, &CDataViewDlg::OnButtonClose),
        });
    return &map;
}

void CDataViewDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, res::IDC_REPORT_EXPORT, m_btnExport);
    DDX_Control(dx, res::IDC_REPORT_PRINT, m_btnPrint);
    DDX_Control(dx, res::IDC_REPORT_LIST, m_listReport);
}

BOOL CDataViewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool chinese = g_bChineseUI != 0;
    m_strRowLabel = report::RowLabels(chinese);
    m_strColumnHead = report::ColumnHeadings(chinese);
    const report::DialogTexts texts = report::Texts(chinese);
    m_strPrintText = texts.print;
    m_strExportText = texts.exportExcel;
    SetWindowText(texts.caption);
    m_btnPrint.SetWindowText(m_strPrintText);
    m_btnExport.SetWindowText(m_strExportText);

    m_listReport.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_listReport.SetBkColor(kBackground);
    m_listReport.SetTextBkColor(kBackground);
    m_listReport.SetTextColor(kText);
    // The row texts come from the language's labels before LoadReport, because FillReport inserts
    // the rows from m_strRowText.
    m_strRowText = m_strRowLabel;
    LoadReport();
    return TRUE;
}

void CDataViewDlg::LoadReport()
{
    FillReport();
}

void CDataViewDlg::FillReport()
{
    // Columns and row labels go in even with no parameter set, so a dialog opened without m_pData
    // shows an empty table.
    for (int c = 0; c < report::kColumns; ++c)
        m_listReport.InsertColumn(c, m_strColumnHead[static_cast<size_t>(c)], LVCFMT_CENTER, kColumnWidth);
    for (int r = 0; r < report::kRows; ++r)
        m_listReport.InsertItem(r, m_strRowText[static_cast<size_t>(r)]);
    if (m_pData == nullptr)
        return;
    for (int k = 0; k < report::kOutputs; ++k)
        FillOutput(k);
}

int CDataViewDlg::PositionDelay(int output)
{
    // A stored position index above the last reads the last position.
    const int position = std::min<int>(g_DelayPositions[image::kCurrentPositionByte], kLastPosition);
    // Each position occupies 12 bytes of six 16-bit delays, so position 2, output 3 reads offset
    // 12*2 + 2*3 = 30.
    const size_t offset = kPositionBytes * static_cast<size_t>(position) + 2 * static_cast<size_t>(output);
    return bytes::GetI16(&g_DelayPositions[offset]);
}

void CDataViewDlg::FillOutput(int k)
{
    m_pOutput = m_pData->GetOutput(k);
    if (m_pOutput == nullptr)
        return;
    // Column 0 holds the row labels, so output k fills column k+1.
    const int column = k + 1;
    const auto put = [&](int row, const std::string& text) { m_listReport.SetItemText(row, column, text); };
    // Band b owns five rows starting at 5*b and fills the first four, so band 2 writes rows 10 to
    // 13. A missing band leaves its rows blank.
    for (int b = 0; b < report::kBands; ++b) {
        m_pFilter = m_pOutput->GetEqBand(b);
        if (m_pFilter == nullptr)
            continue;
        put(5 * b, m_pFilter->GetKindText());
        put(5 * b + 1, m_pFilter->GetGainText());
        put(5 * b + 2, m_pFilter->GetFreqText());
        // A band of kind 0 shows its Q; any other kind shows its slope in short form.
        put(5 * b + 3, m_pFilter->GetKind() == 0 ? m_pFilter->GetQText() : m_pFilter->GetShortSlopeText());
    }
    // The high-pass and low-pass filters each fill three rows from their start row: family,
    // frequency and slope.
    for (const auto& [row, filter] : { std::pair { report::kRowHighPass, m_pOutput->GetHighPass() },
             { report::kRowLowPass, m_pOutput->GetLowPass() } }) {
        m_pFilter = filter;
        if (m_pFilter == nullptr)
            continue;
        put(row, m_pFilter->GetFamilyText());
        put(row + 1, m_pFilter->GetFreqText());
        put(row + 2, m_pFilter->GetSlopeText());
    }
    put(report::kRowPolarity, m_pOutput->GetPolarityText());
    // The delay row stays blank without a view, since the view formats the steps.
    if (m_pView != nullptr)
        put(report::kRowDelay, m_pView->FormatDelay(PositionDelay(k)));
    put(report::kRowGain, m_pOutput->GetGainText());
    put(report::kRowMute, m_pOutput->GetEnabledText());
    put(report::kRowThreshold, m_pOutput->GetLimitThresholdText());
    put(report::kRowAttack, m_pOutput->GetLimitAttackText());
    put(report::kRowRelease, m_pOutput->GetLimitReleaseText());
}

BOOL CDataViewDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Both the ANSI and wide forms of the begin-track notification are caught; answering 1 cancels
    // the divider drag.
    if (header != nullptr && (header->code == HDN_BEGINTRACKA || header->code == HDN_BEGINTRACKW)) {
        *result = 1;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CDataViewDlg::OnButtonPrint()
{
    // The job runs to its end; the buttons say so meanwhile.
    const BOOL printEnabled = m_btnPrint.IsWindowEnabled();
    const BOOL exportEnabled = m_btnExport.IsWindowEnabled();
    m_btnPrint.EnableWindow(FALSE);
    m_btnExport.EnableWindow(FALSE);
    CListCtrlPrint job;
    job.m_pList = &m_listReport;
    job.m_strHeader = "This is the report of the file\r\nMultiline!\r\n";
    job.m_strFooter = "Just a huar for the footers\r\neventually multiline too ..";
    job.m_strPageFmt = "Page %d of %d";
    job.Print();
    m_btnPrint.EnableWindow(printEnabled);
    m_btnExport.EnableWindow(exportEnabled);
}

void CDataViewDlg::OnButtonExport()
{
    ExportListToSheet(m_listReport, "CHS");
}

void CDataViewDlg::ExportListToSheet(const CListCtrl& list, const std::string& tableName)
{
    // The cells go into the sheet as they are: no statement is built from them.
    const auto askFileName = [this]() -> std::optional<std::string> {
        std::string path;
        if (!AskExportFileName(path))
            return std::nullopt;
        return path;
    };
    const xls::ExportOutcome outcome
        = xls::ExportTable(ListCtrlTextTable(list), tableName, askFileName, m_pExportOutput);
    // A null message means the outcome needs no word to the user.
    if (const char* message = xls::ExportMessage(outcome))
        MessageBox(message, {}, MB_OK);
}

BOOL CDataViewDlg::AskExportFileName(std::string& path)
{
    // The dialog asks nothing: the name may still grow by the extension, and
    // the question is about the file actually written.
    CFileDialog dialog(FALSE, {}, "CHS.xls", OFN_PATHMUSTEXIST, "Excel(*.xls)|*.xls||", this);
    dialog.SetTitle(g_bChineseUI != 0 ? "导出" : "Load");
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // The replace question comes after the extension is added, so both "report" and "report.xls"
    // check the file that will actually be written.
    const std::string written = fileio::WithExtension(dialog.GetPathName(), ".xls");
    std::error_code ec;
    // With the error-code overload, a failed existence check reads as absent instead of throwing.
    // The second button, Cancel, is the default, so Enter keeps the old file.
    if (std::filesystem::exists(written, ec)
        && MessageBox(g_bChineseMsg ? "文件 " + written + " 已存在, 是否替换?"
                                    : "The file " + written + " exists. Replace it?",
               {}, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2)
            != IDOK)
        return FALSE;
    path = written;
    // An existing file stays: the export replaces it only once the new one is complete.
    EnsureFolders(path, TRUE);
    return TRUE;
}

BOOL CDataViewDlg::EnsureFolders(const std::string& path, BOOL isFile)
{
    // Converts the library's bool to BOOL for callers.
    return xls::EnsureFolders(path, isFile != FALSE) ? TRUE : FALSE;
}

void CDataViewDlg::OnButtonClose()
{
    EndDialog(IDOK);
}
