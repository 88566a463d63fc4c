#pragma once
// CDelayDlg: the delay manager (template 361), a modal picture of the
// listening room with a delay box and spin for each of the first six outputs
// at the current listening position, four position buttons, a button that
// cycles the delay unit (g_nDelayUnit: 0 milliseconds, 1 centimetres, 2
// inches) and buttons that open and save a mode file. Every change goes to
// the view at once (IMainViewForDialogs: SetOutputDelay, SelectDelayPosition,
// ShowPositionDelays, CallLoadModeFile, CallSaveModeFile); OK and Cancel only
// close, undoing nothing.
//
// Values: a stored position index above 3 reads as position 3; a stored
// delay outside 0..960 steps shows as the nearest end, and the output keeps
// its delay until that box is changed.
//
// Keys: key-downs go to the focused control without the dialog's keys;
// Enter and Escape first move the focus to the dialog (committing the box
// that had it), so neither closes it.
//
// The opener calls SetView and runs it modally; it places itself at (10, 30)
// on the screen. User-interface thread only.

#include <array>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"
#include "res/DelayManagerTemplate.h"

class IMainViewForDialogs;

class CDelayDlg : public CDialog
{
public:
    explicit CDelayDlg(CWnd* parent = nullptr);

    // Not owned; null asks nothing of the view.
    void SetView(IMainViewForDialogs* view) { m_pView = view; }

    // Checks the current position's button and shows its six delays.
    void LoadPosition();
    // Box or spin of output i changed: the view sets the output's delay.
    void OnDelayChanged(int i);
    // Position button p: another position becomes the current one.
    void OnPosition(int p);
    // The next delay unit, shown here and on the surface.
    void OnUnitButton();
    void OnOpenModeFile();
    void OnSaveModeFile();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    const MessageMap* GetMessageMap() const override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    static constexpr int kOutputs = res::delay::kOutputs;
    static constexpr int kPositions = res::delay::kPositions;

    void InitControls();
    // The unit button's images for the unit now in g_nDelayUnit.
    void ShowUnitButton();

    IMainViewForDialogs* m_pView = nullptr;
    CBitmap m_bmEnglish;
    CBitmap m_bmChinese;
    int m_nPosition = 0; // the position shown, 0..3
    int m_nDelay = 0; // the delay last sent, in steps
    CXPButton* m_pCheckedPosition = nullptr;
    // The steps each box shows: a command that leaves it there sends nothing.
    std::array<int, kOutputs> m_shown {};

    std::array<CNumEdit, kOutputs> m_boxes;
    std::array<CNumSpin, kOutputs> m_spins;
    std::array<CXPButton, kPositions> m_btnPositions;
    CXPButton m_btnUnit;
    CXPButton m_btnOpen;
    CXPButton m_btnSave;
    CXPButton m_btnOK;
    CXPButton m_btnCancel;
};
