/*
 * Backs the edit control with a QLineEdit, or a QPlainTextEdit when ES_MULTILINE is set; the
 * choice is made once in CreateHost. WindowProc translates EM_ and clipboard messages into member
 * calls, and each member checks which of the two widgets exists. ApplyStyle pushes the style bits,
 * the byte limit and the CP936 flag onto the widget and its validator; it runs on WM_CREATE and
 * WM_STYLECHANGED and after SetLimitText or SetCp936Only. Text changes in the widget raise
 * EN_UPDATE and EN_CHANGE. Text set by the program reaches the widget in OnTextChanged, where
 * m_programText keeps EN_MAXTEXT quiet.
 */
#include "platform/ui/Edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QValidator>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/core/Text.h"
#include "platform/ui/ControlColor.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/WindowDC.h"

namespace
{
// Refuses texts longer than the limit in CP936 bytes, and non-digits for ES_NUMBER.
class EditValidator : public QValidator
{
public:
    EditValidator(QObject* parent, std::function<void()> onMaxText)
        : QValidator(parent)
        , m_onMaxText(std::move(onMaxText))
    {
    }
    UINT limit = CEdit::kDefaultLimit;
    bool digitsOnly = false;
    bool cp936Only = false;
    State validate(QString& input, int&) const override
    {
        // With ES_NUMBER only digit characters pass, so a typed or pasted "-5" or "1.0" is refused
        // whole.
        if (digitsOnly)
            for (const QChar c : input)
                if (!c.isDigit())
                    return Invalid;
        const std::string utf8 = input.toStdString();
        // The strict conversion fails on characters CP936 cannot encode. Without cp936Only, such
        // text is still measured through the lenient conversion.
        const std::optional<std::string> strict = text::Utf8ToCp936Strict(utf8);
        if (cp936Only && !strict)
            return Invalid;
        // The limit counts CP936 bytes, not characters. With a limit of 4, two Chinese characters
        // of 2 bytes each fit, but a third is refused.
        if ((strict ? strict->size() : text::Utf8ToCp936(utf8).size()) > limit) {
            if (m_onMaxText)
                m_onMaxText();
            return Invalid;
        }
        return Acceptable;
    }

private:
    std::function<void()> m_onMaxText;
};

// A style that draws no text cursor (HideCaret).
class NoCaretStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // A cursor width of 0 hides the text cursor while every other metric comes from the base
        // style.
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
// Window text to the box's text: "\r\n" (and a lone "\r" or "\n") is one line break.
QString ToPlainText(const std::string& text)
{
    QString out = QString::fromStdString(text);
    // Order matters: "\r\n" is replaced first so it does not become two breaks when lone "\r" is
    // replaced. For example, "a\r\nb\rc" becomes "a\nb\nc".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

std::string FromPlainText(QString text)
{
    // Line breaks go back as "\r\n", so window text read from the box always uses that pair.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}
} // namespace

// The multi-line edit's widget. It paints itself on its viewport (a scroll
// area's), so the colours are asked before each paint instead of in WM_PAINT.
class PlainTextHost : public HostWidget<QPlainTextEdit>
{
public:
    PlainTextHost(CEdit* owner, QWidget* parent)
        : HostWidget<QPlainTextEdit>(owner, true, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // Colours are asked only while the owner is a CEdit that still has a window.
        if (auto* edit = dynamic_cast<CEdit*>(Owner()); edit != nullptr && edit->GetSafeHwnd() != nullptr) {
            CClientDC dc(edit);
            edit->ApplyLook(dc);
        }
        QPlainTextEdit::paintEvent(e);
    }
};

QWidget* CEdit::CreateHost(QWidget* parent, bool)
{
    if (GetStyle() & ES_MULTILINE) {
        // The multi-line box gets no validator, so the byte limit, ES_NUMBER and the CP936 rule
        // apply only to single-line edits.
        auto* box = new PlainTextHost(this, parent);
        box->setPlainText(ToPlainText(CWnd::GetWindowText()));
        return box;
    }
    auto* w = new HostWidget<QLineEdit>(this, true, QString::fromStdString(CWnd::GetWindowText()), parent);
    // EN_MAXTEXT is sent only while m_programText is clear and the edit still has a window.
    auto* validator = new EditValidator(w, [this] {
        if (GetSafeHwnd() != nullptr && !m_programText)
            NotifyParent(EN_MAXTEXT);
    });
    w->setValidator(validator);
    return w;
}

QLineEdit* CEdit::LineEdit() const
{
    return qobject_cast<QLineEdit*>(GetWidget());
}

QPlainTextEdit* CEdit::TextBox() const
{
    return qobject_cast<QPlainTextEdit*>(GetWidget());
}

void CEdit::ApplyStyle()
{
    const DWORD style = GetStyle();
    if (QPlainTextEdit* box = TextBox()) {
        box->setReadOnly((style & ES_READONLY) != 0);
        box->setFrameShape(
            (style & WS_BORDER) || (GetExStyle() & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel : QFrame::NoFrame);
        box->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // WS_HSCROLL or ES_AUTOHSCROLL turns wrapping off; without either, lines wrap at the
        // widget width.
        box->setLineWrapMode(
            (style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        return;
    }
    QLineEdit* e = LineEdit();
    if (e == nullptr)
        return;
    e->setReadOnly((style & ES_READONLY) != 0);
    e->setFrame((style & WS_BORDER) || (GetExStyle() & WS_EX_CLIENTEDGE));
    const DWORD align = style & (ES_CENTER | ES_RIGHT);
    // Left alignment is the fallback for any combination other than exactly ES_CENTER or exactly
    // ES_RIGHT.
    e->setAlignment((align == ES_CENTER         ? Qt::AlignHCenter
                            : align == ES_RIGHT ? Qt::AlignRight
                                                : Qt::AlignLeft)
        | Qt::AlignVCenter);
    // Only line edits made by CreateHost carry an EditValidator; without one, the limit settings
    // are skipped.
    if (auto* v = const_cast<EditValidator*>(dynamic_cast<const EditValidator*>(e->validator()))) {
        v->limit = m_limit;
        v->digitsOnly = (style & ES_NUMBER) != 0;
        v->cp936Only = m_cp936Only;
    }
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        ApplyStyle();
        const HWND self = GetSafeHwnd();
        // The window's object at the time, which is a bound member after SubclassWindow.
        auto changed = [self] {
            auto* edit = dynamic_cast<CEdit*>(CWnd::FromHandle(self));
            if (edit == nullptr)
                return;
            edit->NotifyParent(EN_UPDATE);
            // EN_UPDATE's handler may destroy the window or rebind it to another object, so
            // EN_CHANGE is sent only if the same object still owns the handle.
            if (CWnd::FromHandle(self) == edit)
                edit->NotifyParent(EN_CHANGE);
        };
        if (QLineEdit* e = LineEdit())
            QObject::connect(e, &QLineEdit::textChanged, e, changed);
        else if (QPlainTextEdit* box = TextBox())
            QObject::connect(box, &QPlainTextEdit::textChanged, box, changed);
        break;
    }
    case WM_SETFONT: {
        // The base stores the font first, so GetFont returns the new font when it is applied to
        // the widget.
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        ApplyControlFont(GetWidget(), GetFont());
        return r;
    }
    case WM_STYLECHANGED:
        ApplyStyle();
        break;
    case EM_SETSEL:
        SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case EM_GETSEL: {
        int start = 0;
        int end = 0;
        GetSel(start, end);
        // wParam and lParam may each point at a DWORD that receives the start and the end; the
        // return value packs both into the two halves of one LPARAM.
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELPARAM(start, end);
    }
    case EM_LINELENGTH:
        return LineLength(static_cast<int>(wParam));
    case EM_GETLINECOUNT:
        return GetLineCount();
    case EM_GETFIRSTVISIBLELINE:
        return GetFirstVisibleLine();
    case EM_LINESCROLL:
        // EM_LINESCROLL carries the line count in lParam and the character count in wParam, hence
        // the swapped order.
        LineScroll(static_cast<int>(lParam), static_cast<int>(wParam));
        return TRUE;
    case EM_REPLACESEL:
        // A null text pointer is taken as an empty string.
        ReplaceSel(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "", static_cast<BOOL>(wParam));
        return 0;
    case EM_LIMITTEXT:
        SetLimitText(static_cast<UINT>(wParam));
        return 0;
    case EM_SETREADONLY:
        return SetReadOnly(static_cast<BOOL>(wParam));
    case EM_GETMODIFY:
        return GetModify();
    case EM_SETMODIFY:
        SetModify(static_cast<BOOL>(wParam));
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        Cut();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A program-sent WM_CHAR for the box: Backspace deletes, Enter inserts a line break, and code
    // points from 0x20 up to the Unicode maximum 0x10FFFF are inserted. Other control characters
    // are dropped, and nothing happens when the box is read-only.
    if (QPlainTextEdit* box = TextBox(); box != nullptr && message == WM_CHAR) {
        if (box->isReadOnly())
            return 0;
        if (wParam == VK_BACK)
            box->textCursor().deletePreviousChar();
        else if (wParam == VK_RETURN)
            box->insertPlainText(QStringLiteral("\n"));
        else if (wParam >= 0x20 && wParam <= 0x10FFFF) {
            const char32_t ch = static_cast<char32_t>(wParam);
            box->insertPlainText(QString::fromUcs4(&ch, 1));
        }
        return 0;
    }
    QLineEdit* e = LineEdit();
    if (message == WM_CHAR && e != nullptr) {
        // A character the program sends (typed ones are Qt's own handling).
        if (e->isReadOnly())
            return 0;
        if (wParam == VK_BACK)
            e->backspace();
        else if (wParam >= 0x20 && wParam <= 0x10FFFF) {
            const char32_t ch = static_cast<char32_t>(wParam);
            e->insert(QString::fromUcs4(&ch, 1));
        }
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CEdit::ApplyLook(CDC& dc)
{
    // A read-only or disabled edit asks its parent for WM_CTLCOLORSTATIC colours; otherwise it
    // asks for WM_CTLCOLOREDIT colours.
    const bool asStatic = (GetStyle() & ES_READONLY) || !IsWindowEnabled();
    const ControlLook look = AskControlLook(this, dc, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    ApplyControlLook(GetWidget(), look, QPalette::Base);
}

void CEdit::OnPaint()
{
    {
        // The paint DC is scoped so it ends before Default runs the widget's own painting.
        CPaintDC dc(this);
        ApplyLook(dc);
    }
    Default();
}

void CEdit::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    NotifyParent(EN_SETFOCUS);
}

void CEdit::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    NotifyParent(EN_KILLFOCUS);
}

void CEdit::OnTextChanged()
{
    if (QPlainTextEdit* box = TextBox()) {
        const QString text = ToPlainText(CWnd::GetWindowText());
        // setPlainText runs only when the text really differs, which avoids needless scrolling;
        // either way the box counts as unmodified afterwards.
        if (box->toPlainText() != text)
            box->setPlainText(text); // scrolls to the top
        box->document()->setModified(false);
        return;
    }
    if (QLineEdit* e = LineEdit()) {
        const QString text = QString::fromStdString(CWnd::GetWindowText());
        if (e->text() != text) {
            // The limit binds the user, not the program: a longer text is set whole.
            m_programText = true;
            // m_programText is set only for the span of setText, so any validator call it triggers
            // raises no EN_MAXTEXT.
            e->setText(text); // clears the modification flag
            m_programText = false;
        } else
            e->setModified(false);
    }
}

std::string CEdit::GetWindowText() const
{
    // The widget holds the user's typing, so it is read instead of the stored window text, which
    // is used only when there is no widget.
    if (const QPlainTextEdit* box = TextBox())
        return FromPlainText(box->toPlainText());
    const QLineEdit* e = LineEdit();
    return e != nullptr ? e->text().toStdString() : CWnd::GetWindowText();
}

void CEdit::SetCp936Only(BOOL on)
{
    m_cp936Only = on != FALSE;
    ApplyStyle();
}

void CEdit::SetLimitText(UINT maxBytes)
{
    // 0 selects the largest limit; any other value is a count of CP936 bytes.
    m_limit = maxBytes == 0 ? 0x7FFFFFFE : maxBytes;
    ApplyStyle();
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    if (QPlainTextEdit* box = TextBox()) {
        QTextCursor cursor = box->textCursor();
        const int length = static_cast<int>(box->toPlainText().size());
        if (start < 0) {
            cursor.clearSelection();
        } else {
            // A negative or too large end means the end of the text, and start is clamped too. For
            // example, SetSel(2, -1) on "hello" selects "llo".
            if (end < 0 || end > length)
                end = length;
            start = std::min(start, length);
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
        box->setTextCursor(cursor);
        if (!noScroll)
            box->ensureCursorVisible();
        return;
    }
    QLineEdit* e = LineEdit();
    if (e == nullptr)
        return;
    const int length = static_cast<int>(e->text().size());
    // A negative start removes the selection without moving the caret.
    if (start < 0) {
        e->deselect();
        return;
    }
    if (end < 0 || end > length)
        end = length;
    start = std::min(start, length);
    // A full range uses selectAll, and start equal to end only moves the caret. A reversed pair
    // such as (4,1) selects the same three characters as (1,4).
    if (start == 0 && end == length && length > 0)
        e->selectAll();
    else if (start == end)
        e->setCursorPosition(start);
    else
        e->setSelection(std::min(start, end), std::abs(end - start));
}

void CEdit::GetSel(int& start, int& end) const
{
    if (const QPlainTextEdit* box = TextBox()) {
        const QTextCursor cursor = box->textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
        return;
    }
    const QLineEdit* e = LineEdit();
    if (e == nullptr) {
        start = end = 0;
        return;
    }
    if (e->hasSelectedText()) {
        start = e->selectionStart();
        end = e->selectionEnd();
    } else {
        // With no selection, both ends report the caret position.
        start = end = e->cursorPosition();
    }
}

void CEdit::ReplaceSel(const std::string& text, BOOL)
{
    if (QPlainTextEdit* box = TextBox())
        box->insertPlainText(ToPlainText(text));
    else if (QLineEdit* e = LineEdit())
        e->insert(QString::fromStdString(text));
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    // Flips ES_READONLY in the style; FALSE is returned only when there is no window.
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    Invalidate(TRUE);
    return TRUE;
}

BOOL CEdit::GetModify() const
{
    if (const QPlainTextEdit* box = TextBox())
        return box->document()->isModified();
    const QLineEdit* e = LineEdit();
    return e != nullptr && e->isModified();
}

void CEdit::SetModify(BOOL modified)
{
    if (QPlainTextEdit* box = TextBox())
        box->document()->setModified(modified != FALSE);
    else if (QLineEdit* e = LineEdit())
        e->setModified(modified != FALSE);
}

int CEdit::LineLength(int index) const
{
    if (const QPlainTextEdit* box = TextBox()) {
        const QTextDocument* doc = box->document();
        // A negative index means the caret's block. Otherwise index is looked up as a character
        // position, and the result is that block's length in CP936 bytes.
        const int position = index < 0 ? box->textCursor().position() : index;
        const QTextBlock block = doc->findBlock(position);
        if (!block.isValid())
            return 0;
        return static_cast<int>(text::Utf8ToCp936(block.text().toStdString()).size());
    }
    // A single-line edit returns its whole text's CP936 byte count for any index.
    return static_cast<int>(text::Utf8ToCp936(GetWindowText()).size());
}

int CEdit::GetLineCount() const
{
    const QPlainTextEdit* box = TextBox();
    // Never less than 1, so an empty edit still reports one line.
    return box != nullptr ? std::max(1, box->document()->blockCount()) : 1;
}

int CEdit::GetFirstVisibleLine() const
{
    // A plain-text box scrolls by lines: the bar's value is the top line.
    const QPlainTextEdit* box = TextBox();
    return box != nullptr ? box->verticalScrollBar()->value() : 0;
}

void CEdit::LineScroll(int lines, int chars)
{
    QPlainTextEdit* box = TextBox();
    if (box == nullptr)
        return;
    QScrollBar* down = box->verticalScrollBar();
    down->setValue(down->value() + lines); // clamped to the text
    QScrollBar* across = box->horizontalScrollBar();
    // Characters become pixels through the font's average character width; for example, 3
    // characters at 7 pixels scroll 21 pixels.
    across->setValue(across->value() + chars * box->fontMetrics().averageCharWidth());
}

void CEdit::Copy()
{
    if (QPlainTextEdit* box = TextBox())
        box->copy();
    else if (QLineEdit* e = LineEdit())
        e->copy();
}

void CEdit::Cut()
{
    // Cut, Paste and Clear do nothing on a read-only widget, while Copy works either way.
    if (QPlainTextEdit* box = TextBox(); box != nullptr && !box->isReadOnly())
        box->cut();
    else if (QLineEdit* e = LineEdit(); e != nullptr && !e->isReadOnly())
        e->cut();
}

void CEdit::Paste()
{
    if (QPlainTextEdit* box = TextBox(); box != nullptr && !box->isReadOnly())
        box->paste();
    else if (QLineEdit* e = LineEdit(); e != nullptr && !e->isReadOnly())
        e->paste();
}

void CEdit::Clear()
{
    if (QPlainTextEdit* box = TextBox(); box != nullptr && !box->isReadOnly())
        box->textCursor().removeSelectedText();
    else if (QLineEdit* e = LineEdit(); e != nullptr && !e->isReadOnly())
        e->del();
}

void CEdit::HideCaret()
{
    QLineEdit* e = LineEdit();
    // m_caretHidden makes repeated HideCaret calls install only one style.
    if (e == nullptr || m_caretHidden)
        return;
    m_caretHidden = true;
    auto* style = new NoCaretStyle;
    // Parenting the style to the line edit ties its lifetime to the widget.
    style->setParent(e);
    e->setStyle(style);
}

void CEdit::ShowCaret()
{
    QLineEdit* e = LineEdit();
    if (e == nullptr || !m_caretHidden)
        return;
    m_caretHidden = false;
    QStyle* own = e->style();
    // setStyle(nullptr) returns the widget to the application style; the old style is deleted
    // later only when this edit is its parent.
    e->setStyle(nullptr);
    if (own != nullptr && own->parent() == e)
        own->deleteLater();
}
