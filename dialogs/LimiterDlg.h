#pragma once
// CLimiterDlg: the level grid, a modeless window without caption or border
// (template 402). For each of the ten outputs it shows level bytes 0..7 as a
// column of horizontal sliders with value boxes and writes every change into
// the output (CKTV_OutData::SetLevelsA for positions 0..7, SetLevelsB for
// 8..11), from where the link sends the output's level group; then it asks
// the view to refresh its mix buttons. It also holds, hidden, three boxes
// and an attack list that edit bytes 0..2 of g_LimiterSystem and have the
// view send the setup item (64) when a byte changes.
//
// The view constructs it, calls SetView, SetChannel and SetData, creates it
// with Create (parent: the view), moves it to GetWidth x GetHeight and shows
// it; the close button posts WM_LIMITERDLG_CLOSED (0, 0) to the view, which
// destroys it. Whoever changes the outputs' level bytes while it exists
// calls UpdateGrid.
//
// Values: the grid shows a byte above 100 as 100 and the output keeps that
// byte until its own cell is changed; a change at one position writes only
// that position's byte. Columns 10 and 11 stand for no output: their cells
// change nothing.
//
// Keys: key-downs go to the focused control without dialog keys, so Tab,
// Enter and Escape neither move the focus nor close the window; one press of
// Enter in a shown value box commits it and moves the focus to the next shown
// box, from the last to the first.
//
// Window drag: a left-button press in the top 30 pixels moves the window
// with the mouse until the button is released.
//
// User-interface thread only.

#include <array>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/WindowDrag.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"
#include "res/LevelGridTemplate.h"

class CKTV_Data;
class IMainViewForDialogs;

class CLimiterDlg : public CDialog
{
public:
    // Height of the band that drags the window, in pixels.
    static constexpr int kDragBand = 30;

    explicit CLimiterDlg(CWnd* parent = nullptr);
    ~CLimiterDlg() override;

    // Not owned; either may be null (then nothing is asked of the view, or
    // nothing is read or written of the model).
    void SetView(IMainViewForDialogs* view) { m_pView = view; }
    void SetData(CKTV_Data* data) { m_pData = data; }
    // The output the surface had selected when the grid opened (kept only).
    void SetChannel(int channel) { m_nChannel = channel; }
    // The background bitmap's size in pixels (1069 x 388).
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // Shows positions 0..9 of the ten outputs' level bytes, each held to
    // 0..100; changes nothing in the model. Nothing before the window exists.
    void UpdateGrid();
    // The slider of this id was moved (or took the focus): its output's
    // level byte at its position takes the slider's value unless the slider
    // still shows the byte, the output's level group A (positions 0..7) or B
    // (8..11) is stamped, the cell's box shows the value and the view
    // refreshes its mix buttons. Other ids and columns 10, 11: nothing.
    void OnLevelChanged(UINT sliderId);
    // A cell's value box (2582..2725) or spin (2730..2873) changed: when its
    // value differs from the slider's, the slider takes it and OnLevelChanged.
    void OnCellCommand(UINT id);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    const MessageMap* GetMessageMap() const override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    // A slider's move (wParam: its id); the attack list's choice (wParam: its id).
    LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnAttackMessage(WPARAM wParam, LPARAM lParam);
    // Cell n's value box or spin changed.
    void OnCellAt(int n);
    void InitSetupControls();
    void InitCells();
    void OnButtonClose();
    // Setup byte b (0..2) from its spin.
    void OnSetupByte(int b);
    void OnAttackSelChange(UINT listId);
    // Stores v in setup byte b and has the view send the setup item.
    void StoreSetupByte(int b, BYTE v);
    // Shows g_LimiterSystem's bytes 0..2 in the setup boxes and the attack list.
    void LoadSetupControls();
    // Enter in a shown value box: the focus to the next shown box.
    void FocusNextBox();

    static constexpr int kCells = res::grid::kCells;

    IMainViewForDialogs* m_pView = nullptr;
    CKTV_Data* m_pData = nullptr;
    int m_nChannel = 0;
    CBitmap m_bmBackground;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CWindowDrag m_drag; // by the top band

    std::array<CBitmapSlider, kCells> m_sliders;
    std::array<CNumEdit, kCells> m_boxes;
    std::array<CNumSpin, kCells> m_spins;
    CBitButton m_btnClose;
    CComBoxBtn m_cbAttack;
    std::array<CNumEdit, res::grid::kSetupBytes> m_setupBoxes;
    std::array<CNumSpin, res::grid::kSetupBytes> m_setupSpins;
};
