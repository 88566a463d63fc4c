#pragma once
// The link monitor: the data written to the processor (log 1221, left) and
// read from it (log 1024, right), each entry optionally stamped with the
// counter reading in seconds ("延时(秒)=%f ") and ended with a line break.
// Nothing in the program opens it yet. User-interface thread.

#include <functional>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CLockDataDlg : public CDialog
{
public:
    // Reads the performance counter (ticks of g_liPerfFreq per second).
    using Counter = std::function<LONGLONG()>;

    explicit CLockDataDlg(CWnd* parent = nullptr);

    // Append an entry to the written-data or read-data log and scroll it to
    // its end; a timeFlag of 1 adds the time stamp, a lineFlag of 1 a line
    // break. Nothing while the dialog has no window.
    void AddWrittenText(const std::string& text, int timeFlag, int lineFlag);
    void AddReadText(const std::string& text, int timeFlag, int lineFlag);
    void AppendWritten(const std::string& text, int timeFlag, int lineFlag);
    void AppendRead(const std::string& text, int timeFlag, int lineFlag);
    // Empties both logs and shows the window.
    void ShowCleared();

    // The counter the time stamps read (by default the process clock).
    void SetCounter(Counter counter) { m_counter = std::move(counter); }
    // The counter value of the last time stamp (0 before the first). The
    // monitor keeps its own: the link's transaction start is never touched.
    LONGLONG GetLatestReading() const { return m_liLatest; }

protected:
    const MessageMap* GetMessageMap() const override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnClear();

private:
    void Append(CEdit& log, const std::string& text, int timeFlag, int lineFlag);

    CEdit m_logWritten;
    CEdit m_logRead;
    Counter m_counter;
    LONGLONG m_liLatest = 0;
};
