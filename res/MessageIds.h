#pragma once
// Message numbers of the program's own notifications, as the windows post
// and send them (wParam, lParam in each comment). One table, so that numbers
// are seen side by side; later subsystems add theirs here. Two receivers may
// share a number where they never meet: WM_PRESET_SLOT_RCLICK goes only to
// the preset dialogs, 0x49C of the link start only to the main view.

#include "platform/ui/Messages.h"

// Skin button: unchecks the other radio buttons of its group (0, 0).
constexpr UINT WM_SKINBUTTON_UNCHECK = WM_USER + 16; // 0x410
// Response graph: a drag changed an item (item 0..32, source * 256 + channel).
constexpr UINT WM_GRAPH_ITEM_CHANGED = WM_USER + 100; // 0x464
// Bitmap button: right click on a preset slot (slot 1..6, 0).
constexpr UINT WM_PRESET_SLOT_RCLICK = WM_USER + 156; // 0x49C
// Bitmap slider: take the focus and show active (sent; 0, 0).
constexpr UINT WM_SLIDER_ACTIVATE = 0x4C9;
// Skin button and hover button: auto-repeat while held (control id, value or count).
constexpr UINT WM_SKINBUTTON_REPEAT = WM_USER + 300; // 0x52C
constexpr UINT WM_XPBUTTON_REPEAT = WM_USER + 301; // 0x52D
// Level grid: its close button was pressed; the view destroys it (0, 0).
constexpr UINT WM_LIMITERDLG_CLOSED = WM_USER + 303; // 0x52F
// The quick-preset popup asks its owner to destroy it (close box or lost activation).
constexpr UINT WM_SOURCECHANGEDLG_CLOSED = 0x6BD;
// Main view: the model variant word g_wModelVariant changed (0, 0; nothing posts it).
constexpr UINT WM_MODEL_VARIANT_CHANGED = WM_USER + 162; // 0x4A2
// PNG button: mouse moved (key flags, control id; sent).
constexpr UINT WM_BTNPNG_MOUSEMOVE = WM_USER + 602; // 0x65A
// Main view: the view mode becomes wParam (mode 1..2, 0; nothing posts it yet).
constexpr UINT WM_SET_VIEW_MODE = 0x47A;
// Combo button: an item was picked (list id, index).
constexpr UINT WM_COMBOBTN_SELCHANGE = 0x722;
// Bitmap slider: thumb moving while dragged, and moved (control id, position).
constexpr UINT WM_SLIDER_MOVING = 0x28D1;
constexpr UINT WM_SLIDER_MOVED = 0x28D2;
// Labels: a font could not be created; the label says so once (0, 0; posted to itself).
constexpr UINT WM_LABEL_FONT_FAILED = WM_APP + 0x101; // 0x8101
// View: the link ended before a preset store was accepted whole (0, 0; posted to itself).
constexpr UINT WM_PRESET_STORE_UNFINISHED = WM_APP + 0x103; // 0x8103
// View: a link notice waits in the view's mailbox (its number, 0; posted to itself).
constexpr UINT WM_LINK_NOTICE = WM_APP + 0x104; // 0x8104
