/*
 * Builds the program's menus, frame resources and dialog templates as data and hands each to its
 * registry, so later loads by id find them. RegisterUiResources is the single entry point. It
 * registers the menus, then the frame resources with their accelerator tables, then every
 * template, then declares absent skins and registers the standby templates. Each template passes
 * through Register, which stamps it with the pixel scale for its id and font before storing it.
 * The surface and most other windows' templates are built by their own functions and are only
 * registered here.
 */
#include "res/UiResources.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "res/AboutTemplates.h"
#include "res/ChannelLinkTemplates.h"
#include "res/DelayManagerTemplate.h"
#include "res/DialogScales.h"
#include "res/LevelGridTemplate.h"
#include "res/LimiterSettingsTemplate.h"
#include "res/OutputPanelTemplate.h"
#include "res/PresetRecallTemplate.h"
#include "res/PresetStoreTemplates.h"
#include "res/ProgressTemplate.h"
#include "res/QuickPresetTemplate.h"
#include "res/ResourceIds.h"
#include "res/SceneManagerTemplate.h"
#include "res/SkinTable.h"
#include "res/StandbyDialogTemplates.h"
#include "res/SurfaceTemplate.h"
#include "res/UpgradeTemplate.h"

namespace res
{

namespace
{

// Registers the template with the pixels per unit of its id and font.
void Register(DialogTemplate t)
{
    // The scale depends on the template's own id, font face and points, so it is set after those
    // fields and before registration. Because t is taken by value, the caller's template is not
    // changed.
    t.scale = DialogUnitsFor(t.id, t.fontFace, t.fontPoints).Scale();
    RegisterDialogTemplate(t);
}

std::vector<MenuItem> Commands(std::initializer_list<std::pair<const char*, UINT>> entries)
{
    // Each (text, id) pair becomes one plain command item, in the given order; an empty list gives
    // an empty vector.
    std::vector<MenuItem> items;
    for (const auto& [text, id] : entries)
        items.push_back(MenuCommand(text, id));
    return items;
}

// A speaker's role entries, numbered from first.
std::vector<MenuItem> Roles(std::initializer_list<const char*> texts, UINT first)
{
    // Ids run consecutively from first, in text order. For example, Roles(six, 32794) gives 32794
    // to 32799, so the front-right popup starting at 32800 does not overlap it; likewise three
    // texts at 32806 end at 32808, before 32809.
    std::vector<MenuItem> items;
    for (const char* text : texts)
        items.push_back(MenuCommand(text, first++));
    return items;
}

void RegisterMenus()
{
    // Both lists are reused by several popups, and each Roles call numbers the same texts from its
    // own first id.
    const auto six = { "高频", "中频", "低频", "中高频", "中低频", "全频" };
    const auto three = { "高频", "低频", "全频" };
    // The role popup nests speaker positions two levels deep (group, then side, then role), and
    // its none entry sits at the top level.
    RegisterMenu({ IDR_MENU_CHINESE,
        {
            MenuPopup("",
                Commands({ { "固件更新", ID_FIRMWARE_UPDATE }, { "英文", ID_LANGUAGE_TOGGLE },
                    { "关于", ID_ABOUT_DEVICE } })),
            MenuPopup(" ",
                {
                    MenuCommand("空", ID_ROLE_NONE),
                    MenuPopup("前置", { MenuPopup("前左", Roles(six, 32794)), MenuPopup("前右", Roles(six, 32800)) }),
                    MenuPopup(
                        "后置", { MenuPopup("后左", Roles(three, 32806)), MenuPopup("后右", Roles(three, 32809)) }),
                    MenuPopup("中置", Roles(three, 32812)),
                    MenuPopup("超低", Roles({ "左超低", "右超低", "超低" }, 32815)),
                }),
            MenuPopup(" ", Commands({ { "音效调用", ID_PRESET_RECALL }, { "音效保存", ID_PRESET_STORE } })),
        } });
    // The English menu has two popups and no role entries. The language toggle and firmware update
    // commands appear in both language menus.
    RegisterMenu({ IDR_MENU_ENGLISH,
        {
            MenuPopup("",
                Commands({ { "Firmware Update", ID_FIRMWARE_UPDATE }, { "Chinese", ID_LANGUAGE_TOGGLE },
                    { "About", ID_ABOUT_DEVICE } })),
            MenuPopup(" ", Commands({ { "Open", ID_PRESET_OPEN }, { "Save", ID_PRESET_SAVE } })),
        } });
    // The main frame's menu uses the standard File, View and Help command ids, with the Recent
    // File entry added greyed.
    RegisterMenu({ IDR_MAINFRAME,
        {
            MenuPopup("&File",
                { MenuCommand("&New\tCtrl+N", ID_FILE_NEW), MenuCommand("&Open...\tCtrl+O", ID_FILE_OPEN),
                    MenuCommand("P&rint Setup...", ID_FILE_PRINT_SETUP), MenuSeparator(),
                    MenuCommand("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED), MenuSeparator(),
                    MenuCommand("E&xit", ID_APP_EXIT) }),
            MenuPopup(
                "&View", { MenuCommand("&Toolbar", ID_VIEW_TOOLBAR), MenuCommand("&Status Bar", ID_VIEW_STATUS_BAR) }),
            MenuPopup("&Help", { MenuCommand("&About ORVANTA-Pro...", ID_APP_ABOUT) }),
        } });
}

void RegisterFrames()
{
    // FVIRTKEY is always ORed in so vk is read as a virtual-key code. VK_F1 + 5 is F6, so F6 moves
    // to the next pane and Shift+F6 to the previous one.
    auto key = [](BYTE mods, UINT vk, UINT command) {
        return Accelerator { static_cast<BYTE>(FVIRTKEY | mods), static_cast<WORD>(vk), static_cast<WORD>(command) };
    };
    // New, Open, Save and Print would make a second main view or write and
    // print nothing, and the edit keys belong to the focused edit: the table
    // keeps only the pane keys.
    RegisterFrameResource({ IDR_MAINFRAME, "ORVANTA-Pro",
        {
            key(0, VK_F1 + 5, ID_NEXT_PANE),
            key(FSHIFT, VK_F1 + 5, ID_PREV_PANE),
        } });
    // The other two frame resources share the title and carry an empty accelerator table.
    RegisterFrameResource({ IDR_VELMARTYPE, "ORVANTA-Pro", {} });
    RegisterFrameResource({ IDR_START_CHILD, "ORVANTA-Pro", {} });
}

void RegisterTemplates()
{
    // The about box; its caption and the text of 1867 are set when it opens.
    DialogTemplate about;
    about.id = IDD_ABOUTBOX;
    about.cx = 235;
    about.cy = 56;
    about.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    about.exStyle = WS_EX_DLGMODALFRAME;
    // The middle static uses id 0xFFFF, the usual id for a static no code addresses. IDOK with
    // BS_DEFPUSHBUTTON makes OK the button Enter presses.
    about.items = {
        { IDC_ABOUT_TITLE, "STATIC", 40, 10, 130, 8, "", WS_VISIBLE | SS_NOPREFIX },
        { 0xFFFF, "STATIC", 40, 25, 130, 8, "", WS_VISIBLE },
        { static_cast<UINT>(IDOK), "BUTTON", 178, 7, 50, 14, "OK",
            WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON },
    };
    Register(about);

    // The parameter report; its caption and button texts follow the language when it opens.
    DialogTemplate report;
    report.id = IDD_DATAVIEW;
    report.cx = 377;
    report.cy = 247;
    report.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    report.exStyle = WS_EX_DLGMODALFRAME;
    report.caption = "参数值显示";
    report.fontFace = "System";
    report.fontPoints = 8;
    // The list in report mode starts at y 21, just below the buttons, which end at 7 + 12 = 19.
    report.items = {
        { IDC_REPORT_PRINT, "BUTTON", 16, 7, 50, 12, "打印", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON },
        { IDC_REPORT_EXPORT, "BUTTON", 130, 7, 50, 12, "导出Excel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON },
        { IDC_REPORT_LIST, "SysListView32", 7, 21, 365, 218, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT },
    };
    Register(report);

    // The surface template arrives fully built and is scaled like every other template.
    Register(SurfaceTemplate());
    Register(ProgressWindowTemplate());

    // The start view: two mode buttons.
    DialogTemplate start;
    start.id = IDD_CAPTION_VIEW;
    start.cx = 471;
    start.cy = 237;
    start.style = WS_CHILD;
    start.fontFace = "Arial";
    start.fontPoints = 10;
    // Tab order follows the item order, so Mode 2 comes before Mode 1.
    start.items = {
        { IDC_START_MODE2, "BUTTON", 170, 133, 50, 17, "Mode 2", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON },
        { IDC_START_MODE1, "BUTTON", 346, 133, 46, 17, "Mode 1", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON },
    };
    Register(start);
    Register(grid::LevelGridTemplate());
    Register(recall::PresetRecallTemplate());
    Register(preset::PresetStoreTemplate());
    Register(preset::PresetNameTemplate());
    Register(quick::QuickPresetTemplate());
    Register(scene::SceneManagerTemplate());
    Register(limiter::LimiterSettingsTemplate());
    Register(delay::DelayManagerTemplate());
    Register(chlink::AllLinkTemplate());
    Register(chlink::PairLinkTemplate());
    Register(upgrade::UpgradeTemplate());
    Register(AboutSoftTemplate());
    Register(VersionTemplate());
    Register(panel::OutputPanelTemplate());
}

} // namespace

void RegisterUiResources()
{
    // The steps run in this fixed order on every call.
    RegisterMenus();
    RegisterFrames();
    RegisterTemplates();
    DeclareAbsentSkins();
    RegisterStandbyDialogTemplates();
}

} // namespace res
