/*
 * Builds the two channel grouping dialogs. The first holds a prompt, six source radios, and OK and
 * Cancel. The second holds picture buttons that choose the direction of copying within a pair,
 * with its standard controls kept hidden.
 */
#include "res/ChannelLinkTemplates.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"

namespace res::chlink
{
namespace
{
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kShown = WS_VISIBLE;
} // namespace

DialogTemplate AllLinkTemplate()
{
    DialogTemplate t;
    t.id = kAllTemplate;
    t.cx = 187;
    t.cy = 139;
    t.style = kModalStyle;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "Grouping of all channel";
    t.fontFace = "Arial";
    t.fontPoints = 10;
    // One caption per radio; the table is sized by kSources, so it and the loop below must agree
    // in length.
    static const char* const kRadios[kSources] = {
        "CH1.Front Left  be applied?",
        "CH2.Front Right be applied?",
        "CH3.Rear Left be applied?",
        "CH4.Rear Right be applied?",
        "CH5.Center be applied?",
        "CH6.Sub be applied?",
    };
    t.items.push_back({ kAllPrompt, "STATIC", 10, 7, 167, 10, "Which channel data should be applied? ", kShown });
    // Radio i gets id 2251 + i at y 22 + 15i, so the sixth sits at y 97, above OK and Cancel at
    // 116. Only the first radio carries WS_GROUP and WS_TABSTOP, which starts the radio group;
    // WS_GROUP on OK ends it.
    for (int i = 0; i < kSources; ++i) {
        const DWORD style = kShown | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        t.items.push_back(
            { kFirstSourceRadio + static_cast<UINT>(i), "BUTTON", 10, 22 + 15 * i, 167, 10, kRadios[i], style });
    }
    t.items.push_back({ static_cast<UINT>(IDOK), "BUTTON", 30, 116, 50, 14, "OK",
        kShown | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON });
    t.items.push_back(
        { static_cast<UINT>(IDCANCEL), "BUTTON", 107, 116, 50, 14, "Cancel", kShown | WS_TABSTOP | BS_PUSHBUTTON });
    return t;
}

DialogTemplate PairLinkTemplate()
{
    DialogTemplate t;
    t.id = kPairTemplate;
    // The size comes from the shared constants, so DialogUnitsFor can scale these 285 x 102 units
    // exactly onto the 500 x 228 pixel background.
    t.cx = kPairWidthUnits;
    t.cy = kPairHeightUnits;
    t.style = kModalStyle;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "Grouping of Front channel";
    t.fontFace = "Arial";
    t.fontPoints = 10;
    constexpr DWORD kPicture = kShown | WS_TABSTOP | BS_PUSHBUTTON; // skinned buttons make themselves owner-drawn
    // Without WS_VISIBLE and with WS_DISABLED, the standard OK and Cancel, the radios and the
    // prompt exist under their ids but cannot be seen or clicked.
    constexpr DWORD kKept = WS_DISABLED; // created hidden and disabled, never shown
    t.items = {
        { kLeftChoice, "BUTTON", 28, 43, 14, 11, "", kPicture | WS_GROUP },
        { kRightChoice, "BUTTON", 154, 43, 14, 11, "", kPicture },
        { kPairOk, "BUTTON", 154, 82, 41, 13, "", kPicture },
        { kPairCancel, "BUTTON", 221, 82, 41, 13, "", kPicture },
        { static_cast<UINT>(IDOK), "BUTTON", 10, 82, 50, 14, "OK", kKept | BS_DEFPUSHBUTTON },
        { static_cast<UINT>(IDCANCEL), "BUTTON", 64, 82, 50, 14, "Cancel", kKept | BS_PUSHBUTTON },
        { kHiddenRadioLeft, "BUTTON", 28, 60, 100, 10, "Left", kKept | BS_AUTORADIOBUTTON | WS_GROUP },
        { kHiddenRadioRight, "BUTTON", 154, 60, 100, 10, "Right", kKept | BS_AUTORADIOBUTTON },
        { kHiddenPrompt, "STATIC", 10, 18, 200, 10, "", kKept },
    };
    return t;
}
} // namespace res::chlink
