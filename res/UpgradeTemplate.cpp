/*
 * Builds the firmware-update window's template 270 as data: its size, modal popup styles, caption
 * and Arial 10 font, then one item for each control id the header declares.
 */
#include "res/UpgradeTemplate.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Styles.h"

namespace res::upgrade
{

DialogTemplate UpgradeTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.cx = kWidthUnits;
    t.cy = kHeightUnits;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "Device Firmware Update";
    t.fontFace = "Arial";
    t.fontPoints = 10;
    constexpr DWORD kShown = WS_VISIBLE;
    // These buttons get no BS_OWNERDRAW: they stay plain push buttons that the skinned button
    // paints itself, and they keep a tab stop.
    constexpr DWORD kSkinned = BS_PUSHBUTTON | WS_TABSTOP; // the skinned button draws itself
    // Items without WS_VISIBLE start hidden. WS_GROUP on the USB radio starts a group that the
    // port list's WS_GROUP closes, so the three auto radio buttons uncheck one another. The combo
    // box's 159-unit height includes its drop-down list.
    t.items = {
        { kPathEdit, "EDIT", 22, 24, 174, 12, "", kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL },
        { kBrowseButton, "BUTTON", 218, 23, 38, 14, "", kShown | kSkinned },
        { kStartButton, "BUTTON", 218, 48, 35, 12, "", kShown | kSkinned },
        { kProgressBar, "msctls_progress32", 21, 48, 180, 10, "", kShown | WS_BORDER | PBS_SMOOTH },
        { kFactoryResetButton, "BUTTON", 218, 91, 35, 12, "", kShown | kSkinned },
        { kCancelButton, "BUTTON", 251, 102, 22, 9, "", kSkinned | WS_DISABLED },
        { kCloseButton, "BUTTON", 251, 103, 24, 10, "", kSkinned | WS_DISABLED },
        { kStatusText, "STATIC", 194, 72, 79, 8, "", SS_CENTER | WS_DISABLED },
        { kRadioUsb, "BUTTON", 26, 137, 40, 10, "USB", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP },
        { kRadioWifi, "BUTTON", 71, 137, 40, 10, "WIFI", BS_AUTORADIOBUTTON },
        { kRadioCom, "BUTTON", 116, 137, 40, 10, "COM", BS_AUTORADIOBUTTON },
        { kPortList, "COMBOBOX", 157, 135, 44, 159, "", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_GROUP },
        { kFileGroup, "BUTTON", 16, 11, 187, 29, "", BS_GROUPBOX | WS_DISABLED },
        { kInterfaceGroup, "BUTTON", 18, 123, 187, 29, "", BS_GROUPBOX },
        { kFileLabel, "STATIC", 9, 112, 40, 8, "", 0 },
        { kInterfaceLabel, "STATIC", 10, 110, 60, 8, "", 0 },
    };
    return t;
}

} // namespace res::upgrade
