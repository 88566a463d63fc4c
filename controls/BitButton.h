#pragma once
// CBitButton: the skinned push button. It paints one of six bitmap resources
// chosen by its checked state and by whether the mouse is over it and held
// down (the pressed picture only while the held button is also under the
// cursor), writes its caption over the bitmap in the colour and font of that
// state, and takes the size of the bitmap it paints. Disabled without a
// disabled picture, it draws the face of its state dimmed, with its caption. It never toggles
// itself: the owner sets the checked state. The preset dialogs' slot buttons
// (ids 2401..2406 in the save dialog, 2419..2424 in the load dialog) report a
// right click to every open preset dialog with WM_PRESET_SLOT_RCLICK (slot
// 1..6, 0). Bitmaps are loaded at every paint; nothing is cached.
// User-interface thread only.

#include <array>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Button.h"

class CBitButton : public CButton
{
public:
    CBitButton();

    // Unchecked normal, hover, pressed, then the checked ones; a checked id
    // of 0 takes the unchecked id of its state. Repaints.
    void SetBitmaps(UINT normal, UINT hover, UINT pressed, UINT checkedNormal, UINT checkedHover, UINT checkedPressed);
    // The six ids as SetBitmaps stored them, in its order.
    std::array<UINT, 6> GetBitmaps() const
    {
        return { m_nBitmaps[0], m_nBitmaps[1], m_nBitmaps[2], m_nCheckedBitmaps[0], m_nCheckedBitmaps[1],
            m_nCheckedBitmaps[2] };
    }
    // Stored unchanged, in the same order; no repaint.
    void SetTextColors(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF checkedNormal, COLORREF checkedHover,
        COLORREF checkedPressed);
    // Not owned; a null checked font takes the unchecked font of its state. No repaint.
    void SetFonts(
        CFont* normal, CFont* hover, CFont* pressed, CFont* checkedNormal, CFont* checkedHover, CFont* checkedPressed);
    // Unchecking takes the hover look from the linked buttons. Repaints.
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_bChecked; }
    // Hiding (SW_HIDE) also forgets the linked buttons. Nonzero when the window was visible before.
    virtual BOOL ShowWindow(int cmdShow);
    // Not owned; either may be null.
    void SetLinkedButtons(CBitButton* first, CBitButton* second);

    void SetDisabledBitmaps(UINT unchecked, UINT checked);
    void SetAltNormalBitmaps(UINT unchecked, UINT checked);
    void SetAltNormal(BOOL on);
    void SetDisabledTextColor(COLORREF color) { m_crDisabled = color; }
    void SetDisabledFont(CFont* font) { m_pDisabledFont = font; }
    // DT_ flags of the disabled caption; DT_VCENTER | DT_SINGLELINE are always added.
    void SetDisabledTextFormat(UINT format) { m_nDisabledFormat = format; }
    void SetDisabledTextOffset(int offset) { m_nDisabledOffset = offset; }
    void SetMultiLine(BOOL on, int topMargin);
    void SetTag(int tag) { m_nTag = tag; }
    int GetTag() const { return m_nTag; }

    // What the next paint uses: by the checked, hover and pressed state, or
    // the disabled row when disabled is true.
    struct Look {
        UINT bitmap;
        COLORREF color;
        CFont* font;
    };
    Look CurrentLook(bool disabled) const;
    bool IsHover() const { return m_bHover != FALSE; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The slot (1..6) that a right click on control id reports, 0 for none.
    static int SlotOfId(int id);

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    enum { kNormal, kHover, kPressed };
    // The caption keeps this many pixels from either side of the face, and
    // is centred this much left of the face's centre where it has the room.
    static constexpr int kCaptionMargin = 1, kCaptionShift = 10;
    void Paint(LPDRAWITEMSTRUCT item);
    // The single-line caption in the selected font, fitted to the face.
    void DrawFittedCaption(CDC& dc, const std::string& caption, CRect client);
    void SetLinkedHover(BOOL hover);
    void Repaint(BOOL erase);
    // True when this button is one of the open preset dialogs' own slot buttons.
    bool IsPresetSlotButton() const;

    int m_nDrawType = 0;
    LPDRAWITEMSTRUCT m_pItem = nullptr;
    UINT m_nBitmaps[3] = {};
    UINT m_nAltBitmap = 0;
    COLORREF m_crText[3] = { RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255) };
    CFont* m_pFonts[3] = {};
    BOOL m_bChecked = FALSE;
    UINT m_nCheckedBitmaps[3] = {};
    UINT m_nAltCheckedBitmap = 0;
    COLORREF m_crCheckedText[3] = { RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255) };
    CFont* m_pCheckedFonts[3] = {};
    CFont* m_pDisabledFont = nullptr;
    UINT m_nDisabledCheckedBitmap = 0;
    UINT m_nDisabledBitmap = 0;
    COLORREF m_crDisabled = RGB(0, 0, 0);
    UINT m_nDisabledFormat = 0x1; // DT_CENTER
    BOOL m_bHover = FALSE;
    BOOL m_bAltNormal = FALSE;
    BOOL m_bPressed = FALSE;
    int m_nAlign = 1;
    BOOL m_bMultiLine = FALSE;
    int m_nTopMargin = 4;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bUseHandCursor = TRUE;
    int m_nDisabledOffset = 0;
    int m_nTag = -1;
    CBitButton* m_pLinked[2] = {};
};
