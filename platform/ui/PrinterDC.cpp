/*
 * A drawing context over a QPrinter that turns GDI-style calls into QPainter calls. StartDoc
 * begins the painter, and writes to a PDF file when an output path is given; StartPage and EndPage
 * mark page breaks; EndDoc or AbortDoc ends the job. The selected font, pen and brush, the
 * background mode and the text colour are plain fields: SaveDC stacks them, RestoreDC pops them,
 * and each drawing call reads them when it paints. Drawing goes through ActivePainter, so while no
 * document is open the calls draw nothing and return FALSE, or only measure. Coordinates reach the
 * painter unchanged.
 */
#include "platform/ui/PrinterDC.h"

#include <QFile>
#include <QFontMetrics>
#include <QPrinter>
#include <cmath>

#include "platform/gdi/TextWrap.h"

namespace
{
QString FromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Each '&' is dropped and the character after it is kept, so "&File" gives "File" and "&&" gives
// "&"; a trailing lone '&' is dropped.
QString StripPrefix(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            if (i + 1 < s.size())
                out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}
} // namespace

// Begins with the objects GetStockObject returns for the system font, black pen and white brush,
// so drawing works before any SelectObject.
CPrinterDC::CPrinterDC(QPrinter& printer)
    : m_printer(printer)
    , m_font(static_cast<CFont*>(GetStockObject(SYSTEM_FONT)))
    , m_pen(static_cast<CPen*>(GetStockObject(BLACK_PEN)))
    , m_brush(static_cast<CBrush*>(GetStockObject(WHITE_BRUSH)))
{
}

CPrinterDC::~CPrinterDC()
{
    // A document still open here is aborted, which also deletes a partial output file.
    if (m_painter.isActive())
        AbortDoc();
}

int CPrinterDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case HORZRES:
        return m_printer.width();
    case VERTRES:
        return m_printer.height();
    case LOGPIXELSX:
        return m_printer.logicalDpiX();
    case LOGPIXELSY:
        return m_printer.logicalDpiY();
    default:
        return 0;
    }
}

void CPrinterDC::HIMETRICtoLP(SIZE* size) const
{
    if (size == nullptr)
        return;
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch; 2540 at 600 dpi gives 600.
    size->cx = static_cast<LONG>(std::lround(size->cx * static_cast<double>(GetDeviceCaps(LOGPIXELSX)) / 2540.0));
    size->cy = static_cast<LONG>(std::lround(size->cy * static_cast<double>(GetDeviceCaps(LOGPIXELSY)) / 2540.0));
}

int CPrinterDC::StartDoc(const DOCINFO& info)
{
    // A second StartDoc while a document is open fails without touching the printer.
    if (m_painter.isActive())
        return SP_ERROR;
    m_printer.setDocName(FromUtf8(info.docName));
    m_output = info.output;
    // An empty output path leaves the printer's format and file name as they were.
    if (!info.output.empty()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(FromUtf8(info.output));
    }
    // Cleared so that the first StartPage uses the page the painter opens with and asks for no new
    // one.
    m_pageEnded = false;
    return m_painter.begin(&m_printer) ? 1 : SP_ERROR;
}

int CPrinterDC::StartPage()
{
    if (!m_painter.isActive())
        return SP_ERROR;
    // The document's first page comes with it; each later one is asked for.
    if (m_pageEnded && !m_printer.newPage())
        return SP_ERROR;
    m_pageEnded = false;
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_painter.isActive())
        return SP_ERROR;
    // EndPage only sets the flag, and the break happens at the next StartPage, so ending the last
    // page adds no blank page.
    m_pageEnded = true;
    return 1;
}

int CPrinterDC::EndDoc()
{
    if (!m_painter.isActive())
        return SP_ERROR;
    return m_painter.end() ? 1 : SP_ERROR;
}

int CPrinterDC::AbortDoc()
{
    if (!m_painter.isActive())
        return SP_ERROR;
    m_painter.end();
    // Only a job that writes to a file has something to delete.
    if (!m_output.empty())
        QFile::remove(FromUtf8(m_output));
    return 1;
}

CFont* CPrinterDC::SelectObject(CFont* font)
{
    CFont* old = m_font;
    // A null argument keeps the current selection but still returns it.
    if (font != nullptr)
        m_font = font;
    return old;
}

CPen* CPrinterDC::SelectObject(CPen* pen)
{
    CPen* old = m_pen;
    if (pen != nullptr)
        m_pen = pen;
    return old;
}

CBrush* CPrinterDC::SelectObject(CBrush* brush)
{
    CBrush* old = m_brush;
    if (brush != nullptr)
        m_brush = brush;
    return old;
}

int CPrinterDC::SetBkMode(int mode)
{
    return std::exchange(m_bkMode, mode);
}

COLORREF CPrinterDC::SetTextColor(COLORREF color)
{
    return std::exchange(m_textColor, color);
}

int CPrinterDC::SaveDC()
{
    m_saved.push_back({ m_font, m_pen, m_brush, m_bkMode, m_textColor });
    return static_cast<int>(m_saved.size());
}

BOOL CPrinterDC::RestoreDC(int saved)
{
    // A positive level is one that SaveDC returned (1-based); a negative one counts back from the
    // newest, so -1 with three saved gives index 2. Level 0 fails. The chosen state and all states
    // saved after it are removed.
    const int index = saved < 0 ? static_cast<int>(m_saved.size()) + saved : saved - 1;
    if (index < 0 || index >= static_cast<int>(m_saved.size()))
        return FALSE;
    const State s = m_saved[static_cast<size_t>(index)];
    m_saved.resize(static_cast<size_t>(index));
    m_font = s.font;
    m_pen = s.pen;
    m_brush = s.brush;
    m_bkMode = s.bkMode;
    m_textColor = s.textColor;
    return TRUE;
}

QPainter* CPrinterDC::ActivePainter()
{
    if (!m_painter.isActive())
        return nullptr;
    // Antialiasing and clipping are reset on every drawing call, so no setting left by an earlier
    // call carries over.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setClipping(false);
    return &m_painter;
}

CPoint CPrinterDC::MoveTo(int x, int y)
{
    return std::exchange(m_pos, CPoint(x, y));
}

BOOL CPrinterDC::LineTo(int x, int y)
{
    QPainter* p = ActivePainter();
    if (p == nullptr)
        return FALSE;
    // A PS_NULL pen draws nothing but still moves the current position; any other pen is drawn at
    // least 1 wide.
    if (m_pen->Style() != PS_NULL) {
        p->setPen(QPen(ToQColor(m_pen->Color()), std::max(1, m_pen->Width()), Qt::SolidLine, Qt::FlatCap));
        p->drawLine(m_pos.ToQPoint(), QPoint(x, y));
    }
    m_pos = CPoint(x, y);
    return TRUE;
}

BOOL CPrinterDC::Rectangle(int l, int t, int r, int b)
{
    QPainter* p = ActivePainter();
    if (p == nullptr)
        return FALSE;
    CRect rc(l, t, r, b);
    // Reversed corners are normalised; an empty rectangle draws nothing and still returns TRUE.
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return TRUE;
    if (!m_brush->IsNull())
        p->fillRect(rc.ToQRect(), m_brush->ToQColor());
    // The border is four filled bands inside the rectangle, each the pen width but no wider than
    // the rectangle, so the frame never leaves l..r, t..b. A 100 by 50 rectangle with pen 3 gets
    // 100 by 3 bands top and bottom and 3 by 50 bands at the sides.
    if (m_pen->Style() != PS_NULL) {
        const int w = std::max(1, m_pen->Width());
        p->setPen(Qt::NoPen);
        p->setBrush(ToQColor(m_pen->Color()));
        p->drawRect(rc.left, rc.top, rc.Width(), std::min(w, rc.Height()));
        p->drawRect(rc.left, rc.bottom - std::min(w, rc.Height()), rc.Width(), std::min(w, rc.Height()));
        p->drawRect(rc.left, rc.top, std::min(w, rc.Width()), rc.Height());
        p->drawRect(rc.right - std::min(w, rc.Width()), rc.top, std::min(w, rc.Width()), rc.Height());
        p->setBrush(Qt::NoBrush);
    }
    return TRUE;
}

int CPrinterDC::DrawText(const std::string& text, RECT* rect, UINT format)
{
    if (rect == nullptr)
        return 0;
    QString s = FromUtf8(text);
    if (!(format & DT_NOPREFIX))
        s = StripPrefix(s);
    const QFontMetrics fm(m_font->Font(), &m_printer);
    CRect rc(*rect);
    QStringList lines;
    // Single line drops every line break, word break wraps to the rectangle's width, and otherwise
    // the text splits at each '\n'.
    if (format & DT_SINGLELINE) {
        s.remove(u'\r');
        s.remove(u'\n');
        lines << s;
    } else if (format & DT_WORDBREAK) {
        lines = WrapWords(s, fm, rc.Width());
    } else {
        s.remove(u'\r');
        lines = s.split(u'\n');
    }
    const int lineHeight = fm.height();
    const int height = lineHeight * static_cast<int>(lines.size());
    // Only measures: the height is lines times line height, and the width becomes the widest
    // line's, except that with word break it only grows when a line is wider.
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, fm.horizontalAdvance(line));
        if (!(format & DT_WORDBREAK) || width > rc.Width())
            rc.right = rc.left + width;
        rc.bottom = rc.top + height;
        *rect = rc;
        return height;
    }
    QPainter* p = ActivePainter();
    // Without an open document the height is returned and nothing is drawn.
    if (p == nullptr)
        return height;
    int y = rc.top;
    // Vertical centring and bottom alignment apply only to a single line; more lines start at the
    // top.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = rc.top + (rc.Height() - lineHeight) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        y = rc.bottom - lineHeight;
    if (!(format & DT_NOCLIP))
        p->setClipRect(rc.ToQRect());
    p->setFont(QFont(m_font->Font(), &m_printer));
    for (const QString& line : lines) {
        const int w = fm.horizontalAdvance(line);
        int x = rc.left;
        if (format & DT_CENTER)
            x = rc.left + (rc.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = rc.right - w;
        if (m_bkMode == OPAQUE)
            p->fillRect(QRect(x, y, w, lineHeight), ToQColor(m_bkColor));
        p->setPen(ToQColor(m_textColor));
        // drawText takes the baseline, so the ascent is added to the line's top.
        p->drawText(QPoint(x, y + fm.ascent()), line);
        y += lineHeight;
    }
    // Clipping is turned off again so that later calls are not cut to this rectangle.
    p->setClipping(false);
    return height;
}

CSize CPrinterDC::GetTextExtent(const std::string& text) const
{
    const QFontMetrics fm(m_font->Font(), &m_printer);
    // The height is the font's line height, whatever the text is.
    return { fm.horizontalAdvance(FromUtf8(text)), fm.height() };
}
