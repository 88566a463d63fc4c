#pragma once
// Menus as data (registered by resource id, res/ registers the program's) and
// CMenu over them: load a menu, take a popup by position, read, check and
// grey its entries, and track it as a popup through the replaceable service
// (UiServices.h), so that tests choose the entry instead of a user. A popup
// taken from a menu shares its entries with that menu, so a change made
// through either shows in both. User-interface thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CWnd;

constexpr UINT MF_BYCOMMAND = 0x0, MF_BYPOSITION = 0x400, MF_STRING = 0x0, MF_ENABLED = 0x0, MF_GRAYED = 0x1,
               MF_DISABLED = 0x2, MF_UNCHECKED = 0x0, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_SEPARATOR = 0x800;
constexpr UINT TPM_LEFTALIGN = 0x0, TPM_CENTERALIGN = 0x4, TPM_RIGHTALIGN = 0x8, TPM_TOPALIGN = 0x0,
               TPM_VCENTERALIGN = 0x10, TPM_BOTTOMALIGN = 0x20, TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2,
               TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100;

// One entry: a command (id), a separator, or a popup with entries of its own.
struct MenuItem {
    std::string text;
    UINT id = 0;
    UINT flags = MF_STRING; // MF_SEPARATOR, MF_GRAYED, MF_CHECKED; MF_POPUP when popup is used
    std::vector<MenuItem> popup;
};

// Builders of entries for menu tables.
inline MenuItem MenuCommand(std::string text, UINT id, UINT flags = MF_STRING)
{
    return MenuItem { std::move(text), id, flags, {} };
}
inline MenuItem MenuSeparator()
{
    return MenuItem { {}, 0, MF_SEPARATOR, {} };
}
inline MenuItem MenuPopup(std::string text, std::vector<MenuItem> items)
{
    return MenuItem { std::move(text), 0, MF_POPUP, std::move(items) };
}

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItem> items;
};

// Registers (or replaces) the menu of its id.
void RegisterMenu(const MenuTemplate& menu);
const MenuTemplate* FindMenu(UINT id);
// The registered menus, for a test harness to put back after a test.
std::map<UINT, MenuTemplate> SaveMenus();
void RestoreMenus(std::map<UINT, MenuTemplate> saved);

class CMenu
{
public:
    CMenu() = default;
    explicit CMenu(std::vector<MenuItem> items)
        : m_items(std::move(items))
        , m_loaded(true)
    {
    }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Loads a copy of the registered menu; FALSE when no menu has this id.
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();
    BOOL IsLoaded() const { return m_loaded; }

    int GetMenuItemCount() const { return m_loaded ? static_cast<int>(m_pItems->size()) : -1; }
    // The command id at pos; 0 for a separator, 0xFFFFFFFF for a popup or no entry.
    UINT GetMenuItemID(int pos) const;
    // The popup at pos, owned by this menu; null when the entry is no popup.
    CMenu* GetSubMenu(int pos);
    // The text of the entry by command id (MF_BYCOMMAND, searched through the
    // popups) or by position; the length, 0 when there is no such entry.
    int GetMenuString(UINT item, std::string& text, UINT flags) const;
    const std::vector<MenuItem>& Items() const { return *m_pItems; }
    // Sets (MF_CHECKED) or clears the check mark of an entry, by command id
    // (every entry of that id, through the popups) or by position (flags hold
    // MF_BYPOSITION). The entry's previous state (MF_CHECKED or MF_UNCHECKED);
    // 0xFFFFFFFF when there is no such entry.
    UINT CheckMenuItem(UINT item, UINT check);
    // Enables (MF_ENABLED) or greys (MF_GRAYED, MF_DISABLED) an entry, found
    // as CheckMenuItem finds it. The previous state (MF_ENABLED, MF_GRAYED,
    // MF_DISABLED or both); 0xFFFFFFFF when there is no such entry.
    UINT EnableMenuItem(UINT item, UINT enable);

    // Shows the menu as a popup at (x, y) in screen coordinates. With
    // TPM_RETURNCMD returns the chosen command id (0 when none was chosen);
    // otherwise posts WM_COMMAND (id) to owner and returns nonzero when an
    // entry was chosen. Blocks only as long as the service does.
    UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* unused = nullptr);

private:
    // Sets the bits of `mask` in the found entries to `bits`; the first
    // found entry's previous bits, or 0xFFFFFFFF when none was found.
    UINT SetItemState(UINT item, UINT flags, UINT mask, UINT bits);

    std::vector<MenuItem> m_items; // a loaded or given menu's own entries
    std::vector<MenuItem>* m_pItems = &m_items; // a popup's: its parent's entry's
    std::map<int, std::unique_ptr<CMenu>> m_subMenus;
    bool m_loaded = false;
};
