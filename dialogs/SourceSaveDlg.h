#pragma once
// CSourceSaveDlg: the preset store window (template 457), modal, run by the
// main view from its preset menu after SetView. Its six slot buttons store
// the current settings into the processor's preset of that slot under a name
// the user enters (the store road of CPresetSlots); a right click on a slot
// offers recall, store and delete. The save button writes either the current
// settings to a single-preset file (".dsps") at once, or, with the
// all-presets choice, has the six presets read back from the processor into
// the stores; the view writes the all-presets file (".dspa") when the last
// block has arrived (WM_LINK_ALL_PRESETS_READ), whether or not this window is
// still open.
//
// The extension is appended to the path chosen unless its name already ends
// with it, in any case ("show" and "show.DSPS" give "show.dsps" and
// "show.DSPS"). The file dialog asks nothing; this window asks before
// replacing the file it will actually write.
//
// g_pSourceSaveWnd (controls/PresetDialogs.h) holds the window from its
// initialisation until it is destroyed, so the slot buttons' right clicks
// reach it; the view calls CallUpdateSlotNames when preset names arrive.
// Enter and Escape end the window (IDOK, IDCANCEL); Enter on a slot never
// stores. User-interface thread only.

#include <array>
#include <string>

#include "controls/BitButton.h"
#include "dialogs/PresetSlots.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageMap.h"
#include "res/PresetStoreTemplates.h"

class IMainViewForDialogs;

class CSourceSaveDlg : public CDialog
{
public:
    static constexpr UINT IDD = res::preset::kStoreTemplate;

    explicit CSourceSaveDlg(IMainViewForDialogs* view = nullptr);
    ~CSourceSaveDlg() override;

    // Not owned; the view calls it before each run.
    void SetView(IMainViewForDialogs* view);
    // Relabels the six slots (the label rule of CPresetSlots). Takes no lock
    // and waits for nothing; nothing before the window exists.
    void UpdateSlotNames();
    void CallUpdateSlotNames() { UpdateSlotNames(); }
    // The slot of the last right click, 0 before any in this run.
    int GetSlot() const { return m_slots.GetSlot(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    // Slot button 2401 + n: the store road of slot n + 1.
    void OnSlot(int n);
    void OnSaveFile();
    void OnChooseAllPresets();
    void OnChooseOnePreset();
    LRESULT OnSlotRightClick(WPARAM slot, LPARAM);
    void OnMenuLoad();
    void OnMenuSave();
    void OnMenuDelete();

    // The file dialog with this filter; the chosen path with ".ext" appended,
    // after the question when that file exists. Empty when the user declined.
    std::string AskSavePath(const char* filter, const char* ext, std::string* title);
    void SaveOnePresetFile();
    void SaveAllPresetsFile();
    void ReleaseWindowPointer();

    CEdit m_editUnused;
    std::array<CBitButton, CPresetSlots::kSlots> m_btnSlots; // slot 1 first
    CBitButton m_btnHidden;
    CBitButton m_btnSaveFile;
    CBitButton m_btnAllPresets;
    CBitButton m_btnOnePreset;
    CBitmap m_bmChinese;
    CBitmap m_bmEnglish;
    IMainViewForDialogs* m_pView = nullptr;
    CPresetSlots m_slots;
};
