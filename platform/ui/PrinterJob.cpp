/*
 * Runs one print job from the print dialog to the end or abort of its document. Print shows the
 * dialog through DoPreparePrinting, points the printer at a PDF file when the dialog asks for
 * printing to a file, and builds the device context through MakePrinterDC. It then walks the pages
 * that printlayout::ChoosePages picks and calls the hooks in order: OnBeginPrinting, then OnPrint
 * for each page, then OnEndPrinting. OnEndPrinting is called on every path once the context
 * exists, whether or not the document started. The shared CPrintInfo carries the page range, the
 * current page and the m_bContinuePrinting flag between the steps.
 */
#include "platform/ui/PrinterJob.h"

#include <QPrinter>

#include "platform/ui/PrintLayout.h"
#include "platform/ui/UiServices.h"

void CPrinterJob::OnPrint(CPrinterDC*, CPrintInfo*) { }

void CPrinterJob::OnEndPrinting(CPrinterDC*, CPrintInfo*) { }

void CPrinterJob::OnBeginPrinting(CPrinterDC*, CPrintInfo*) { }

bool CPrinterJob::OnPreparePrinting(CPrintInfo* info, bool preview)
{
    // In a preview, the || stops before DoPreparePrinting, so no dialog is shown.
    return preview || DoPreparePrinting(info);
}

bool CPrinterJob::DoPreparePrinting(CPrintInfo* info)
{
    CPrintDialog::PageRange& pd = info->m_pPD->m_pd;
    // A reversed range is narrowed to its minimum so that the preset from and to pages stay in
    // order; for example, min 3 and max 1 become 3 to 3.
    if (pd.nMinPage > pd.nMaxPage)
        pd.nMaxPage = pd.nMinPage;
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
    if (info->m_pPD->DoModal() != IDOK)
        return false;
    // Pressing OK is not enough: a dialog that leaves an invalid printer also ends the job.
    return info->m_pPD->Printer().isValid();
}

bool CPrinterJob::AbortProc(CPrinterDC*, int code)
{
    // The code is EndPage's result, so any negative value stops the job.
    return code >= 0;
}

std::unique_ptr<CPrinterDC> CPrinterJob::MakePrinterDC(QPrinter& printer)
{
    return std::make_unique<CPrinterDC>(printer);
}

void CPrinterJob::OnPrepareDC(CPrintInfo* info)
{
    // When the last page is unknown, only page 1 may print; for example, with kUnknownLastPage,
    // page 2 clears the flag and the page loop breaks.
    info->m_bContinuePrinting = info->GetMaxPage() != kUnknownLastPage || info->m_nCurPage == 1;
}

void CPrinterJob::Print()
{
    CPrintInfo info;
    if (!info.m_pPD) {
        AfxMessageBox("Error");
        return;
    }
    if (!OnPreparePrinting(&info, false))
        return;

    QPrinter& printer = info.m_pPD->Printer();
    DOCINFO doc { m_strTitle, {} };
    // The dialog's file name is used when it has one; otherwise the user is asked, and a Cancel
    // ends the job before any device context exists.
    if (info.m_pPD->PrintToFile()) {
        doc.output = printer.outputFileName().toStdString();
        if (doc.output.empty()) {
            CFileDialog dialog(FALSE, "pdf", "Output.pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||");
            dialog.SetTitle("Print to File");
            if (dialog.DoModal() != IDOK)
                return;
            doc.output = dialog.GetPathName();
        }
        // A file has no unprintable edge: the drawing rectangle is the paper.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(doc.output));
        printer.setFullPage(true);
    }

    std::unique_ptr<CPrinterDC> dc = MakePrinterDC(printer);
    // This comes after setFullPage, so for a file the drawing rectangle covers the whole paper.
    info.m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    OnBeginPrinting(dc.get(), &info);
    if (!info.m_bContinuePrinting) {
        OnEndPrinting(dc.get(), &info);
        return;
    }
    // OnEndPrinting still runs so that it always pairs with OnBeginPrinting, even when no document
    // started.
    if (dc->StartDoc(doc) <= 0) {
        OnEndPrinting(dc.get(), &info);
        AfxMessageBox("Could not start print job.");
        return;
    }

    // The loop compares with !=, so it needs run.end to be reached exactly by steps of run.step
    // from run.first.
    const printlayout::PageRun run = printlayout::ChoosePages(static_cast<int>(info.GetFromPage()),
        static_cast<int>(info.GetToPage()), static_cast<int>(info.GetMinPage()), static_cast<int>(info.GetMaxPage()));
    bool failed = false;
    for (int page = run.first; page != run.end; page += run.step) {
        info.m_nCurPage = static_cast<UINT>(page);
        // This check comes before StartPage, so a job with an unknown last page stops without
        // opening an empty page.
        OnPrepareDC(&info);
        if (!info.m_bContinuePrinting)
            break;
        if (dc->StartPage() < 0) {
            failed = true;
            break;
        }
        OnPrepareDC(&info);
        // Saving before OnPrint and restoring the last save after the page means each page starts
        // with the same objects and attributes, whatever OnPrint selected.
        dc->SaveDC();
        OnPrint(dc.get(), &info);
        const int ended = dc->EndPage();
        if (ended < 0 || !AbortProc(dc.get(), ended)) {
            failed = true;
            break;
        }
        dc->RestoreDC(-1);
    }
    // The || skips EndDoc after a failed page; a failure of either kind aborts the document, which
    // also removes a partly written file.
    if (failed || dc->EndDoc() < 0) {
        dc->AbortDoc();
        OnEndPrinting(dc.get(), &info);
        AfxMessageBox("The print job was aborted.");
        return;
    }
    OnEndPrinting(dc.get(), &info);
}
