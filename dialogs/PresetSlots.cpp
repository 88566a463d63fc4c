/*
 * Ties slots 1 to 6 to g_PresetImages entries 0 to 5 and reads and writes only the name field at
 * the start of each entry's header. OnRightClick records m_nSlot before the menu is shown, and the
 * posted Load, Save or Delete command then acts on that remembered slot through StoreRemembered,
 * Recall or Delete. Store writes the name to the store and copies it to the live image before the
 * view downloads the preset. Button(slot) returns null for a missing or window-less button, so
 * labels are only set on live buttons.
 */
#include "dialogs/PresetSlots.h"

#include <algorithm>

#include "controls/BitButton.h"
#include "dialogs/InputSourceNameDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "image/TextFields.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Wnd.h"
#include "protocol/DeviceFrame.h"
#include "res/PresetStoreTemplates.h"

namespace
{
// The name size as an int, for the text helpers.
constexpr int kNameField = static_cast<int>(image::kPresetNameSize);

bool ValidSlot(int slot)
{
    return slot >= 1 && slot <= CPresetSlots::kSlots;
}

// Slot n maps to store n-1; callers must pass a slot from 1 to 6.
BYTE* NameField(int slot)
{
    return g_PresetImages[static_cast<std::size_t>(slot - 1)].Header().data();
}
} // namespace

CPresetSlots::CPresetSlots(CWnd& dialog, const std::array<CBitButton*, kSlots>& buttons)
    : m_dialog(dialog)
    , m_buttons(buttons)
{
}

std::string CPresetSlots::DefaultLabel(int slot)
{
    if (!ValidSlot(slot))
        return {};
    // Slot 3, for example, gives "Source3" in English.
    return (g_bChineseUI ? "音效" : "Source") + std::to_string(slot);
}

std::string CPresetSlots::Label(int slot, bool connected)
{
    if (!ValidSlot(slot))
        return {};
    // While no processor is connected the stored name is ignored and the default label is used.
    const std::string name = connected ? BytesToString(NameField(slot), kNameField) : std::string();
    return name.empty() ? DefaultLabel(slot) : name;
}

CBitButton* CPresetSlots::Button(int slot) const
{
    if (!ValidSlot(slot))
        return nullptr;
    CBitButton* button = m_buttons[static_cast<std::size_t>(slot - 1)];
    // A button with no window counts as absent, so callers skip it.
    return button != nullptr && button->GetSafeHwnd() != nullptr ? button : nullptr;
}

bool CPresetSlots::Connected() const
{
    return m_pView != nullptr && m_pView->IsConnected();
}

void CPresetSlots::UpdateSlotNames()
{
    const bool connected = Connected();
    for (int slot = 1; slot <= kSlots; ++slot)
        if (CBitButton* button = Button(slot))
            button->SetWindowText(Label(slot, connected));
}

void CPresetSlots::OnRightClick(int slot)
{
    if (!ValidSlot(slot))
        return;
    // Recorded before the menu is shown, so the command that is posted later finds the slot.
    m_nSlot = slot;
    const bool zh = g_bChineseUI != 0;
    CMenu menu({
        MenuCommand(zh ? "读取" : "Load", res::preset::kMenuLoad),
        MenuCommand(zh ? "保存" : "Save", res::preset::kMenuSave),
        MenuCommand(zh ? "删除" : "Delete", res::preset::kMenuDelete),
    });
    POINT cursor {};
    GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_CENTERALIGN, cursor.x, cursor.y, &m_dialog);
}

void CPresetSlots::Store(int slot)
{
    CBitButton* button = Button(slot);
    if (button == nullptr)
        return;
    std::string name = button->GetWindowText();
    CInputSourceNameDlg entry;
    entry.SetNameBuffer(&name);
    if (entry.DoModal() != IDOK)
        return;
    if (IsBlankText(name)) {
        UiServices().MessageBox(
            &m_dialog, g_bChineseUI ? "组名不能全为空格!" : "The name can not be all spaces!", AfxGetAppName(), MB_OK);
        return;
    }
    BYTE* field = NameField(slot);
    // The name goes into the store first and is then copied whole into the live image header, so
    // both hold the same bytes.
    StringToField(field, kNameField, name);
    std::copy_n(field, image::kPresetNameSize, g_DeviceImage.Header().begin());
    if (m_pView != nullptr) {
        m_pView->ShowPresetCaption();
        m_pView->DownloadPreset(slot, 1);
    }
    // The dialog may have closed while the view reported.
    if (CBitButton* shown = Button(slot)) {
        // The text is re-read from the field, so the button shows the name as it was stored,
        // possibly shortened, rather than as it was typed.
        const std::string stored = BytesToString(field, kNameField);
        shown->SetWindowText(stored.empty() ? DefaultLabel(slot) : stored);
    }
}

void CPresetSlots::Recall()
{
    if (ValidSlot(m_nSlot) && m_pView != nullptr)
        m_pView->RequestPresetReadback(m_nSlot);
}

void CPresetSlots::Delete()
{
    const int slot = m_nSlot;
    if (!ValidSlot(slot))
        return;
    const int answer = UiServices().MessageBox(&m_dialog,
        g_bChineseUI ? "是否删除本组音效数据?" : "Are you delete this Source Data?", AfxGetAppName(), MB_OKCANCEL);
    // A cancelled question or an unsynchronised link changes nothing, not even the label.
    if (answer != IDOK || !g_bLinkSynced)
        return;
    StringToField(NameField(slot), kNameField, {});
    if (CBitButton* button = Button(slot))
        button->SetWindowText(DefaultLabel(slot));
    if (m_pView != nullptr)
        m_pView->SendSystemItem(SYS_PRESET_NAME, slot);
}
