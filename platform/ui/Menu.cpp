#include "platform/ui/Menu.h"

#include "platform/ui/UiServices.h"
#include "platform/ui/Wnd.h"

namespace
{
std::map<UINT, MenuTemplate>& Menus()
{
    static std::map<UINT, MenuTemplate> menus;
    return menus;
}

const MenuItem* FindCommand(const std::vector<MenuItem>& items, UINT id)
{
    for (const MenuItem& item : items) {
        if (!item.popup.empty() || (item.flags & MF_POPUP)) {
            if (const MenuItem* found = FindCommand(item.popup, id))
                return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

bool IsPopup(const MenuItem& item)
{
    return (item.flags & MF_POPUP) || !item.popup.empty();
}
} // namespace

void RegisterMenu(const MenuTemplate& menu)
{
    Menus()[menu.id] = menu;
}

const MenuTemplate* FindMenu(UINT id)
{
    auto it = Menus().find(id);
    return it != Menus().end() ? &it->second : nullptr;
}

BOOL CMenu::LoadMenu(UINT id)
{
    const MenuTemplate* menu = FindMenu(id);
    if (menu == nullptr)
        return FALSE;
    m_items = menu->items;
    m_subMenus.clear();
    m_loaded = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_loaded)
        return FALSE;
    m_items.clear();
    m_subMenus.clear();
    m_loaded = false;
    return TRUE;
}

UINT CMenu::GetMenuItemID(int pos) const
{
    if (pos < 0 || pos >= static_cast<int>(m_items.size()))
        return 0xFFFFFFFF;
    const MenuItem& item = m_items[static_cast<size_t>(pos)];
    if (IsPopup(item))
        return 0xFFFFFFFF;
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

CMenu* CMenu::GetSubMenu(int pos)
{
    if (pos < 0 || pos >= static_cast<int>(m_items.size()) || !IsPopup(m_items[static_cast<size_t>(pos)]))
        return nullptr;
    std::unique_ptr<CMenu>& sub = m_subMenus[pos];
    if (!sub)
        sub = std::make_unique<CMenu>(m_items[static_cast<size_t>(pos)].popup);
    return sub.get();
}

int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const
{
    const MenuItem* found = nullptr;
    if (flags & MF_BYPOSITION) {
        if (item < m_items.size())
            found = &m_items[item];
    } else {
        found = FindCommand(m_items, item);
    }
    text = found != nullptr ? found->text : std::string();
    return static_cast<int>(text.size());
}

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*)
{
    if (!m_loaded)
        return 0;
    const UINT chosen = UiServices().TrackPopupMenu(owner, m_items, x, y, flags);
    if (flags & TPM_RETURNCMD)
        return chosen;
    if (chosen != 0 && owner != nullptr)
        owner->PostMessage(WM_COMMAND, chosen, 0);
    return chosen != 0 ? TRUE : FALSE;
}

std::map<UINT, MenuTemplate> SaveMenus()
{
    return Menus();
}

void RestoreMenus(std::map<UINT, MenuTemplate> saved)
{
    Menus() = std::move(saved);
}
