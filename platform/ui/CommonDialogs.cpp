/*
 * Wraps the file dialog and the print dialog. Each DoModal copies the object's settings into a
 * request record and passes it to the service from UiServices. On success it copies the answer
 * back into the object. CFileDialog keeps only the chosen path and cuts the name, extension and
 * title from it on each call. CPrintDialog owns a high-resolution QPrinter for the service to
 * configure, and stores the chosen page range and print-to-file choice.
 */
#include "platform/ui/CommonDialogs.h"

#include <QPrinter>

#include "platform/ui/UiServices.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const std::string& defaultExt, const std::string& fileName, DWORD flags,
    const std::string& filter, CWnd* parent)
    : m_open(openFileDialog != FALSE)
    , m_defaultExt(defaultExt)
    , m_fileName(fileName)
    , m_flags(flags)
    , m_filter(filter)
    , m_parent(parent)
{
}

int CFileDialog::DoModal()
{
    FileDialogRequest request;
    request.open = m_open;
    request.title = m_title;
    request.defaultExt = m_defaultExt;
    request.fileName = m_fileName;
    request.filters = ParseFileFilter(m_filter);
    request.flags = m_flags;
    // A confirmed dialog with an empty path counts as cancelled, and m_path keeps its earlier
    // value.
    if (!UiServices().FileDialog(m_parent, request) || request.path.empty())
        return IDCANCEL;
    m_path = request.path;
    return IDOK;
}

std::string CFileDialog::GetFileName() const
{
    // Only '/' separates folders, so "/home/a/report.v2.txt" gives "report.v2.txt".
    const size_t slash = m_path.find_last_of('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::string CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    // The last dot counts: "report.v2.txt" gives extension "txt" and title "report.v2". A name
    // without a dot has an empty extension and keeps the whole name as its title.
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

CPrintDialog::CPrintDialog(BOOL printSetupOnly, CWnd* parent)
    : m_setupOnly(printSetupOnly != FALSE)
    , m_parent(parent)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

CPrintDialog::~CPrintDialog() = default;

int CPrintDialog::DoModal()
{
    PrintDialogRequest request;
    request.setupOnly = m_setupOnly;
    // The service gets the dialog's own printer, so its settings are the ones Printer() returns
    // afterwards.
    request.printer = m_printer.get();
    request.minPage = m_pd.nMinPage;
    request.maxPage = m_pd.nMaxPage;
    request.fromPage = m_pd.nFromPage;
    request.toPage = m_pd.nToPage;
    // On cancel, m_pd and m_printToFile keep their values. The minimum and maximum pages are only
    // sent and never read back.
    if (!UiServices().PrintDialog(m_parent, request))
        return IDCANCEL;
    m_pd.nFromPage = request.fromPage;
    m_pd.nToPage = request.toPage;
    m_printToFile = request.printToFile;
    return IDOK;
}

std::string CPrintDialog::GetDeviceName() const
{
    return m_printer->printerName().toStdString();
}
