#pragma once
// The printer's device context: drawing on the pages of a QPrinter through a
// QPainter, in the printer's device pixels, with the origin at the printable
// area's top left corner (on a PDF, the paper's). The screen's contexts lay
// out at 96 dots per inch (Dc.h); this one answers the device's real
// resolution and page size.
// A document runs StartDoc, then StartPage and EndPage for each page, then
// EndDoc, or AbortDoc, which also removes a partly written output file.
// Results: a positive value on success, SP_ERROR on failure.
// User-interface thread.

#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Dc.h"

class QPrinter;

constexpr int SP_ERROR = -1;

struct DOCINFO {
    std::string docName; // the document's name (a PDF's title)
    std::string output; // a file to print into, as a PDF; empty: the printer
};

class CPrinterDC
{
public:
    // The printer must outlive the context.
    explicit CPrinterDC(QPrinter& printer);
    virtual ~CPrinterDC();
    CPrinterDC(const CPrinterDC&) = delete;
    CPrinterDC& operator=(const CPrinterDC&) = delete;

    // HORZRES, VERTRES: the printable area in device pixels; LOGPIXELSX,
    // LOGPIXELSY: the resolution in dots per inch; any other index 0.
    int GetDeviceCaps(int index) const;
    bool IsPrinting() const { return true; }
    // Hundredths of a millimetre to device units.
    void HIMETRICtoLP(SIZE* size) const;

    // --- the document ---
    virtual int StartDoc(const DOCINFO& info);
    virtual int StartPage();
    virtual int EndPage();
    virtual int EndDoc();
    virtual int AbortDoc();

    // --- objects and attributes; each returns the previous one ---
    CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    int SetBkMode(int mode);
    COLORREF SetTextColor(COLORREF color);
    // Saves the objects and attributes; RestoreDC(-1) restores the last saved.
    int SaveDC();
    BOOL RestoreDC(int saved);

    // --- drawing (nothing is drawn outside a started document) ---
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    // Outline with the pen, inside with the brush; right and bottom exclusive.
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT& rc) { return Rectangle(rc.left, rc.top, rc.right, rc.bottom); }
    // UTF-8 text in the rectangle by the DT_ flags (DT_LEFT, DT_CENTER,
    // DT_RIGHT, DT_VCENTER with DT_SINGLELINE, DT_WORDBREAK, DT_NOCLIP,
    // DT_CALCRECT, DT_NOPREFIX); returns the text's height. DT_CALCRECT only
    // measures, setting the rectangle's right and bottom edges, and needs no
    // started document.
    int DrawText(const std::string& text, RECT* rc, UINT format);
    CSize GetTextExtent(const std::string& text) const;

private:
    struct State {
        CFont* font;
        CPen* pen;
        CBrush* brush;
        int bkMode;
        COLORREF textColor;
    };
    QPainter* ActivePainter();

    QPrinter& m_printer;
    QPainter m_painter;
    std::string m_output;
    bool m_pageEnded = false;
    CFont* m_font;
    CPen* m_pen;
    CBrush* m_brush;
    int m_bkMode = OPAQUE;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    CPoint m_pos;
    std::vector<State> m_saved;
};
