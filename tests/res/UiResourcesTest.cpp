// The program's menus, main-frame resource and the about box template.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "res/ResourceIds.h"
#include "res/UiResources.h"

namespace
{

// Takes each item's text one level deep, in order; a popup gives its own caption, not its
// children's.
std::vector<std::string> Texts(CMenu& menu)
{
    std::vector<std::string> out;
    for (const MenuItem& item : menu.Items())
        out.push_back(item.text);
    return out;
}

// Asks GetMenuItemID position by position, so the list follows the same order as Texts.
std::vector<UINT> Ids(CMenu& menu)
{
    std::vector<UINT> out;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        out.push_back(menu.GetMenuItemID(i));
    return out;
}

// Walks depth first: a popup adds its children's ids in place of its own, so items A and B inside
// popup P, then item C, give A, B, C.
void CollectCommands(const std::vector<MenuItem>& items, std::vector<UINT>& out)
{
    for (const MenuItem& item : items) {
        if (item.flags & MF_POPUP)
            CollectCommands(item.popup, out);
        else
            out.push_back(item.id);
    }
}

class UiResources : public ::testing::Test
{
protected:
    // Registers the resources before each test, so LoadMenu, FindFrameResource and the dialog
    // template lookups can find them.
    void SetUp() override { res::RegisterUiResources(); }
};

TEST_F(UiResources, SurfaceMenusInBothLanguages)
{
    CMenu chinese, english;
    ASSERT_TRUE(chinese.LoadMenu(res::IDR_MENU_CHINESE));
    ASSERT_TRUE(english.LoadMenu(res::IDR_MENU_ENGLISH));
    EXPECT_EQ(Texts(chinese), (std::vector<std::string> { "", " ", " " }));
    EXPECT_EQ(Texts(*chinese.GetSubMenu(0)), (std::vector<std::string> { "固件更新", "英文", "关于" }));
    EXPECT_EQ(Texts(*english.GetSubMenu(0)), (std::vector<std::string> { "Firmware Update", "Chinese", "About" }));
    // Both languages' first popup carries the same three commands in the same order; only the
    // texts differ.
    const std::vector<UINT> menu { 32777, 32774, 32776 };
    EXPECT_EQ(Ids(*chinese.GetSubMenu(0)), menu);
    EXPECT_EQ(Ids(*english.GetSubMenu(0)), menu);
    // Past the first popup the menus differ: the Chinese menu's third popup and the English menu's
    // second each hold two items, under different command ids.
    EXPECT_EQ(Texts(*chinese.GetSubMenu(2)), (std::vector<std::string> { "音效调用", "音效保存" }));
    EXPECT_EQ(Ids(*chinese.GetSubMenu(2)), (std::vector<UINT> { 32771, 32772 }));
    EXPECT_EQ(Texts(*english.GetSubMenu(1)), (std::vector<std::string> { "Open", "Save" }));
    EXPECT_EQ(Ids(*english.GetSubMenu(1)), (std::vector<UINT> { 32827, 32826 }));
    // The English menu has no popup at position 2, so GetSubMenu answers null there.
    EXPECT_EQ(english.GetSubMenu(2), nullptr);
}

TEST_F(UiResources, RoleMenuHoldsEveryRoleOnceInOrder)
{
    CMenu chinese;
    ASSERT_TRUE(chinese.LoadMenu(res::IDR_MENU_CHINESE));
    CMenu* roles = chinese.GetSubMenu(1);
    ASSERT_NE(roles, nullptr);
    EXPECT_EQ(Texts(*roles), (std::vector<std::string> { "空", "前置", "后置", "中置", "超低" }));
    std::vector<UINT> commands;
    CollectCommands(roles->Items(), commands);
    std::vector<UINT> expected;
    // The ids from ID_ROLE_NONE to ID_ROLE_LAST step by one, so equality means every role id
    // appears exactly once, in ascending order, with no gap.
    for (UINT id = ID_ROLE_NONE; id <= ID_ROLE_LAST; ++id)
        expected.push_back(id);
    EXPECT_EQ(commands, expected);
    std::string text;
    // The lookup is by command, so it reaches items nested in the popups, whose captions are not
    // among the top-level texts above.
    roles->GetMenuString(32803, text, MF_BYCOMMAND); // front right, fourth entry
    EXPECT_EQ(text, "中高频");
    roles->GetMenuString(32816, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "右超低");
}

TEST_F(UiResources, MainFrameResourceAndAboutTemplate)
{
    const FrameResource* frame = FindFrameResource(res::IDR_MAINFRAME);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title, "ORVANTA-Pro");
    // Only the pane keys: no new, open, save or print, and the edit keys stay with the edits.
    std::vector<WORD> commands;
    for (const Accelerator& a : frame->accelerators)
        commands.push_back(a.command);
    EXPECT_EQ(commands, (std::vector<WORD> { ID_NEXT_PANE, ID_PREV_PANE }));

    // The surface's form: no controls yet, 1280 x 686 pixels.
    const DialogTemplate* surface = FindDialogTemplate(res::IDD_VELMAR_FORM);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->items.empty());
    // Units() converts the template's size from dialog units to pixels.
    EXPECT_EQ(surface->Units().ToPixels(CRect(0, 0, surface->cx, surface->cy)), CRect(0, 0, 1280, 686));

    CDialog about(res::IDD_ABOUTBOX);
    ASSERT_TRUE(about.Create());
    CRect rect;
    about.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 353, 91)); // MS Sans Serif 8: 1.5 x 1.625 pixels per unit
    CWnd* ok = about.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    ok->GetWindowRect(&rect);
    // The window rect is in screen coordinates; converting it puts it in the same client frame as
    // the expected rect.
    about.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(267, 11, 342, 34));
    EXPECT_EQ(ok->GetWindowText(), "OK");
    EXPECT_NE(about.GetDlgItem(res::IDC_ABOUT_TITLE), nullptr);
}

} // namespace
