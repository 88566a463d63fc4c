#pragma once
// The numeric edit: a single-line edit that holds one parameter as an integer
// device step (m_nValue, within m_nMin..m_nMax) and shows it in display units
// as its value kind (NumEditKind.h) formats it.
//
// The owner binds it as a child control, sets kind, step, offset and range,
// writes values with SetValue and reads them with GetValue when the field
// tells it of a change: WM_COMMAND sent to the parent, wParam the control id
// (notification code 0), lParam the field's handle. It is sent when the field
// loses the focus after the user changed its text (the typed number, clamped
// into range, is stored and shown again), and on every left-button press in
// the field. Leaving a field whose text the user did not change sends nothing.
//
// Look: highlighted (black text on m_crHighlight) while the field or its buddy
// slider has the focus, otherwise white text on the parent's picture; with
// EnableColours(FALSE) the parent's normal edit colours. Every change of text
// or highlight repaints the field's area of the parent.
//
// All members run on the user-interface thread. The text-writing members
// (SetKind, SetValue, SetTemperature, Refresh) need the window to exist; before
// that they store and leave the text alone.

#include <string>

#include "controls/BuddySlider.h"
#include "controls/NumEditKind.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Edit.h"

class CNumEdit : public CEdit
{
public:
    CNumEdit();
    ~CNumEdit() override;

    // Sets the range and the value to min; the text is not rewritten.
    void SetRange(int min, int max);
    // Stores v and shows it when min <= v <= max; otherwise nothing at all.
    void SetValue(int v);
    // The step: when the user changed the text since it was last read, the
    // kind's parser reads it first (a refused text keeps the step) and the
    // modified flag is cleared.
    int GetValue();
    // Display units per step and display offset; nothing is redrawn.
    void SetStep(double step) { m_dStep = step; }
    void SetOffset(double offset) { m_dOffset = offset; }
    // Sets the value kind (0..34) and the unit text, then shows the value.
    void SetKind(int kind, const std::string& unit = {});
    int GetKind() const { return m_nKind; }
    // Air temperature as degrees C + 50 for the distance kinds; shows the value again.
    void SetTemperature(int code);
    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL modified) { m_bModified = modified; }
    // Shows the field highlighted or not; repaints only on a change.
    void SetHighlight(BOOL on);
    // The field chooses its own colours (on) or leaves them to the parent.
    void EnableColours(BOOL on) { m_bOwnColours = on; }
    // The slider shown active with this field (not owned; null for none).
    void SetBuddySlider(IBuddySlider* slider) { m_pBuddySlider = slider; }
    // Writes the kind's text for the value (kinds that show nothing leave the
    // text) and repaints the field's area of the parent; returns TRUE.
    virtual BOOL Refresh();

protected:
    void OnKillFocus(CWnd* newWnd) override;
    BOOL OnReflectedCommand(UINT code) override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    NumEditContext Context() const;
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
    // Invalidates (with erasing) the field's rectangle in the parent window.
    void InvalidateInParent();

    IBuddySlider* m_pBuddySlider = nullptr;
    int m_nValue = 0;
    int m_nKind = 0;
    int m_nMax = 0;
    int m_nMin = 0;
    BOOL m_bModified = FALSE;
    double m_dStep = 0.0;
    double m_dOffset = 0.0;
    int m_nTempCode = 75;
    std::string m_strUnit;
    CBrush m_brHighlight;
    COLORREF m_crHighlight = RGB(137, 172, 209);
    BOOL m_bHighlight = FALSE;
    BOOL m_bOwnColours = TRUE;
};
