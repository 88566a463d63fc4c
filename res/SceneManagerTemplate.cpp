/*
 * Builds the scene manager's dialog template as data. It is a modal popup captioned "Program" in
 * 8-point System. It holds a single-selection preset list, an ID number and name field above the
 * list, and Store, Recall and Delete buttons below it. It also holds a "PC Program" group box with
 * two radio pairs, each followed by its own Recall or Store button. Each control takes its
 * identifier from the constants declared alongside this function.
 */
#include "res/SceneManagerTemplate.h"

#include "platform/ui/ListCtrl.h"
#include "platform/ui/Styles.h"

namespace res::scene
{

DialogTemplate SceneManagerTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.cx = 584;
    t.cy = 246;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "Program";
    t.fontFace = "System";
    t.fontPoints = 8;
    // Controls built from kVisible can be reached with Tab; the static labels and the group box
    // use WS_VISIBLE alone, so Tab skips them.
    constexpr DWORD kVisible = WS_VISIBLE | WS_TABSTOP;
    constexpr DWORD kPush = kVisible | BS_PUSHBUTTON;
    constexpr DWORD kRadio = kVisible | BS_AUTORADIOBUTTON;
    auto& items = t.items;
    items.push_back({ kList, "SysListView32", 11, 33, 115, 100, "",
        kVisible | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS });
    // Widened to the left so that "组号：" fits before the number.
    items.push_back({ kIdLabel, "STATIC", 2, 20, 24, 10, "ID:", WS_VISIBLE | SS_RIGHT });
    items.push_back({ kNumber, "STATIC", 27, 18, 12, 12, "1", WS_VISIBLE | SS_CENTER, WS_EX_STATICEDGE });
    items.push_back({ kNameLabel, "STATIC", 40, 20, 21, 10, "Name:", WS_VISIBLE });
    items.push_back({ kNameEdit, "EDIT", 63, 18, 63, 12, "", kVisible | WS_BORDER | ES_AUTOHSCROLL });
    items.push_back({ kStore, "BUTTON", 12, 137, 33, 14, "Store", kPush });
    items.push_back({ kRecall, "BUTTON", 52, 137, 33, 14, "Recall", kPush });
    items.push_back({ kDelete, "BUTTON", 92, 137, 33, 14, "Delete", kPush });
    items.push_back({ kFileGroup, "BUTTON", 140, 5, 103, 150, "PC Program", WS_VISIBLE | BS_GROUPBOX });
    // WS_GROUP starts a radio group here and again at kSaveAll, so one open choice and one save
    // choice can be checked at the same time.
    items.push_back({ kOpenAll, "BUTTON", 149, 20, 98, 10, "Recall all data from PC", kRadio | WS_GROUP });
    items.push_back({ kOpenOne, "BUTTON", 149, 37, 97, 10, "Recall data from PC", kRadio });
    items.push_back({ kFileRecall, "BUTTON", 161, 50, 50, 14, "Recall", kPush });
    items.push_back({ kSaveAll, "BUTTON", 149, 85, 89, 10, "Store all data to PC", kRadio | WS_GROUP });
    items.push_back({ kSaveOne, "BUTTON", 149, 99, 90, 10, "Store data to PC", kRadio });
    items.push_back({ kFileStore, "BUTTON", 161, 113, 50, 14, "Store", kPush });
    // Neither of these two radios has WS_VISIBLE, so both are created but stay hidden; WS_GROUP
    // keeps them in a radio group of their own.
    items.push_back(
        { kRecallMode, "BUTTON", 427, 173, 110, 10, "Recall Scene data form Device", BS_AUTORADIOBUTTON | WS_GROUP });
    items.push_back({ kStoreMode, "BUTTON", 432, 155, 105, 10, "Store Scene data to Device", BS_AUTORADIOBUTTON });
    return t;
}

} // namespace res::scene
