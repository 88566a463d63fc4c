#pragma once
// One print job outside any view: the print dialog, a print to a PDF file
// when the user asks for one, the document and its page loop, and the end or
// abort of the document, with five hooks for what is printed. Print shows
// its own failures and reports nothing to its caller.
// The job runs to its end on the user-interface thread without handling other
// input, and leaves every window's enabled state as it was.

#include <memory>
#include <string>

#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrinterDC.h"

class QPrinter;

class CPrinterJob
{
public:
    CPrinterJob() = default;
    virtual ~CPrinterJob() = default;
    CPrinterJob(const CPrinterJob&) = delete;
    CPrinterJob& operator=(const CPrinterJob&) = delete;

    // Runs the job.
    virtual void Print();
    virtual void OnPrint(CPrinterDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CPrinterDC* dc, CPrintInfo* info);
    // Clearing info->m_bContinuePrinting here stops the job before its document starts.
    virtual void OnBeginPrinting(CPrinterDC* dc, CPrintInfo* info);
    // True for a preview, else DoPreparePrinting's answer.
    virtual bool OnPreparePrinting(CPrintInfo* info, bool preview = false);

    // Presets the dialog's range to all pages and shows it; false when the
    // user cancels or the dialog leaves no usable printer.
    bool DoPreparePrinting(CPrintInfo* info);
    // Whether the job goes on after a page; false for a failure code.
    static bool AbortProc(CPrinterDC* dc, int code);

    // The document's name, for the print system and as a PDF's title.
    std::string m_strTitle = "senza nome";

protected:
    // The device context over the dialog's printer (tests give a failing one).
    virtual std::unique_ptr<CPrinterDC> MakePrinterDC(QPrinter& printer);

private:
    void OnPrepareDC(CPrintInfo* info);
};
