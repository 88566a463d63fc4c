/*
 * Builds the templates of two modal popup windows, the about box and the help window, as
 * DialogTemplate values whose controls are placed in dialog units.
 */
#include "res/AboutTemplates.h"

#include "platform/ui/Styles.h"

namespace res
{
namespace
{
// Every control here uses the visible bit; pushbuttons add a tab stop.
constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kPush = kShown | WS_TABSTOP | BS_PUSHBUTTON;
} // namespace

DialogTemplate AboutSoftTemplate()
{
    DialogTemplate t;
    t.id = IDD_ABOUT_SOFT;
    t.cx = 237;
    t.cy = 106;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "About";
    t.fontFace = "System";
    t.fontPoints = 10;
    // The two version fields start with empty text, placed to the right of their labels.
    t.items = {
        { IDC_ABOUT_SOFT_LABEL, "STATIC", 96, 35, 58, 9, "Software Version:", kShown },
        { IDC_ABOUT_DEVICE_LABEL, "STATIC", 96, 47, 53, 9, "Device Version:", kShown },
        { IDC_ABOUT_SOFT_VERSION, "STATIC", 152, 35, 78, 9, "", kShown },
        { IDC_ABOUT_DEVICE_VERSION, "STATIC", 151, 47, 79, 9, "", kShown },
    };
    return t;
}

DialogTemplate VersionTemplate()
{
    DialogTemplate t;
    t.id = IDD_VERSION;
    t.cx = 203;
    t.cy = 72;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "Help";
    t.fontFace = "Arial";
    t.fontPoints = 10;
    // Controls whose style lacks WS_VISIBLE are created hidden: the two with numbered ids, and the
    // link text, whose only style is SS_NOTIFY (a static that reports clicks).
    t.items = {
        { IDC_VERSION_SERIAL, "EDIT", 77, 40, 123, 11, "", kShown | WS_BORDER | ES_READONLY | ES_CENTER },
        { IDC_VERSION_LANGUAGE, "BUTTON", 6, 58, 50, 13, "English", kPush },
        { IDC_VERSION_PICTURE, "STATIC", 0, 6, 107, 34, "", kShown | SS_BITMAP },
        { IDC_VERSION_LINK, "STATIC", 4, 42, 91, 8, "www.sabreli.example", SS_NOTIFY },
        { IDC_VERSION_MODEL, "STATIC", 111, 20, 89, 8, "ORVANTA-PRO(F)     2022", kShown },
        { IDC_VERSION_QUIT, "BUTTON", 144, 58, 50, 13, "Quit", kPush },
        { IDC_VERSION_1875, "STATIC", 10, 3, 30, 8, "", 0 },
        { IDC_VERSION_IDENTITY, "STATIC", 111, 5, 89, 8, "", kShown },
        { IDC_VERSION_1876, "STATIC", 29, 3, 36, 8, "", 0 },
        { IDC_VERSION_UPGRADE, "BUTTON", 67, 58, 66, 13, "Firmware Update", kPush },
    };
    return t;
}

} // namespace res
