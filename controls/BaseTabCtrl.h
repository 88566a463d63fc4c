#pragma once
// A tab control that paints its background strips in a colour of its own and
// can hand the drawing of its tabs and borders to virtual operations.
//
// Draw modes: 0 the control draws itself; 1 it draws itself and asks for
// each tab's face (TCS_OWNERDRAWFIXED, DrawItem); 2 this class paints the
// whole control: the main border, then every tab but the selected one from
// the last to the first, then the selected tab, each face (DrawItem) with its
// border (DrawItemBorder). Derived classes must override the three drawing
// operations; the base versions draw nothing.
//
// The hand cursor shows over tabs that can be selected: neither the selected
// tab nor tab 3.
//
// User-interface thread only.

#include "platform/ui/TabCtrl.h"

class CBaseTabCtrl : public CTabCtrl
{
public:
    static constexpr COLORREF kSystemColor = static_cast<COLORREF>(-1);
    // The tab that never takes the hand cursor.
    static constexpr int kSpecialTab = 3;

    explicit CBaseTabCtrl(int drawMode = 0);
    ~CBaseTabCtrl() override;

    // The background colour; kSystemColor means COLOR_3DFACE. Repaints with
    // erasing when the window exists.
    void SetBkgndColor(COLORREF color);
    COLORREF GetBkgndColor() const { return m_crBack; }
    // Draw mode 0..2; FALSE (and nothing changes) for any other mode.
    BOOL EnableDraw(int mode);
    int GetDrawMode() const { return m_nDrawMode; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    virtual void DrawMainBorder(LPDRAWITEMSTRUCT item);
    virtual void DrawItemBorder(LPDRAWITEMSTRUCT item);
    virtual COLORREF GetTabColor(BOOL selected);
    virtual COLORREF GetTabTextColor(BOOL selected);

protected:
    void PreSubclassWindow() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    // The background colour with kSystemColor resolved.
    COLORREF BackColor() const;

    COLORREF m_crBack = kSystemColor;
    int m_nDrawMode = 0;
    HCURSOR m_hHandCursor = nullptr;
    BOOL m_bOverTab = FALSE;
};
