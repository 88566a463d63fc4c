/*
 * Runs two append-only text logs, one for written data and one for read data. Append adds each
 * entry to the end of its log, optionally stamped with a reading of the replaceable counter and
 * ended with a line break. The dialog keeps the last reading. Both logs are emptied by the clear
 * button or by ShowCleared.
 */
#include "dialogs/LockDataDlg.h"

#include "image/TextFields.h"
#include "platform/core/Clock.h"
#include "platform/ui/MessageMap.h"
#include "res/StandbyDialogTemplates.h"

CLockDataDlg::CLockDataDlg(CWnd* parent)
    : CDialog(res::IDD_LOCK_DATA, parent)
    , m_counter([] { return static_cast<LONGLONG>(clk::Now()); })
{
}

const MessageMap* CLockDataDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommand(res::IDC_LOG_CLEAR, &CLockDataDlg::OnClear),
        });
    return &map;
}

void CLockDataDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, res::IDC_LOG_WRITTEN, m_logWritten);
    DDX_Control(dx, res::IDC_LOG_READ, m_logRead);
}

BOOL CLockDataDlg::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

void CLockDataDlg::AddWrittenText(const std::string& text, int timeFlag, int lineFlag)
{
    AppendWritten(text, timeFlag, lineFlag);
}

void CLockDataDlg::AddReadText(const std::string& text, int timeFlag, int lineFlag)
{
    AppendRead(text, timeFlag, lineFlag);
}

void CLockDataDlg::AppendWritten(const std::string& text, int timeFlag, int lineFlag)
{
    Append(m_logWritten, text, timeFlag, lineFlag);
}

void CLockDataDlg::AppendRead(const std::string& text, int timeFlag, int lineFlag)
{
    Append(m_logRead, text, timeFlag, lineFlag);
}

void CLockDataDlg::Append(CEdit& log, const std::string& text, int timeFlag, int lineFlag)
{
    if (log.GetSafeHwnd() == nullptr)
        return;
    // The whole log text is rebuilt and set again on each append.
    std::string s = log.GetWindowText() + text;
    if (timeFlag == 1) {
        // An empty counter stamps 0.
        m_liLatest = m_counter ? m_counter() : 0;
        s += " (" + FormatElapsed(&m_liLatest) + ")";
    }
    if (lineFlag == 1)
        s += "\r\n";
    log.SetWindowText(s);
    // Scrolling by the full line count brings the end of the log into view.
    log.LineScroll(log.GetLineCount());
}

void CLockDataDlg::ShowCleared()
{
    // Unlike OnClear, this does nothing before the window exists.
    if (GetSafeHwnd() == nullptr)
        return;
    m_logWritten.SetWindowText("");
    m_logRead.SetWindowText("");
    ShowWindow(SW_SHOW);
}

void CLockDataDlg::OnClear()
{
    m_logWritten.SetWindowText("");
    m_logRead.SetWindowText("");
}
