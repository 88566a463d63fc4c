/*
 * Carries the control-colour exchange between a control and its parent, then turns the answer into
 * Qt palette and font settings. AskControlLook prepares the device context with system defaults
 * and sends the message to the parent. It then reads the returned brush, plus whatever text
 * colour, background colour and mode the handler left in the context. ApplyControlLook writes
 * those colours into a copy of the application palette for the widget. ApplyControlFont gives the
 * widget the window's font.
 */
#include "platform/ui/ControlColor.h"

#include <QApplication>
#include <QWidget>

#include "platform/gdi/Dc.h"

ControlLook AskControlLook(CWnd* control, CDC& dc, UINT ctlColorMessage)
{
    // Edit and list box messages start from window colours; every other kind starts from
    // button-face colours.
    const bool window = ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX;
    dc.SetTextColor(GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    dc.SetBkColor(GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    dc.SetBkMode(OPAQUE);
    if (control->GetFont() != nullptr)
        dc.SelectObject(control->GetFont());
    LRESULT answer = 0;
    // The context and the control's handle travel as wParam and lParam. The answer is read back as
    // a CBrush pointer, and 0 means the default look.
    const auto wParam = reinterpret_cast<WPARAM>(&dc);
    const auto lParam = reinterpret_cast<LPARAM>(control->GetSafeHwnd());
    if (CWnd* parent = control->GetParent())
        answer = parent->SendMessage(ctlColorMessage, wParam, lParam);
    ControlLook look;
    const auto* brush = reinterpret_cast<const CBrush*>(answer);
    if (brush == nullptr)
        return look;
    look.custom = true;
    // A null brush, or one never created, makes the background transparent.
    look.transparent = brush->IsNull() || !brush->IsCreated();
    look.background = look.transparent ? QColor(Qt::transparent) : ToQColor(brush->Color());
    // These are read after the send, so changes the handler made to dc are picked up.
    look.text = ToQColor(dc.GetTextColor());
    look.textBackground = ToQColor(dc.GetBkColor());
    look.opaqueText = dc.GetBkMode() == OPAQUE;
    return look;
}

void ApplyControlFont(QWidget* widget, const CFont* font)
{
    if (widget == nullptr)
        return;
    // A font object that is not yet created counts as no font, and the widget gets Qt's default
    // QFont.
    if (font != nullptr && font->IsCreated())
        widget->setFont(font->Font());
    else
        widget->setFont(QFont());
}

void ApplyControlLook(QWidget* widget, const ControlLook& look, QPalette::ColorRole background)
{
    if (widget == nullptr)
        return;
    QPalette palette = QApplication::palette(widget);
    if (look.custom) {
        for (const auto group : { QPalette::Active, QPalette::Inactive }) {
            palette.setColor(group, QPalette::WindowText, look.text);
            palette.setColor(group, QPalette::Text, look.text);
            palette.setColor(group, QPalette::ButtonText, look.text);
        }
        // Disabled, the owner's text a quarter of the way to grey: dimmed, still legible on the owner's ground.
        const auto dim = [](int v) { return (v * 3 + 128) / 4; };
        // Black text (0 in a channel) becomes 32, and white (255) becomes (765 + 128) / 4 = 223.
        const QColor dimmed(dim(look.text.red()), dim(look.text.green()), dim(look.text.blue()));
        for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            palette.setColor(QPalette::Disabled, role, dimmed);
        for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            palette.setColor(group, background, look.background);
    }
    // Skips setPalette when nothing would change. The WA_SetPalette test also catches two cases: a
    // widget still holding an explicit palette after the look went back to default, and a custom
    // look whose palette equals the widget's current one.
    if (palette != widget->palette() || widget->testAttribute(Qt::WA_SetPalette) != look.custom) {
        widget->setAutoFillBackground(false);
        if (look.custom)
            widget->setPalette(palette);
        else
            widget->setPalette(QPalette());
    }
}
