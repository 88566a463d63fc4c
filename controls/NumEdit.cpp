/*
 * Keeps the integer step in m_nValue and converts between it and the window text with the
 * NumEditKind functions. Each call gets a Context snapshot of range, step, offset, temperature
 * code, unit and the global language flag. The user's typing sets m_bModified through EN_UPDATE.
 * GetValue parses that text on demand, and OnKillFocus validates it, clamps it, rewrites the text
 * and notifies the parent. The field draws over the parent's picture with a null brush, so every
 * visible change invalidates the field's rectangle in the parent.
 */
#include "controls/NumEdit.h"

#include "image/SharedGlobals.h"
#include "platform/gdi/Dc.h"

CNumEdit::CNumEdit()
{
    m_brHighlight.CreateSolidBrush(m_crHighlight);
}

CNumEdit::~CNumEdit()
{
    m_brHighlight.DeleteObject();
}

NumEditContext CNumEdit::Context() const
{
    NumEditContext ctx;
    ctx.min = m_nMin;
    ctx.max = m_nMax;
    ctx.step = m_dStep;
    ctx.offset = m_dOffset;
    ctx.tempCode = m_nTempCode;
    // The language is read on every call, so a language change shows at the next format without
    // any setter.
    ctx.chinese = g_bChineseUI.load() != 0;
    ctx.unit = m_strUnit;
    return ctx;
}

void CNumEdit::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    m_nValue = min;
}

void CNumEdit::SetValue(int v)
{
    if (v < m_nMin || v > m_nMax)
        return;
    m_nValue = v;
    Refresh();
}

int CNumEdit::GetValue()
{
    if (m_bModified) {
        if (const auto v = NumEditParse(m_nKind, GetWindowText(), Context()))
            m_nValue = *v;
        m_bModified = FALSE;
    }
    return m_nValue;
}

void CNumEdit::SetKind(int kind, const std::string& unit)
{
    m_nKind = kind;
    m_strUnit = unit;
    Refresh();
}

void CNumEdit::SetTemperature(int code)
{
    m_nTempCode = code;
    Refresh();
}

void CNumEdit::SetHighlight(BOOL on)
{
    if ((on != FALSE) == (m_bHighlight != FALSE))
        return;
    m_bHighlight = on;
    InvalidateInParent();
}

BOOL CNumEdit::Refresh()
{
    // Only this kind clamps the stored step itself before formatting. The other kinds format
    // whatever lies in m_nValue, several of them clamping only the value shown.
    if (m_nKind == NEK_GAIN_DB_FREE)
        m_nValue = NumEditClamp(m_nValue, Context());
    if (GetSafeHwnd() == nullptr)
        return TRUE;
    if (const auto text = NumEditFormat(m_nKind, m_nValue, Context()))
        SetWindowText(*text);
    InvalidateInParent();
    return TRUE;
}

void CNumEdit::InvalidateInParent()
{
    CWnd* parent = GetParent();
    if (parent == nullptr || GetSafeHwnd() == nullptr)
        return;
    CRect rc;
    GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    parent->InvalidateRect(&rc, TRUE);
}

void CNumEdit::OnKillFocus(CWnd* newWnd)
{
    const HWND self = GetSafeHwnd();
    CEdit::OnKillFocus(newWnd);
    // The base handler may destroy the window. If the handle no longer maps to this object,
    // nothing more is touched.
    if (CWnd::FromHandle(self) != this)
        return;
    const NumEditCommit commit = NumEditValidate(m_nKind, GetWindowText(), m_nValue, m_bModified, Context());
    m_nValue = commit.value;
    if (commit.rewrite) {
        Refresh();
        // The parent's WM_COMMAND handler may destroy the field, so the handle is checked again
        // afterwards.
        NotifyParent(0);
        if (CWnd::FromHandle(self) != this)
            return;
    }
    m_bHighlight = FALSE;
    InvalidateInParent();
    if (m_pBuddySlider != nullptr)
        m_pBuddySlider->SetActive(FALSE);
}

BOOL CNumEdit::OnReflectedCommand(UINT code)
{
    switch (code) {
    case EN_SETFOCUS:
        m_bHighlight = TRUE;
        InvalidateInParent();
        if (m_pBuddySlider != nullptr)
            m_pBuddySlider->SetActive(TRUE);
        if (IsReadOnly())
            HideCaret();
        else
            SetSel(0, -1);
        return TRUE;
    case EN_UPDATE:
        // Only the user's edits count; a text the program writes clears GetModify.
        if (GetModify())
            m_bModified = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

HBRUSH CNumEdit::CtlColor(CDC* dc, UINT)
{
    if (!m_bOwnColours || dc == nullptr)
        return nullptr;
    if (m_bHighlight) {
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(m_crHighlight);
        return &m_brHighlight;
    }
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    // The null brush leaves the parent's picture under the white text. OnEraseBkgnd returning TRUE
    // keeps the edit from painting over that picture.
    return static_cast<CBrush*>(GetStockObject(NULL_BRUSH));
}

void CNumEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    InvalidateInParent();
    CEdit::OnChar(ch, repeat, flags);
}

void CNumEdit::OnLButtonDown(UINT flags, CPoint point)
{
    const HWND self = GetSafeHwnd();
    if (GetParent() != nullptr) {
        NotifyParent(0);
        if (CWnd::FromHandle(self) != this)
            return;
    }
    if (CWnd::GetFocus() == this) {
        CEdit::OnLButtonDown(flags, point);
        if (IsReadOnly())
            HideCaret();
    } else {
        // A press on an unfocused field only takes the focus and is not passed on to the edit. The
        // whole-text selection made in EN_SETFOCUS therefore stands.
        SetFocus();
    }
}

void CNumEdit::OnLButtonDblClk(UINT flags, CPoint point)
{
    CEdit::OnLButtonDblClk(flags, point);
    PostMessage(WM_SETFOCUS, 0, 0);
}

void CNumEdit::OnMouseMove(UINT flags, CPoint point)
{
    if (IsReadOnly()) {
        HideCaret();
        return;
    }
    CEdit::OnMouseMove(flags, point);
}

BOOL CNumEdit::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
