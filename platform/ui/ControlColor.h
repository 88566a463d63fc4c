#pragma once
// How a control learns its colours: before it paints, it sends the
// control-colour message of its kind (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT...)
// to its parent with its paint device context prepared with the default
// colours; the control itself sees it first by reflection (CWnd::CtlColor).
// The answer is a brush: null keeps the control's default look; otherwise the
// background is the brush's colour (none at all for a null brush, so the
// parent shows through) and the text takes the context's text colour. The
// controls that draw their own text (static, list box) put the context's
// background colour behind the text in OPAQUE mode; those that Qt paints
// (edit, check box, radio button, group box) show the brush there.

#include <QColor>
#include <QPalette>

#include "platform/ui/Wnd.h"

class QWidget;

struct ControlLook {
    bool custom = false; // the answer was a brush
    bool transparent = false; // a null brush: no background
    QColor background; // the brush's colour
    QColor text; // the context's text colour
    QColor textBackground; // the context's background colour, used in OPAQUE mode
    bool opaqueText = false;
};

// Prepares dc with the defaults of the message's kind, sends the message to
// the parent and reads the answer (a window without parent keeps its default look). User-interface thread; control must
// exist.
ControlLook AskControlLook(CWnd* control, CDC& dc, UINT ctlColorMessage);

// Makes a Qt-painted control paint in the look: text roles in the text colour,
// the background role in the brush colour or transparent; a default look
// restores the widget's default palette. Sets the palette only when it changes.
void ApplyControlLook(QWidget* widget, const ControlLook& look, QPalette::ColorRole background);

// Makes a Qt-painted control use the window's font (WM_SETFONT); null restores Qt's default.
void ApplyControlFont(QWidget* widget, const CFont* font);
