#pragma once
// Window handles, message numbers and their parameter helpers. Numbers are
// those of the platform the program was designed for, so that messages posted
// as (message, wParam, lParam) keep their meaning.

#include <cstdint>

#include "platform/core/Types.h"

// A window handle: an id that is never reused, so a handle outlives nothing
// (see CWnd). Null is no window.
struct HWND__;
using HWND = HWND__*;
using UINT_PTR = std::uintptr_t;

constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
               WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
               WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_ERASEBKGND = 0x0014,
               WM_SHOWWINDOW = 0x0018, WM_SETTINGCHANGE = 0x001A, WM_SETCURSOR = 0x0020, WM_DRAWITEM = 0x002B,
               WM_MEASUREITEM = 0x002C, WM_SETFONT = 0x0030, WM_DISPLAYCHANGE = 0x007E, WM_GETDLGCODE = 0x0087,
               WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_COMMAND = 0x0111, WM_TIMER = 0x0113,
               WM_CTLCOLOREDIT = 0x0133, WM_CTLCOLORBTN = 0x0135, WM_CTLCOLORDLG = 0x0136, WM_CTLCOLORSTATIC = 0x0138,
               WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
               WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207,
               WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A, WM_CAPTURECHANGED = 0x0215,
               WM_DEVICECHANGE = 0x0219, WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_MOUSEHOVER = 0x02A1,
               WM_MOUSELEAVE = 0x02A3, WM_USER = 0x0400, WM_APP = 0x8000;

// Dialogs: WM_INITDIALOG (focus window, 0), WM_SYSCOMMAND (SC_ command, 0),
// DM_GETDEFID (answers MAKELRESULT(id, DC_HASDEFID)).
constexpr UINT WM_INITDIALOG = 0x0110, WM_SYSCOMMAND = 0x0112, DM_GETDEFID = 0x0400;
constexpr UINT SC_MINIMIZE = 0xF020, SC_CLOSE = 0xF060, DC_HASDEFID = 0x534B;
// Command ids of the standard dialog buttons and message-box answers.
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// An input message on its way to its window, as PreTranslateMessage sees it.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Button and edit messages that the controls answer themselves.
constexpr UINT BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, EM_SETSEL = 0x00B1, EM_LINELENGTH = 0x00C1;
constexpr UINT BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3, BM_CLICK = 0x00F5, EM_GETSEL = 0x00B0, EM_GETMODIFY = 0x00B8,
               EM_SETMODIFY = 0x00B9, EM_REPLACESEL = 0x00C2, EM_LIMITTEXT = 0x00C5, EM_SETREADONLY = 0x00CF,
               WM_CUT = 0x0300, WM_CLEAR = 0x0303;
constexpr UINT EM_LINESCROLL = 0x00B6, EM_GETLINECOUNT = 0x00BA, EM_GETFIRSTVISIBLELINE = 0x00CE;

// Messages between controls and their parents (ControlMessages.h has their codes and records).
constexpr UINT WM_NOTIFY = 0x004E, WM_STYLECHANGED = 0x007D, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115,
               WM_CTLCOLORMSGBOX = 0x0132, WM_CTLCOLORLISTBOX = 0x0134, WM_CTLCOLORSCROLLBAR = 0x0137;

// WM_ACTIVATE's wParam: the window lost or gained the activation.
constexpr WPARAM WA_INACTIVE = 0, WA_ACTIVE = 1;

// Mouse key flags (wParam of mouse messages)
constexpr UINT MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008, MK_MBUTTON = 0x0010;

// Hit test of WM_SETCURSOR
constexpr UINT HTCLIENT = 1;

// WM_GETDLGCODE answers
constexpr UINT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004, DLGC_WANTCHARS = 0x0080,
               DLGC_DEFPUSHBUTTON = 0x0010, DLGC_UNDEFPUSHBUTTON = 0x0020, DLGC_RADIOBUTTON = 0x0040;

// WM_SIZE types
constexpr UINT SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

// Virtual keys
constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
               VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
               VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
               VK_F1 = 0x70, VK_LBUTTON = 0x01, VK_RBUTTON = 0x02;

// Mouse tracking (TrackMouseEvent)
constexpr DWORD TME_HOVER = 0x00000001, TME_LEAVE = 0x00000002, TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = HOVER_DEFAULT;
};

constexpr WORD LOWORD(std::uintptr_t v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(int lo, int hi)
{
    return static_cast<LPARAM>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(lo) & 0xFFFF) | ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi)
{
    return static_cast<WPARAM>(
        (static_cast<std::uint32_t>(lo) & 0xFFFF) | ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}
// Signed coordinates of a mouse message's lParam.
constexpr int GET_X_LPARAM(LPARAM l)
{
    return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l)));
}
constexpr int GET_Y_LPARAM(LPARAM l)
{
    return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l)));
}
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w)
{
    return static_cast<short>(HIWORD(w));
}
constexpr short WHEEL_DELTA = 120;
