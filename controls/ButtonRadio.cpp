/*
 * Answers the reflected colour request so that only text, in m_crText, is painted over the parent.
 */
#include "controls/ButtonRadio.h"

#include "platform/gdi/Dc.h"

HBRUSH CButtonRadio::CtlColor(CDC* dc, UINT)
{
    if (dc != nullptr) {
        dc->SetTextColor(m_crText);
        dc->SetBkMode(TRANSPARENT);
    }
    return static_cast<CBrush*>(GetStockObject(NULL_BRUSH));
}
