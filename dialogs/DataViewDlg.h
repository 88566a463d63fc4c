#pragma once
// The parameter report (template 102): a modal table of the first six
// outputs' settings side by side, 172 rows, filled from the parameter set when
// the dialog opens, in the language of that moment. The table prints through
// the list printer and exports to an ".xls" file as the list shows it; its
// column dividers cannot be dragged. The opener sets
// m_pView and m_pData before running it; the dialog changes nothing in the model.

#include <array>
#include <string>

#include "dialogs/MainViewForDialogs.h"
#include "dialogs/ReportTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessageMap.h"
#include "platform/xls/CompoundDocument.h"

class CKTV_Data;
class CKTV_OutData;
class CFilter;

class CDataViewDlg : public CDialog
{
public:
    explicit CDataViewDlg(CWnd* parent = nullptr);

    // Fills the table once the dialog's controls exist.
    void LoadReport();

    IMainViewForDialogs* m_pView = nullptr;
    CButton m_btnExport;
    CButton m_btnPrint;
    CListCtrl m_listReport;
    std::array<std::string, report::kRows> m_strRowText;
    CKTV_Data* m_pData = nullptr;
    CKTV_OutData* m_pOutput = nullptr;
    CFilter* m_pFilter = nullptr;
    std::string m_strPrintText;
    std::string m_strExportText;
    std::array<std::string, report::kRows> m_strRowLabel;
    std::array<std::string, report::kColumns> m_strColumnHead;
    // Where an export builds its file before saving it (a fresh buffer when
    // null); not owned.
    xls::OutputBuffer* m_pExportOutput = nullptr;

    // Exports the list's headings and rows as the one sheet tableName of an
    // ".xls" file the user names. An empty list asks nothing. The file is
    // written beside the target and replaces an old one only when complete;
    // a failure shows its message and leaves the old file as it was.
    void ExportListToSheet(const CListCtrl& list, const std::string& tableName);
    // Asks for the file to export to (the save dialog, without a default
    // extension) and makes its folders; FALSE when the user cancels.
    BOOL AskExportFileName(std::string& path);
    // Creates the folders along path ("/"-separated) and, unless isFile, path
    // itself; TRUE when path exists afterwards.
    static BOOL EnsureFolders(const std::string& path, BOOL isFile);

protected:
    // Print (1366), export (1369) and the close command (1368).
    const MessageMap* GetMessageMap() const override;
    // Refuses drags of the table's column dividers.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Prints the table (both buttons disabled while the job runs).
    void OnButtonPrint();
    // Exports the table as the sheet "CHS".
    void OnButtonExport();
    // Closes the dialog as OK.
    void OnButtonClose();

private:
    void FillReport();
    void FillOutput(int column);
    // The output's delay at the current listening position, in steps.
    static int PositionDelay(int output);
};
