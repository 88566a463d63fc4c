#include "platform/ui/Edit.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QValidator>
#include <algorithm>
#include <cstdlib>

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
    State validate(QString& input, int&) const override
    {
        if (digitsOnly)
            for (const QChar c : input)
                if (!c.isDigit())
                    return Invalid;
        if (text::Utf8ToCp936(input.toStdString()).size() > limit) {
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
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
} // namespace

QWidget* CEdit::CreateHost(QWidget* parent, bool)
{
    auto* w = new HostWidget<QLineEdit>(this, true, QString::fromStdString(CWnd::GetWindowText()), parent);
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

void CEdit::ApplyStyle()
{
    QLineEdit* e = LineEdit();
    if (e == nullptr)
        return;
    const DWORD style = GetStyle();
    e->setReadOnly((style & ES_READONLY) != 0);
    e->setFrame((style & WS_BORDER) || (GetExStyle() & WS_EX_CLIENTEDGE));
    const DWORD align = style & (ES_CENTER | ES_RIGHT);
    e->setAlignment((align == ES_CENTER         ? Qt::AlignHCenter
                            : align == ES_RIGHT ? Qt::AlignRight
                                                : Qt::AlignLeft)
        | Qt::AlignVCenter);
    if (auto* v = const_cast<EditValidator*>(dynamic_cast<const EditValidator*>(e->validator()))) {
        v->limit = m_limit;
        v->digitsOnly = (style & ES_NUMBER) != 0;
    }
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        ApplyStyle();
        if (QLineEdit* e = LineEdit()) {
            const HWND self = GetSafeHwnd();
            // The window's object now, which is a bound member after SubclassWindow.
            QObject::connect(e, &QLineEdit::textChanged, e, [self] {
                auto* edit = dynamic_cast<CEdit*>(CWnd::FromHandle(self));
                if (edit == nullptr)
                    return;
                edit->NotifyParent(EN_UPDATE);
                if (CWnd::FromHandle(self) == edit)
                    edit->NotifyParent(EN_CHANGE);
            });
        }
        break;
    case WM_SETFONT: {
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
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELPARAM(start, end);
    }
    case EM_LINELENGTH:
        return LineLength(static_cast<int>(wParam));
    case EM_REPLACESEL:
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

void CEdit::OnPaint()
{
    {
        CPaintDC dc(this);
        const bool asStatic = (GetStyle() & ES_READONLY) || !IsWindowEnabled();
        const ControlLook look = AskControlLook(this, dc, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        ApplyControlLook(GetWidget(), look, QPalette::Base);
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
    if (QLineEdit* e = LineEdit()) {
        const QString text = QString::fromStdString(CWnd::GetWindowText());
        if (e->text() != text) {
            // The limit binds the user, not the program: a longer text is set whole.
            m_programText = true;
            e->setText(text); // clears the modification flag
            m_programText = false;
        } else
            e->setModified(false);
    }
}

std::string CEdit::GetWindowText() const
{
    const QLineEdit* e = LineEdit();
    return e != nullptr ? e->text().toStdString() : CWnd::GetWindowText();
}

void CEdit::SetLimitText(UINT maxBytes)
{
    m_limit = maxBytes == 0 ? 0x7FFFFFFE : maxBytes;
    ApplyStyle();
}

void CEdit::SetSel(int start, int end, BOOL)
{
    QLineEdit* e = LineEdit();
    if (e == nullptr)
        return;
    const int length = static_cast<int>(e->text().size());
    if (start < 0) {
        e->deselect();
        return;
    }
    if (end < 0 || end > length)
        end = length;
    start = std::min(start, length);
    if (start == 0 && end == length && length > 0)
        e->selectAll();
    else if (start == end)
        e->setCursorPosition(start);
    else
        e->setSelection(std::min(start, end), std::abs(end - start));
}

void CEdit::GetSel(int& start, int& end) const
{
    const QLineEdit* e = LineEdit();
    if (e == nullptr) {
        start = end = 0;
        return;
    }
    if (e->hasSelectedText()) {
        start = e->selectionStart();
        end = e->selectionEnd();
    } else {
        start = end = e->cursorPosition();
    }
}

void CEdit::ReplaceSel(const std::string& text, BOOL)
{
    if (QLineEdit* e = LineEdit())
        e->insert(QString::fromStdString(text));
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    Invalidate(TRUE);
    return TRUE;
}

BOOL CEdit::GetModify() const
{
    const QLineEdit* e = LineEdit();
    return e != nullptr && e->isModified();
}

void CEdit::SetModify(BOOL modified)
{
    if (QLineEdit* e = LineEdit())
        e->setModified(modified != FALSE);
}

int CEdit::LineLength(int) const
{
    return static_cast<int>(text::Utf8ToCp936(GetWindowText()).size());
}

void CEdit::Copy()
{
    if (QLineEdit* e = LineEdit())
        e->copy();
}

void CEdit::Cut()
{
    if (QLineEdit* e = LineEdit(); e != nullptr && !e->isReadOnly())
        e->cut();
}

void CEdit::Paste()
{
    if (QLineEdit* e = LineEdit(); e != nullptr && !e->isReadOnly())
        e->paste();
}

void CEdit::Clear()
{
    if (QLineEdit* e = LineEdit(); e != nullptr && !e->isReadOnly())
        e->del();
}

void CEdit::HideCaret()
{
    QLineEdit* e = LineEdit();
    if (e == nullptr || m_caretHidden)
        return;
    m_caretHidden = true;
    auto* style = new NoCaretStyle;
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
    e->setStyle(nullptr);
    if (own != nullptr && own->parent() == e)
        own->deleteLater();
}
