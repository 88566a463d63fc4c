#pragma once
// The skinned slider: a static control drawn from a channel picture and a
// thumb picture, each with an optional active variant and an optional
// colour-key mask. It holds an integer range and a position; the position
// grows downward (vertical, the default) or rightward (horizontal). The value
// is the position (direct) or max - position (the default), so a vertical
// slider has its largest value at the top.
//
// It tells its parent by posting (wParam: control id, lParam: the position,
// not the value; the parent reads the value with GetValue):
// - WM_SLIDER_MOVING while a drag moves the thumb, at most once per tick of
//   timer 5 (50 ms), and when it gets the focus;
// - WM_SLIDER_MOVED when the left button is released over it, when a drag
//   ends because it lost the mouse capture, after each handled key and after
//   each wheel message.
// WM_SLIDER_ACTIVATE (sent) gives it the focus and shows it active. A buddy
// edit's highlight follows its focus; the edit shows the slider active with
// SetActive.
//
// Geometry (W x H the channel, tw x th the thumb, halves cut toward zero,
// margins mL, mT, mR, mB): the thumb's centre along the axis is
// trunc((H - mT - mB - th) * (p - min) / (max - min)) + mT + th / 2
// (vertical; horizontal alike with W, mL, mR, tw), its travel is
// mT + th/2 .. H - mB - th/2, and it is drawn at x = mL (vertical) or y = mT
// (horizontal). An empty range or travel puts the thumb at its first place.
//
// User-interface thread only.

#include <cstddef>
#include <functional>

#include "controls/BuddySlider.h"
#include "model/Filter.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Static.h"
#include "res/MessageIds.h"

class CDC;

class CBitmapSlider : public CStatic, public IFilterSlider, public IBuddySlider
{
public:
    // Id of the timer that paces the moving notices, and its period.
    static constexpr UINT_PTR kMovingTimer = 5;
    static constexpr UINT kMovingPeriodMs = 50;
    // The program's hand cursor resource.
    static constexpr UINT kHandCursorId = 213;
    // Colour that stands for the colour of the picture's pixel (px, py).
    static constexpr COLORREF kPixelColour = 0xFF000000;

    // Takes the hand cursor (the arrow is shown when it cannot be had).
    CBitmapSlider();
    ~CBitmapSlider() override;

    // --- range and position; redraw invalidates ---
    void SetRangeMin(int min, BOOL redraw = FALSE);
    void SetRangeMax(int max, BOOL redraw = FALSE);
    // Leaves the position alone.
    void SetRange(int min, int max, BOOL redraw = FALSE);
    // The position, held within the range; invalidates.
    void SetPos(int pos);
    // The position from a value (direct: the value, else max - value), held
    // within the range; repaints at once.
    void SetValue(int value) override;
    int GetValue() const;
    // Frequency placement by mode: 1 puts the position at max - the index of
    // the nearest table frequency, 2 at max + 192 - that index, 0 leaves it;
    // then holds it within the range and invalidates.
    void SetFreqValue(int hz) override;
    void SetFreqMode(int mode) { m_nFreqMode = mode; }
    // Whole hertz of the table point max - position (modes 0 and 1) or
    // max + 192 - position (mode 2); the index is held within the table.
    int GetFreqValue() const;
    int GetInvertedPos() const { return m_nMax - m_nPos; }
    // Position := max - v, not held within the range; invalidates.
    void SetInvertedPos(int v);
    // Step of Page Up / Page Down; returns the previous one.
    int SetPageSize(int size);
    void SetDirect(BOOL direct) { m_bDirect = direct; }
    // Swaps the direction of the arrow keys.
    void SetReverseArrows(BOOL reverse) { m_bReverseArrows = reverse; }
    void SetVertical(BOOL vertical) { m_bVertical = vertical; }

    // --- margins of the thumb's travel inside the channel, in pixels ---
    void SetMargin(int left, int top, int right, int bottom);
    void SetMarginLeft(int margin) { m_nMarginLeft = margin; }
    void SetMarginTop(int margin) { m_nMarginTop = margin; }
    void SetMarginRight(int margin) { m_nMarginRight = margin; }
    void SetMarginBottom(int margin) { m_nMarginBottom = margin; }

    // --- pictures ---
    // Loads the channel (and, when activeId is not 0, its active variant of
    // the same size, shown from the start of the travel to the thumb); with
    // transparent set, a mask makes the pixels of transColour (kPixelColour:
    // the colour of pixel (px, py)) show what lies below. Resizes the control
    // to the picture. id 0 removes the channel pictures and returns TRUE;
    // FALSE, with the channel pictures removed, when a bitmap cannot be loaded.
    BOOL SetBitmapChannel(UINT id, UINT activeId = 0, BOOL transparent = FALSE, COLORREF transColour = kPixelColour,
        int px = 0, int py = 0);
    // The same for the thumb (its active variant shows while dragged or
    // active); it must fit the channel (or the client area without one).
    BOOL SetBitmapThumb(UINT id, UINT activeId = 0, BOOL transparent = FALSE, COLORREF transColour = kPixelColour,
        int px = 0, int py = 0);

    // --- focus and state ---
    // The edit whose highlight follows this slider's focus (not owned; null
    // for none). Edit is CNumEdit: it must offer SetHighlight(BOOL) and live
    // as long as the slider.
    template <class Edit> void SetBuddyEdit(Edit* edit)
    {
        m_pBuddyEdit = edit;
        if (edit != nullptr)
            m_buddyHighlight = [edit](BOOL on) { edit->SetHighlight(on); };
        else
            m_buddyHighlight = nullptr;
    }
    void SetBuddyEdit(std::nullptr_t)
    {
        m_pBuddyEdit = nullptr;
        m_buddyHighlight = nullptr;
    }
    CWnd* GetBuddyEdit() const { return m_pBuddyEdit; }
    // Shown active or not (the buddy edit calls this on its focus changes).
    void SetActive(BOOL active) override;
    // Disabling ends a drag and releases the mouse.
    void Enable(BOOL enable = TRUE);
    void SetDrawFocusRect(BOOL draw = TRUE, BOOL redraw = FALSE);

    // --- geometry (see above) ---
    // Centre of the thumb along the axis for position pos.
    int ValueToPixel(int pos) const;
    // Position at a coordinate along the axis (not held within the range).
    int PixelToValue(int coordinate) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnCaptureChanged(CWnd* wnd) override;
    void OnDestroy() override;

private:
    struct Axis {
        int length; // channel length along the axis
        int thumb; // thumb length along the axis
        int marginLow; // margin at the start of the axis
        int marginHigh; // margin at the end
    };
    Axis GetAxis() const;
    int TravelLow() const;
    int TravelHigh() const;
    int Clamp(long long pos) const;
    void MoveTo(long long pos);
    void PostToParent(UINT message);
    // Ends a press: drag over, timer stopped.
    void EndPress();
    void DeleteChannel();
    void DeleteThumb();
    void DrawChannel(CDC& dc);
    void DrawThumb(CDC& dc);

    CWnd* m_pBuddyEdit = nullptr;
    std::function<void(BOOL)> m_buddyHighlight;
    int m_nFreqMode = 0;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bHandCursor = 1;
    int m_nMax = 100;
    int m_nMin = 0;
    int m_nPos = 0;
    int m_nPage = 20;
    BOOL m_bDirect = 0;
    BOOL m_bReverseArrows = 0;
    CRect m_rcClient;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nThumbWidth = 0;
    int m_nThumbHeight = 0;
    int m_nMarginLeft = 0;
    int m_nMarginRight = 0;
    int m_nMarginTop = 0;
    int m_nMarginBottom = 0;
    int m_nThumbBgX = -1;
    int m_nThumbBgY = -1;
    int m_nDragOffset = 0;
    BOOL m_bMoved = 0;
    BOOL m_bVertical = 1;
    BOOL m_bChannelActive = 0;
    BOOL m_bThumbActive = 0;
    BOOL m_bTransparentChannel = 0;
    BOOL m_bTransparentThumb = 0;
    BOOL m_bThumb = 0;
    BOOL m_bChannel = 0;
    BOOL m_bDragging = 0;
    BOOL m_bActive = 0;
    BOOL m_bFocusRectPending = 0;
    BOOL m_bDrawFocusRect = 1;
    BOOL m_bEnabled = 1;
    // The left button went down on the slider and has not come up: a loss of
    // the mouse capture in this state ends the press.
    bool m_bPressed = false;
    // Wheel movement not yet turned into steps (less than one notch of 120).
    int m_nWheelRest = 0;
    CBitmap m_bmChannel;
    CBitmap m_bmChannelMask;
    CBitmap m_bmChannelActive;
    CBitmap m_bmChannelActiveMask;
    CBitmap m_bmThumb;
    CBitmap m_bmThumbMask;
    CBitmap m_bmThumbActive;
    CBitmap m_bmThumbActiveMask;
    CBitmap m_bmThumbBg;
};
