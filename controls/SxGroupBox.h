#pragma once
// An owner-painted group frame with a title in the frame's top line: flat
// (one line), double (two lines, the second outside the first) or etched (a
// dark and a light line) in the two line colours, the disabled colours while
// the window is disabled (then without title). The title sits left, right or
// centred, indented from the frame's corner, in the title font and colour.
// It paints only in its paint handler; it sends no notifications.
//
// The set-up (when the window is bound, and by Refresh) reads the title from
// the window text, the alignment from BS_LEFT/BS_RIGHT/BS_CENTER, the frame
// rectangle from the window's client area shrunk for WS_EX_DLGMODALFRAME,
// WS_EX_CLIENTEDGE and WS_EX_STATICEDGE, and hides the title for the extended
// styles 0xC0. User-interface thread only.

#include <string>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Button.h"

// A logical font from height (tenths of a point for the group box's fonts),
// weight, italic flag and face; the face must be shorter than 32 characters
// (a longer one is reported and cut).
struct CSxLogFont : LOGFONT {
    CSxLogFont(LONG height, LONG weight, BYTE italic, const std::string& face);
    BYTE lfOutPrecision = 3; // stroke
    BYTE lfClipPrecision = 2; // stroke
    BYTE lfQuality = 2; // proof
    BYTE lfPitchAndFamily = 0;
};

class CSxGroupBox : public CButton
{
public:
    static constexpr int kAlignLeft = 256, kAlignRight = 512, kAlignCenter = 768;
    static constexpr int kStyleFlat = 0x8000, kStyleDouble = 12, kStyleEtched = 11;

    CSxGroupBox();

    // Title and window text; with redraw, invalidates with erasing and paints at once.
    void SetText(const std::string& title, BOOL redraw = TRUE);
    // A colour of 0 takes the matching disabled colour; with redraw, invalidates without erasing.
    void SetLineColors(COLORREF first, COLORREF second, BOOL redraw = TRUE);
    void GetLineColors(COLORREF* first, COLORREF* second) const;
    void SetTextColor(COLORREF color, BOOL redraw = TRUE);
    // The title font from a description (height in tenths of a point); null
    // gives 8 points, weight 400, "MS Sans Serif". Hides CWnd::SetFont.
    void SetFont(const LOGFONT* font);
    // kAlignLeft, kAlignRight or kAlignCenter; anything else is left.
    void SetAlignment(int alignment);
    // Title indent from the frame's corner and raise above the line, in pixels.
    void SetTextIndent(int indent, int raise);
    // kStyleFlat, kStyleDouble or kStyleEtched; anything else is etched.
    void SetBoxStyle(int style);
    // Line width in pixels (at least 1).
    void SetLineWidth(int width);
    // Repeats the set-up, invalidates with erasing and paints at once.
    void Refresh();

protected:
    void PreSubclassWindow() override;
    void OnPaint() override;

private:
    void SetUp();
    void CreateTitleFont(const LOGFONT& lf);

    COLORREF m_crFirst;
    COLORREF m_crSecond;
    COLORREF m_crFirstDisabled;
    COLORREF m_crSecondDisabled;
    BYTE m_bHideTitle = 0;
    int m_nLineWidth = 1;
    COLORREF m_crTitle = RGB(0, 0, 0);
    CFont m_fontTitle;
    std::string m_strTitle;
    int m_nAlignment = kAlignLeft;
    int m_nIndent = 8;
    int m_nRaise = 0;
    int m_nBoxStyle = kStyleEtched;
    CRect m_rcFrame;
};
