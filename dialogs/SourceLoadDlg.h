#pragma once
// CSourceLoadDlg: the preset recall window (template 456), modal, run by the
// main view from its preset menu after SetView. Its six slot buttons recall
// the processor's preset of that slot into the live settings, only while
// the model is synchronised with the processor (a recall still running makes
// further clicks do nothing); a right click on a slot offers recall (without
// that test), rename-and-store and delete (CPresetSlots). The open button
// loads a single-preset file (".dsps") or an all-presets file (".dspa"),
// chosen by the text after the path's last "." (case counts: "SHOW.DSPS" is
// no preset file), into the
// model and sends it to the processor; any other name does nothing.
//
// g_pSourceLoadWnd (controls/PresetDialogs.h) holds the window from its
// initialisation until it is destroyed, so the slot buttons' right clicks
// reach it; the view calls CallUpdateSlotNames when preset names arrive.
// Opening a file does not relabel the slots. Enter and Escape end the window
// (IDOK, IDCANCEL); Enter on a slot never recalls. User-interface thread.

#include <array>
#include <string>

#include "controls/BitButton.h"
#include "dialogs/PresetSlots.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageMap.h"
#include "res/PresetRecallTemplate.h"

class IMainViewForDialogs;

class CSourceLoadDlg : public CDialog
{
public:
    static constexpr UINT IDD = res::recall::kTemplate;

    explicit CSourceLoadDlg(IMainViewForDialogs* view = nullptr);
    ~CSourceLoadDlg() override;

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
    // Slot button 2419 + n: recall of preset n + 1 while synchronised.
    void OnSlot(int n);
    void OnOpenFile();
    LRESULT OnSlotRightClick(WPARAM slot, LPARAM);
    void OnMenuLoad();
    void OnMenuSave();
    void OnMenuDelete();

    // The file's load, transfer, caption and refresh; its message on a refusal.
    void OpenPresetFile(const std::string& path, const std::string& title);
    void OpenAllPresetsFile(const std::string& path, const std::string& title);
    void ShowFileError(const char* chinese, const char* english);
    void ReleaseWindowPointer();

    CEdit m_editUnused;
    std::array<CBitButton, CPresetSlots::kSlots> m_btnSlots; // slot 1 first
    CBitButton m_btnHidden;
    CBitButton m_btnOpenFile;
    CBitmap m_bmChinese;
    CBitmap m_bmEnglish;
    IMainViewForDialogs* m_pView = nullptr;
    CPresetSlots m_slots;
};
