#pragma once
// CXPButton: the hover bitmap button. It paints one of six bitmap resources
// (checked trio first) by its checked state and by whether the mouse is over
// it and held down, at once into its own window whenever a setter changes
// its look and on every owner-draw request, sizing the window to the bitmap.
// It draws no caption (the bitmaps carry the labels). A new button is
// unchecked, as its base reports it, so it shows the state its owner gives it
// from the start (an owner whose skin is a checked trio alone checks it).
// With auto-repeat on, holding the left button posts
// WM_XPBUTTON_REPEAT (control id, count 1, 2, ...) to the parent every 80 ms
// (timer 7) until the button comes up. The template buttons carry
// BS_OWNERDRAW themselves. User-interface thread only.

#include <array>
#include <string>

#include "platform/ui/Button.h"

class CXPButton : public CButton
{
public:
    static constexpr UINT_PTR kRepeatTimer = 7;
    static constexpr UINT kRepeatMs = 80;

    CXPButton();

    // Checked normal, hover, pressed, then unchecked normal, hover, pressed;
    // stored unchanged (an id of 0 paints nothing). Paints at once.
    void SetBitmaps(UINT checkedNormal, UINT checkedHover, UINT checkedPressed, UINT normal, UINT hover, UINT pressed);
    // The six ids as SetBitmaps took them, in its order.
    std::array<UINT, 6> GetBitmaps() const
    {
        return { m_nCheckedBitmaps[0], m_nCheckedBitmaps[1], m_nCheckedBitmaps[2], m_nBitmaps[0], m_nBitmaps[1],
            m_nBitmaps[2] };
    }
    // Paints at once; the base's check state follows.
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_bChecked; }
    void SetAutoRepeat(BOOL on) { m_bAutoRepeat = on; }
    // Repeat notices posted since the left button last went down; 0 once it is up.
    int GetRepeatCount() const { return m_nRepeatCount; }

    void SetDisabledBitmaps(UINT checked, UINT unchecked);
    // Paints at once, then disables the window (nonzero) or enables it (0).
    void SetDisabledLook(BOOL on);
    // Paints at once.
    void SetFixedBitmaps(UINT checked, UINT unchecked);
    // Paints at once when the value changes.
    void SetFixed(BOOL on);
    BOOL GetFixed() const { return m_bFixed; }
    void SetSound(BOOL on) { m_bSound = on; }
    BOOL GetSound() const { return m_bSound; }
    void SetSoundName(BOOL on, const std::string& name);
    void SetCursorOn(BOOL on) { m_bUseHandCursor = on; }
    BOOL IsHover() const { return m_bHover; }
    // A label drawn over the button: after each paint it invalidates its own
    // rectangle in its parent, with erasing. Not owned; null for none.
    void SetPartner(CWnd* partner) { m_pPartner = partner; }
    // Caption colours (normal, hover, pressed); painting draws no caption.
    void SetTextColor(COLORREF color);
    void SetHoverTextColor(COLORREF color);
    void SetPressedTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetHoverTextColor() const { return m_crHoverText; }
    COLORREF GetPressedTextColor() const { return m_crPressedText; }

    // The bitmap id the next paint uses; 0 paints nothing.
    UINT CurrentBitmapId() const;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    // An owner-drawn button's window is not erased: a state without a picture keeps what it showed.
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    void Paint();
    void PlayEnterSound();

    UINT m_nBitmaps[3] = {}; // unchecked normal, hover, pressed
    UINT m_nCheckedBitmaps[3] = {};
    UINT m_nDisabledCheckedBitmap = 0;
    UINT m_nDisabledBitmap = 0;
    UINT m_nFixedBitmap = 0;
    UINT m_nFixedCheckedBitmap = 0;
    BOOL m_bSound = FALSE;
    BOOL m_bChecked = FALSE;
    BOOL m_bFixed = FALSE;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bUseHandCursor = TRUE;
    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
    std::string m_strSoundName;
    BOOL m_bSoundName = FALSE;
    BOOL m_bDisabledLook = FALSE;
    BOOL m_bAutoRepeat = FALSE;
    CWnd* m_pPartner = nullptr;
    int m_nRepeatCount = 0;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crHoverText = RGB(255, 0, 0);
    COLORREF m_crPressedText = RGB(255, 0, 0);
};
