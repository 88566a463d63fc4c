/*
 * Implements a bitmap-skinned, owner-drawn button that stands in for a combo box by owning a
 * CDropWnd popup list. CreateList must run after the button has its window and before items are
 * added, since AddString, GetCurSel and GetCount return -1 or 0 while no drop window exists. A
 * press opens the list through OpenList. A pick in the list comes back as WM_COMBOBTN_SELCHANGE
 * through WindowProc to OnListSelChange, which updates the caption and posts the same message id
 * to the owner. The mouse-tracking flags m_bTracking and m_bActive decide whether DrawItem uses
 * the active face, font and colour.
 */
#include "controls/ComBoxBtn.h"

#include <QWidget>
#include <algorithm>

#include "controls/ButtonSupport.h"
#include "controls/SharedDrawing.h"
#include "platform/gdi/Dc.h"
#include "res/MessageIds.h"
#include "res/SkinTable.h"

namespace
{
constexpr UINT kHandCursorId = 213;
}

CComBoxBtn::CComBoxBtn()
{
    m_fontNormal.CreateFont(14, FW_NORMAL, "Arial");
    m_fontActive.CreateFont(14, FW_NORMAL, "Arial");
    m_hHandCursor = LoadCursorResource(kHandCursorId);
}

CComBoxBtn::~CComBoxBtn()
{
    // The drop window is released before the button's own window goes, so an OnDestroy run from
    // DestroyWindow finds m_pDrop already null.
    m_pDrop.reset();
    DestroyWindow();
}

void CComBoxBtn::OnDestroy()
{
    // Items are cleared before the drop window is released. Afterwards m_pDrop is null, so the
    // list accessors return their no-list values (-1 or 0).
    if (m_pDrop != nullptr) {
        m_pDrop->List().ResetItems();
        m_pDrop.reset();
    }
    CButton::OnDestroy();
}

void CComBoxBtn::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    const DWORD style = GetStyle();
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so a style with neither bit or with both lands
    // in the default case and is centred.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        m_nAlign = 0;
        break;
    case BS_RIGHT:
        m_nAlign = 2;
        break;
    default:
        m_nAlign = 1;
        break;
    }
    // The button keeps its own type only when one of these two bit tests matches; any other style
    // becomes owner-drawn so that DrawItem paints it.
    const bool checkLike = (style & 0x3) == 0x3;
    const bool radio = (style & 0x9) == 0x9;
    m_bOwnerDraw = !checkLike && !radio;
    if (m_bOwnerDraw)
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CComBoxBtn::SetBitmap(UINT faceId, UINT activeId)
{
    m_nFaceId = faceId;
    m_nActiveId = activeId;
    CBitmap face;
    // Before the window exists only the ids are kept; DrawItem later sizes the button to the face
    // on its first paint.
    if (face.LoadBitmap(faceId) && GetSafeHwnd() != nullptr) {
        const CSize size = face.GetSize();
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    }
}

int CComBoxBtn::CreateList(CWnd* owner, UINT listId)
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    // The list width is the button's client width at this moment. Later resizing of the button
    // does not change it, though OpenUnder can still widen the list for long rows.
    GetClientRect(&m_rcClient);
    m_nListWidth = m_rcClient.Width();
    auto drop = std::make_unique<CDropWnd>();
    // The new drop window replaces m_pDrop only on success, so a failed call leaves any earlier
    // list in place.
    if (!drop->CreateDrop(this))
        return 0;
    m_pDrop = std::move(drop);
    m_pDrop->List().SetListFont(&m_fontNormal);
    m_pOwner = owner;
    m_nListId = listId;
    return 1;
}

int CComBoxBtn::AddString(const std::string& text)
{
    return m_pDrop != nullptr ? m_pDrop->List().AddItem(text) : -1;
}

void CComBoxBtn::ResetContent()
{
    if (m_pDrop != nullptr)
        m_pDrop->List().ResetItems();
}

int CComBoxBtn::GetCurSel() const
{
    return m_pDrop != nullptr ? m_pDrop->List().GetCurSel() : -1;
}

int CComBoxBtn::GetCount() const
{
    return m_pDrop != nullptr ? m_pDrop->List().GetCount() : 0;
}

void CComBoxBtn::ShowItemText(int index)
{
    std::string text;
    // Precondition: m_pDrop is set and index is valid; both callers check this before calling.
    m_pDrop->List().GetText(index, text);
    SetWindowText(text);
}

void CComBoxBtn::SetCurSel(int index)
{
    if (m_pDrop == nullptr || index < 0 || index >= m_pDrop->List().GetCount())
        return;
    // Only the list's selection changes; the remembered index and the owner are left alone, so a
    // later key pick made with the pointer outside the drop window reverts to the older remembered
    // index.
    m_pDrop->List().SetCurSel(index);
    ShowItemText(index);
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CComBoxBtn::NotifyOwner(int index)
{
    // The target is chosen at post time: with no owner given to CreateList, the current parent
    // receives the notice. It is posted, so the owner handles it after the current message
    // returns.
    CWnd* target = m_pOwner != nullptr ? m_pOwner : GetParent();
    if (target != nullptr)
        ::PostMessage(target->GetSafeHwnd(), WM_COMBOBTN_SELCHANGE, m_nListId, index);
}

void CComBoxBtn::OnListSelChange(int index)
{
    if (m_pDrop == nullptr || index < 0 || index >= m_pDrop->List().GetCount())
        return;
    // The caption comes first, then the active look with an immediate repaint, then the notice.
    // The index is remembered last, so a later key pick outside the drop window reverts to it.
    ShowItemText(index);
    m_bActive = TRUE;
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    NotifyOwner(index);
    m_pDrop->List().SetRemembered(index);
}

LRESULT CComBoxBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Here the message comes from the drop window with the picked index in wParam. NotifyOwner
    // reposts the same id to the owner with the list id in wParam and the index in lParam.
    if (message == WM_COMBOBTN_SELCHANGE) {
        OnListSelChange(static_cast<int>(wParam));
        return 0;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

void CComBoxBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    // Cases, in order: disabled without a disabled picture keeps the normal face and dims it and
    // its colour. Disabled with one uses that picture and m_crDisabled. Active uses the active
    // face, font and colour. Otherwise the normal ones are used.
    UINT faceId = m_nFaceId;
    CFont* font = &m_fontNormal;
    COLORREF color = m_crNormal;
    // Without a disabled picture the normal face is drawn dimmed, with its caption.
    const bool dimmed = (item->itemState & ODS_DISABLED) != 0 && m_nDisabledId == 0;
    if (dimmed) {
        color = buttons::DimColor(m_crNormal);
    } else if (item->itemState & ODS_DISABLED) {
        faceId = m_nDisabledId;
        color = m_crDisabled;
    } else if (m_bActive) {
        faceId = m_nActiveId;
        font = &m_fontActive;
        color = m_crActive;
    }

    CRect client;
    GetClientRect(&client);
    CBitmap face;
    // A face id of 0, or one that fails to load, falls back to a plain button-face fill.
    const bool hasFace = faceId != 0 && face.LoadBitmap(faceId);
    if (hasFace && dimmed)
        buttons::DimBitmap(face);
    if (hasFace) {
        const CSize size = face.GetSize();
        // The button is resized to the face, so after the first paint the stretch copies pixel for
        // pixel; e.g. a 90x22 face on a 100x22 button first shrinks the button to 90x22.
        if (size.cx != client.Width() || size.cy != client.Height()) {
            SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
            GetClientRect(&client);
        }
        CDC memDC;
        memDC.CreateCompatibleDC(dc);
        CBitmap* old = memDC.SelectObject(&face);
        // COLORONCOLOR drops rows and columns instead of blending them. The old mode and bitmap
        // are restored before face and memDC are destroyed.
        const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
        dc->StretchBlt(0, 0, client.Width(), client.Height(), &memDC, 0, 0, size.cx, size.cy, SRCCOPY);
        dc->SetStretchBltMode(oldMode);
        memDC.SelectObject(old);
    } else {
        dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    }

    const std::string caption = GetWindowText();
    // Without a caption only the face is drawn.
    if (caption.empty())
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    CRect textRect = client;
    UINT format = DT_NOPREFIX;
    // Kept at function scope so that it outlives DrawText and the font restore in case FitTextFont
    // returns it.
    CFont fitted;
    if (m_bMultiLine) {
        // Multi-line captions wrap, start m_nMultiLineTop pixels down and follow the style's
        // alignment; single-line captions are always centred.
        textRect.top += m_nMultiLineTop;
        format |= DT_WORDBREAK | (m_nAlign == 0 ? DT_LEFT : m_nAlign == 2 ? DT_RIGHT : DT_CENTER);
    } else {
        textRect.left += m_nTextLeft;
        // A face draws its arrow in a segment at its right: the text keeps clear of it.
        textRect.right -= hasFace ? std::max(m_nTextRight, res::kComboArrowZone) : m_nTextRight;
        format |= DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        // A caption a little too long for its face is drawn narrower, not cut.
        font = FitTextFont(*dc, *font, caption, textRect.Width(), fitted);
    }
    // The previous font is restored after drawing.
    CFont* oldFont = dc->SelectObject(font);
    dc->DrawText(caption, &textRect, format);
    dc->SelectObject(oldFont);
}

void CComBoxBtn::OpenList()
{
    CRect button;
    GetClientRect(&button);
    ClientToScreen(&button);
    // The returned screen rectangle is kept for OnLButtonDown's hit test. m_bJustOpened makes
    // OnMouseLeave skip activating the grid dialog once after opening.
    m_rcList = m_pDrop->OpenUnder(button, m_nListWidth, kListHeightLimit);
    m_bJustOpened = TRUE;
}

void CComBoxBtn::OnLButtonDown(UINT flags, CPoint point)
{
    // Every press drops the active look.
    m_bActive = FALSE;
    if (m_pDrop != nullptr) {
        if (m_pDrop->IsShown()) {
            CPoint screen = point;
            ClientToScreen(&screen);
            // The press point is made screen-relative because m_rcList is in screen coordinates. A
            // press inside that rectangle leaves the list open; any other press hides it.
            if (!m_rcList.PtInRect(screen))
                m_pDrop->ShowDrop(FALSE);
        } else {
            OpenList();
        }
    }
    Invalidate();
    CButton::OnLButtonDown(flags, point);
}

void CComBoxBtn::OnMouseMove(UINT flags, CPoint point)
{
    // The first move after entering, or after a leave has reset m_bTracking, shows the active look
    // and asks for hover and leave notices. Later moves skip this until OnMouseLeave clears the
    // flag.
    if (!m_bTracking) {
        m_bTracking = TRUE;
        m_bActive = TRUE;
        Invalidate();
        TrackMouseEvent(TME_HOVER | TME_LEAVE, 1);
    }
    // The list gets the focus only when the option is on, the pointer has actually moved, the list
    // is shown and the list lacks the focus. Once it has the focus, keys go to the list, and
    // losing the focus later hides the drop window.
    if (m_bListFocusOnMove && point != m_ptLast && m_pDrop != nullptr && m_pDrop->IsShown()
        && CWnd::GetFocus() != &m_pDrop->List())
        m_pDrop->List().SetFocus();
    m_ptLast = point;
    CButton::OnMouseMove(flags, point);
}

void CComBoxBtn::OnMouseLeave()
{
    // Clearing m_bTracking lets the next move arm tracking again.
    m_bTracking = FALSE;
    m_bActive = FALSE;
    Invalidate();
    // For the grid button, the first leave after OpenList only clears m_bJustOpened; later leaves
    // activate the parent's widget.
    if (GetDlgCtrlID() == kGridButtonId) {
        if (m_bJustOpened)
            m_bJustOpened = FALSE;
        else if (GetParent() != nullptr && GetParent()->GetWidget() != nullptr)
            GetParent()->GetWidget()->activateWindow();
    }
    CButton::OnMouseLeave();
}

void CComBoxBtn::OnMouseHover(UINT, CPoint) { }

void CComBoxBtn::OnKillFocus(CWnd* newWnd)
{
    m_bActive = FALSE;
    CButton::OnKillFocus(newWnd);
}

BOOL CComBoxBtn::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_bUseHandCursor && m_hHandCursor != nullptr ? m_hHandCursor : LoadStandardCursor(IDC_ARROW));
    return TRUE;
}

BOOL CComBoxBtn::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    const int count = GetCount();
    if (count > 0) {
        // Deltas add up and are clamped to one notch either way; a step happens only when the sum
        // reaches exactly plus or minus WHEEL_DELTA, e.g. two deltas of 60 make 120 and one step.
        // A negative sum moves down a row, capped at the last; a positive one moves up, capped at
        // 0. With no selection (-1), either direction selects item 0.
        m_nWheel = std::clamp(m_nWheel + delta, -WHEEL_DELTA * 1, WHEEL_DELTA * 1);
        if (m_nWheel == -WHEEL_DELTA || m_nWheel == WHEEL_DELTA) {
            const int current = GetCurSel();
            const int index = m_nWheel < 0 ? std::min(current + 1, count - 1) : std::max(current - 1, 0);
            m_nWheelCount = count;
            m_nWheelIndex = index;
            SetCurSel(index);
            // SetCurSel sends nothing, so the owner is notified here. The remembered index is not
            // updated by a wheel step.
            NotifyOwner(index);
            m_nWheel = 0;
        }
    }
    return CButton::OnMouseWheel(flags, delta, point);
}
