#pragma once
// The file open/save dialog and the print dialog, shown through the
// replaceable service (UiServices.h). User-interface thread.

#include <memory>
#include <string>

#include "platform/core/Types.h"

class CWnd;
class QPrinter;

constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_PATHMUSTEXIST = 0x800,
                OFN_FILEMUSTEXIST = 0x1000, OFN_ALLOWMULTISELECT = 0x200, OFN_EXPLORER = 0x80000;

class CFileDialog
{
public:
    // filter: "label|*.a;*.b|label|*.c||"; defaultExt without the dot.
    CFileDialog(BOOL openFileDialog, const std::string& defaultExt = {}, const std::string& fileName = {},
        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const std::string& filter = {}, CWnd* parent = nullptr);
    // IDOK when a file was chosen, else IDCANCEL.
    int DoModal();
    // The chosen file: full path, name with extension, extension without the
    // dot, name without extension. Empty before IDOK.
    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;
    void SetTitle(const std::string& title) { m_title = title; }

private:
    bool m_open;
    std::string m_defaultExt;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    CWnd* m_parent;
    std::string m_title;
    std::string m_path;
};

// The print dialog over a printer at its device's full resolution.
class CPrintDialog
{
public:
    // The pages there are and the range the dialog proposes; after IDOK the
    // range chosen (all pages: the minimum to the maximum).
    struct PageRange {
        int nMinPage = 1, nMaxPage = 0xFFFF;
        int nFromPage = 1, nToPage = 0xFFFF;
    };

    explicit CPrintDialog(BOOL printSetupOnly = FALSE, CWnd* parent = nullptr);
    ~CPrintDialog();
    // IDOK when the user confirmed, else IDCANCEL.
    int DoModal();
    // The printer the dialog configured (owned by the dialog).
    QPrinter& Printer() { return *m_printer; }
    std::string GetDeviceName() const;
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    // After IDOK: the user chose to print to a file.
    bool PrintToFile() const { return m_printToFile; }

    PageRange m_pd;

private:
    bool m_setupOnly;
    CWnd* m_parent;
    std::unique_ptr<QPrinter> m_printer;
    bool m_printToFile = false;
};
