#pragma once
// The six preset slots that the preset dialogs share: slot n (1..6) is
// preset n of the processor and store n of g_PresetImages, of which the
// dialogs touch only the 16-byte name field. CPresetSlots labels the slot
// buttons, remembers the slot of the last right click and shows its menu
// (recall, store, delete), and carries out the store road, recall and delete
// through the main view. The dialog owns the buttons and forwards its
// commands here. User-interface thread only.

#include <array>
#include <string>

#include "platform/core/Types.h"

class CBitButton;
class CWnd;
class IMainViewForDialogs;

class CPresetSlots
{
public:
    static constexpr int kSlots = 6;

    // The dialog (owner of the menu and the message boxes) and its slot
    // buttons, slot 1 first; none is owned.
    CPresetSlots(CWnd& dialog, const std::array<CBitButton*, kSlots>& buttons);

    void SetView(IMainViewForDialogs* view) { m_pView = view; }

    // "音效n" while g_bChineseUI is set, else "Sourcen"; empty outside 1..6.
    static std::string DefaultLabel(int slot);
    // The name of store n (its first 15 bytes up to a zero, trimmed; a byte
    // sequence that is not CP936 shows as "?"), or the default when it is
    // empty or no processor is connected.
    static std::string Label(int slot, bool connected);

    // The slot of the last right click (1..6), 0 before any.
    int GetSlot() const { return m_nSlot; }
    void ForgetSlot() { m_nSlot = 0; }

    // Every button shows its slot's label.
    void UpdateSlotNames();
    // Remembers the slot and shows its menu at the cursor, centred on it; the
    // command chosen (kMenuLoad, kMenuSave, kMenuDelete) is posted to the
    // dialog. A slot outside 1..6 is ignored.
    void OnRightClick(int slot);

    // Store road of a slot: the name entry starts with the button's text; a
    // blank name is refused with a message; otherwise store n's name field
    // takes the name (at most 15 CP936 bytes), the live image's name field a
    // copy, the caption shows it, the view sends the preset to the processor
    // (DownloadPreset(n, 1), which reports a missing link itself), and the
    // button shows the stored name. Cancel changes nothing.
    void Store(int slot);
    // The menu's commands for the remembered slot; nothing while it is 0.
    void StoreRemembered() { Store(m_nSlot); }
    // Recall: the view reads preset n back (RequestPresetReadback).
    void Recall();
    // Delete: after the question, and only while g_bLinkSynced is set, store
    // n's name becomes 16 zero bytes, the button shows its default and the
    // view sends item 134 for preset n.
    void Delete();

private:
    CBitButton* Button(int slot) const;
    bool Connected() const;

    CWnd& m_dialog;
    std::array<CBitButton*, kSlots> m_buttons;
    IMainViewForDialogs* m_pView = nullptr;
    int m_nSlot = 0;
};
