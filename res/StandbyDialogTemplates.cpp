/*
 * Builds the five standby dialogs' templates in memory and registers each one. Every builder
 * starts from Modal, which sets the shared popup frame, the caption and the font. It then lists
 * its controls as {id, window class, x, y, width, height, text, style}. Register adds a scale
 * taken from the template's own id and font, so the builder must set those before passing the
 * template on.
 */
#include "res/StandbyDialogTemplates.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogTemplate.h"
#include "res/DialogScales.h"

namespace res
{
namespace
{
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kShown = WS_VISIBLE;
// The logs are multiline edits with both scroll bars that scroll themselves as text grows, so long
// lines of data don't wrap.
constexpr DWORD kLog
    = kShown | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
// Auto radio buttons clear their siblings themselves, and the sibling set ends at the next control
// carrying WS_GROUP.
constexpr DWORD kRadio = kShown | BS_AUTORADIOBUTTON;
// A drop list only offers its entries for picking, never for typing; an item's height also covers
// the opened list.
constexpr DWORD kDropList = kShown | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

DialogTemplate Modal(UINT id, int cx, int cy, const char* caption, const char* face, int points)
{
    DialogTemplate t;
    t.id = id;
    t.cx = cx;
    t.cy = cy;
    t.style = kModalStyle;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = caption;
    t.fontFace = face;
    t.fontPoints = points;
    return t;
}

// Takes the template by value so the scale can be filled in here; the scale needs the id, face and
// points together, which Modal alone doesn't compute.
void Register(DialogTemplate t)
{
    t.scale = DialogUnitsFor(t.id, t.fontFace, t.fontPoints).Scale();
    RegisterDialogTemplate(t);
}

DialogTemplate LockData()
{
    DialogTemplate t = Modal(IDD_LOCK_DATA, 476, 219, "Lock", "System", 10);
    // There are two radio groups: Radio1 to Radio3 end at the second label, whose WS_GROUP starts
    // a new group, and Radio4 and Radio5 end at the written log. The 0xFFFF ids mark labels that
    // no code addresses.
    t.items = {
        { 0xFFFF, "STATIC", 82, 6, 40, 10, "写数据", kShown },
        { IDC_LOCK_RADIO1, "BUTTON", 130, 6, 40, 10, "Radio1", kRadio | WS_GROUP },
        { IDC_LOCK_RADIO2, "BUTTON", 172, 6, 40, 10, "Radio2", kRadio },
        { IDC_LOCK_RADIO3, "BUTTON", 214, 6, 40, 10, "Radio3", kRadio },
        { 0xFFFF, "STATIC", 326, 6, 40, 10, "读数据", kShown | WS_GROUP },
        { IDC_LOCK_RADIO4, "BUTTON", 370, 6, 40, 10, "Radio4", kRadio | WS_GROUP },
        { IDC_LOCK_RADIO5, "BUTTON", 412, 6, 40, 10, "Radio5", kRadio },
        { IDC_LOG_WRITTEN, "EDIT", 13, 22, 222, 169, "", kLog | WS_GROUP },
        { IDC_LOG_READ, "EDIT", 239, 22, 207, 169, "", kLog },
        { IDC_LOCK_BOX1, "EDIT", 36, 194, 40, 14, "", kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL },
        { IDC_LOG_CLEAR, "BUTTON", 157, 197, 50, 14, "Clear", kShown | WS_TABSTOP | BS_PUSHBUTTON },
        { IDC_LOCK_BOX2, "EDIT", 250, 195, 40, 14, "", kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL },
    };
    return t;
}

DialogTemplate Connect()
{
    DialogTemplate t = Modal(IDD_CONNECT, 199, 88, "Link", "Arial", 10);
    // The three link radios form one group, closed by the port list's WS_GROUP; IDOK is cast to
    // the items' UINT id type.
    t.items = {
        { IDC_LINK_USB, "BUTTON", 14, 12, 170, 12, "Use the USB connect to the device",
            kRadio | WS_GROUP | WS_TABSTOP },
        { IDC_LINK_WIFI, "BUTTON", 14, 31, 170, 12, "Use the WIFI connect to the device", kRadio },
        { IDC_LINK_COM, "BUTTON", 14, 51, 134, 12, "Use the COM connect to the device", kRadio },
        { IDC_PORT_LIST, "COMBOBOX", 150, 50, 42, 80, "", kDropList | WS_GROUP },
        { static_cast<UINT>(IDOK), "BUTTON", 75, 69, 50, 14, "Link",
            kShown | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON },
    };
    return t;
}

// Our own layout: the two choices, each with its list, and OK.
DialogTemplate Device()
{
    DialogTemplate t = Modal(IDD_DEVICE, 186, 74, "Device", "MS Sans Serif", 8);
    t.items = {
        { IDC_DEVICE_CHANGE_ID, "BUTTON", 10, 12, 110, 12, "Change the current device ID",
            kRadio | WS_GROUP | WS_TABSTOP },
        { IDC_DEVICE_CONNECT, "BUTTON", 10, 32, 110, 12, "Connect to the device", kRadio },
        { IDC_NEW_ID_LIST, "COMBOBOX", 126, 11, 50, 100, "", kDropList | WS_GROUP },
        { IDC_DEVICE_LIST, "COMBOBOX", 126, 31, 50, 100, "", kDropList },
        { static_cast<UINT>(IDOK), "BUTTON", 68, 53, 50, 14, "OK", kShown | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON },
    };
    return t;
}

DialogTemplate SelectModel()
{
    DialogTemplate t = Modal(IDD_SELECT_MODEL, 243, 111, "Select Modal", "System", 10);
    // Both variant buttons have empty captions; the first is the default push button, so Enter
    // picks it.
    t.items = {
        { IDC_MODEL_VARIANT0, "BUTTON", 31, 9, 50, 14, "", kShown | WS_TABSTOP | BS_DEFPUSHBUTTON },
        { IDC_MODEL_VARIANT1, "BUTTON", 145, 8, 50, 14, "", kShown | WS_TABSTOP | BS_PUSHBUTTON },
    };
    return t;
}

// The default button comes first, so that it holds the focus when the
// question opens and Enter keeps the channel types.
DialogTemplate ChannelTypeReset()
{
    DialogTemplate t = Modal(IDD_CHANNEL_TYPE_RESET, 187, 72, "通道类型重置", "System", 10);
    // Cancel comes first in tab order yet sits at x 115, right of OK at x 20.
    t.items = {
        { 0xFFFF, "STATIC", 47, 17, 110, 10, "是否清空所有通道类型？", kShown },
        { static_cast<UINT>(IDCANCEL), "BUTTON", 115, 43, 50, 14, "取消",
            kShown | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON },
        { static_cast<UINT>(IDOK), "BUTTON", 20, 43, 50, 14, "确定", kShown | WS_TABSTOP | BS_PUSHBUTTON },
    };
    return t;
}
} // namespace

void RegisterStandbyDialogTemplates()
{
    Register(LockData());
    Register(Connect());
    Register(Device());
    Register(SelectModel());
    Register(ChannelTypeReset());
}
} // namespace res
