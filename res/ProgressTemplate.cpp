/*
 * Builds template 104 for the progress window: a captionless modal-frame popup holding a bordered
 * progress bar with a static edge, and a label created disabled and without WS_VISIBLE.
 */
#include "res/ProgressTemplate.h"

#include "platform/ui/Styles.h"

namespace res
{

DialogTemplate ProgressWindowTemplate()
{
    DialogTemplate t;
    t.id = IDD_PROGRESS_WINDOW;
    t.cx = 224;
    t.cy = 40;
    t.style = WS_POPUP;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.fontFace = "Arial";
    t.fontPoints = 10;
    t.items = {
        { IDC_PROGRESS_BAR, "msctls_progress32", 23, 12, 137, 12, "", WS_VISIBLE | WS_BORDER, WS_EX_STATICEDGE },
        { IDC_PROGRESS_LABEL, "STATIC", 148, 32, 29, 9, "", WS_DISABLED, 0 },
    };
    return t;
}

} // namespace res
