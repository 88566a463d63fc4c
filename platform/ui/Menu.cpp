/*
 * Keeps a process-wide registry of menu templates by id and lets CMenu objects query, change and
 * show copies of them. LoadMenu copies a template's entries into the menu. GetSubMenu hands out
 * cached CMenu objects that point into those entries, so changes made through a popup land in its
 * parent's copy. SaveMenus and RestoreMenus swap the whole registry.
 */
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

// Searches depth-first in entry order. Popups are searched into but never matched themselves,
// separators never match, and the first command with the id wins.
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
    // A template whose id is already registered replaces the old one.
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
    m_subMenus.clear();
    // The menu keeps its own copy, so later changes do not reach the registered template.
    m_items = menu->items;
    m_pItems = &m_items;
    m_loaded = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_loaded)
        return FALSE;
    m_subMenus.clear();
    m_items.clear();
    m_pItems = &m_items; // a popup leaves its parent's entries alone
    m_loaded = false;
    return TRUE;
}

UINT CMenu::GetMenuItemID(int pos) const
{
    const std::vector<MenuItem>& items = *m_pItems;
    if (pos < 0 || pos >= static_cast<int>(items.size()))
        return 0xFFFFFFFF;
    const MenuItem& item = items[static_cast<size_t>(pos)];
    if (IsPopup(item))
        return 0xFFFFFFFF;
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

CMenu* CMenu::GetSubMenu(int pos)
{
    std::vector<MenuItem>& items = *m_pItems;
    if (pos < 0 || pos >= static_cast<int>(items.size()) || !IsPopup(items[static_cast<size_t>(pos)]))
        return nullptr;
    // Popups are cached by position, so repeated calls return the same CMenu.
    std::unique_ptr<CMenu>& sub = m_subMenus[pos];
    if (!sub) {
        // The entries stay where they are (this menu's vector is not resized
        // while its popups live: loading and destroying drop them first).
        sub = std::make_unique<CMenu>();
        sub->m_pItems = &items[static_cast<size_t>(pos)].popup;
        sub->m_loaded = true;
    }
    return sub.get();
}

int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const
{
    const MenuItem* found = nullptr;
    if (flags & MF_BYPOSITION) {
        // By position, a popup's own text can be found; by command, only commands are found.
        if (item < m_pItems->size())
            found = &(*m_pItems)[item];
    } else {
        found = FindCommand(*m_pItems, item);
    }
    text = found != nullptr ? found->text : std::string();
    return static_cast<int>(text.size());
}

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*)
{
    if (!m_loaded)
        return 0;
    // With TPM_RETURNCMD, the chosen id is returned and nothing is posted. Otherwise the choice is
    // sent to the owner as WM_COMMAND, and 0 counts as no choice.
    const UINT chosen = UiServices().TrackPopupMenu(owner, *m_pItems, x, y, flags);
    if (flags & TPM_RETURNCMD)
        return chosen;
    if (chosen != 0 && owner != nullptr)
        owner->PostMessage(WM_COMMAND, chosen, 0);
    return chosen != 0 ? TRUE : FALSE;
}

UINT CMenu::SetItemState(UINT item, UINT flags, UINT mask, UINT bits)
{
    // Holds the first matched entry's old masked flags; it stays 0xFFFFFFFF when nothing matched
    // or the menu is not loaded.
    UINT previous = 0xFFFFFFFF;
    const auto set = [&](MenuItem& entry) {
        if (previous == 0xFFFFFFFF)
            previous = entry.flags & mask;
        entry.flags = (entry.flags & ~mask) | (bits & mask);
    };
    if (flags & MF_BYPOSITION) {
        if (m_loaded && item < m_pItems->size())
            set((*m_pItems)[item]);
        return previous;
    }
    // By command, every entry with the id in every popup is changed, but only the first one's old
    // state is returned.
    const auto walk = [&](auto& self, std::vector<MenuItem>& items) -> void {
        for (MenuItem& entry : items) {
            if (IsPopup(entry))
                self(self, entry.popup);
            else if (!(entry.flags & MF_SEPARATOR) && entry.id == item)
                set(entry);
        }
    };
    if (m_loaded)
        walk(walk, *m_pItems);
    return previous;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    // check serves as both the flags, where MF_BYPOSITION is read, and the bits; the mask keeps
    // only MF_CHECKED from it.
    return SetItemState(item, check, MF_CHECKED, check);
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    // A value with neither gray bit set clears both, which enables the entry.
    return SetItemState(item, enable, MF_GRAYED | MF_DISABLED, enable);
}

std::map<UINT, MenuTemplate> SaveMenus()
{
    return Menus();
}

void RestoreMenus(std::map<UINT, MenuTemplate> saved)
{
    // CMenu objects that are already loaded keep their own copies.
    Menus() = std::move(saved);
}
