/*
 * Keeps the double-byte CP936 characters of an edit's text at even byte offsets in two places:
 * OnChar types a space before a double-byte character when the line length is odd, and OnKillFocus
 * rewrites the whole text through PadDoubleByteText. An event filter, installed once per widget in
 * PreSubclassWindow, turns input-method commits into WM_CHAR messages so that they reach OnChar
 * like keystrokes. After sending messages or running the base handler, both handlers check that
 * the window handle still maps to this object before they touch it again.
 */
#include "controls/ChEnEdit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QObject>
#include <QString>
#include <QWidget>

#include "platform/core/Text.h"

namespace
{
// The UTF-8 form of one code point.
std::string Utf8Of(char32_t ch)
{
    return QString::fromUcs4(&ch, 1).toStdString();
}
// Hands the text an input method commits to the window as WM_CHAR messages,
// so that the edit's character rules apply to it; the composition goes on.
class CommitToChars : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The original event is swallowed and replaced by one that carries only the preedit text
        // and its attributes, so the composition display goes on without the committed text. Each
        // committed code point is then sent as one WM_CHAR, and the loop stops once a send returns
        // 0 and the window is gone.
        if (event->type() != QEvent::InputMethod)
            return false;
        auto* e = static_cast<QInputMethodEvent*>(event);
        if (e->commitString().isEmpty())
            return false;
        const HWND hwnd = [&] {
            const CWnd* w = CWnd::FromWidget(static_cast<QWidget*>(watched));
            return w != nullptr ? w->GetSafeHwnd() : nullptr;
        }();
        if (hwnd == nullptr)
            return false;
        const QList<uint> chars = e->commitString().toUcs4();
        QInputMethodEvent rest(e->preeditString(), e->attributes());
        QCoreApplication::sendEvent(watched, &rest);
        for (const uint ch : chars)
            if (::SendMessage(hwnd, WM_CHAR, ch, 1) == 0 && !::IsWindow(hwnd))
                break;
        return true;
    }
};

// Widget property marking the filter as installed, so subclassing the same widget again adds no
// second filter.
constexpr const char* kFilterProperty = "sabreli.chenedit.commit";
} // namespace

bool IsDoubleByteChar(char32_t ch)
{
    // ASCII and values beyond the Unicode range count as single-byte without any conversion. Other
    // values are converted to CP936, and only a two-byte result whose lead byte lies in 0x81..0xFE
    // counts as double-byte.
    if (ch < 0x80 || ch > 0x10FFFF)
        return false;
    const std::string bytes = text::Utf8ToCp936(Utf8Of(ch));
    return bytes.size() == 2 && static_cast<unsigned char>(bytes[0]) >= 0x81
        && static_cast<unsigned char>(bytes[0]) <= 0xFE;
}

std::string PadDoubleByteText(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size() + 8);
    // For "a中", 'a' flips odd to true, so a space goes before 中, giving "a 中"; "ab中" flips twice
    // back to false and stays as it is. A double-byte character always leaves the parity even.
    bool odd = false; // parity of the CP936 bytes so far
    for (const char32_t ch : QString::fromStdString(utf8).toUcs4()) {
        if (IsDoubleByteChar(ch)) {
            if (odd)
                out += ' ';
            odd = false;
        } else {
            odd = !odd;
        }
        out += Utf8Of(ch);
    }
    return out;
}

void CChEnEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    QWidget* w = GetWidget();
    if (w == nullptr || w->property(kFilterProperty).toBool())
        return;
    w->installEventFilter(new CommitToChars(w));
    w->setProperty(kFilterProperty, true);
}

void CChEnEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (IsDoubleByteChar(static_cast<char32_t>(ch))) {
        if (!m_bChineseAllowed)
            return;
        // The space passes through this same handler, which hands it straight to CEdit because it
        // is single-byte, and it is inserted before the character. If handling it destroyed or
        // replaced the window, the function returns without touching this object.
        if (LineLength(-1) % 2 != 0) {
            const HWND self = GetSafeHwnd();
            SendMessage(WM_CHAR, VK_SPACE, 0x390001);
            if (CWnd::FromHandle(self) != this)
                return;
        }
    }
    CEdit::OnChar(ch, repeat, flags);
}

void CChEnEdit::OnKillFocus(CWnd* newWnd)
{
    const HWND self = GetSafeHwnd();
    CEdit::OnKillFocus(newWnd);
    // Padding runs after the base handler and only while double-byte input is allowed;
    // SetWindowText is called only when padding changed the text.
    if (CWnd::FromHandle(self) != this || !m_bChineseAllowed)
        return;
    const std::string text = GetWindowText();
    const std::string padded = PadDoubleByteText(text);
    if (padded != text)
        SetWindowText(padded);
}
