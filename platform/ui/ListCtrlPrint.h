#pragma once
// Prints the columns and rows of a report-style list control as a ruled
// table: on every page a header (the header text at the top left, the page
// number at the top right), the column headings, the page's rows (the last
// page filled up with empty ruled rows) and a footer. The user sets m_pList
// and the texts, calls Print and destroys the object; one object runs one job.

#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/PrinterJob.h"

class CListCtrl;

class CListCtrlPrint : public CPrinterJob
{
public:
    CListCtrlPrint() = default;
    ~CListCtrlPrint() override = default;

    void OnPrint(CPrinterDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CPrinterDC* dc, CPrintInfo* info) override;
    // Creates the fonts, measures the page and counts the pages; a page too
    // small for one row shows so and stops the job.
    void OnBeginPrinting(CPrinterDC* dc, CPrintInfo* info) override;
    // Reads the list's rows and columns; false, without a print dialog, for
    // no list, no rows or no columns.
    bool OnPreparePrinting(CPrintInfo* info, bool preview = false) override;

    CRect m_rcMargins { 10, 10, 10, 10 }; // millimetres: left, top, right, bottom
    CFont m_fontBody, m_fontHeader, m_fontFooter;
    int m_nRowHeight = 0;
    std::vector<int> m_pColX; // column left edges from the printable left edge; last: the right edge
    std::vector<int> m_pColFormat; // LVCFMT_ of each column
    std::vector<std::string> m_pColTitle;
    int m_nRowsPerPage = 1;
    int m_nCols = 0;
    int m_nRows = 0;
    CListCtrl* m_pList = nullptr;
    // An empty text is not printed. The page format's "%d"s take the page and
    // the page count.
    std::string m_strHeader, m_strFooter, m_strPageFmt;
    std::string m_strHeaderFace = "Arial", m_strFooterFace = "Times New Roman", m_strBodyFace = "Arial";
    int m_nHeaderSize = 12, m_nFooterSize = 6, m_nBodySize = 8; // points
    int m_nFooterHeight = 0;
    int m_nHeaderHeight = 0; // the header band, as measured for page 0 of 0

private:
    CRect PrintableArea(CPrinterDC* dc, const CPrintInfo* info) const;
    CRect Cell(const CRect& area, int top, int col) const;
    void DrawHeadings(CPrinterDC* dc, const CRect& area);
    void DrawRow(CPrinterDC* dc, const CRect& area, int top, int row);
};
