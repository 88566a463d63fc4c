/*
 * Implements a small owner-drawn arrow button that owns its own CDropWnd list, like the combo
 * button but without a caption or skin. CreateList must follow the button's window creation; until
 * then AddString and GetCurSel return -1. Presses toggle the list and capture the mouse, and
 * OnMouseMove and OnLButtonUp keep m_bPressed in step so that DrawItem draws a sunken or raised
 * edge. A pick arrives from the drop window through WindowProc as WM_COMBOBTN_SELCHANGE with the
 * index in wParam, and is reposted to the owner with the list id.
 */
#include "controls/DropBtn.h"

#include <array>

#include "platform/gdi/Dc.h"
#include "res/MessageIds.h"

namespace
{
constexpr int kTriangleHalfWidth = 4;
constexpr int kTriangleHeight = 4;
} // namespace

CDropBtn::CDropBtn()
{
    m_font.CreateFont(14, FW_NORMAL, "Arial");
}

CDropBtn::~CDropBtn()
{
    // The list is released before DestroyWindow, so an OnDestroy run from it finds no list to
    // clear.
    m_pDrop.reset();
    DestroyWindow();
}

void CDropBtn::OnDestroy()
{
    if (m_pDrop != nullptr) {
        m_pDrop->List().ResetItems();
        m_pDrop.reset();
    }
    CButton::OnDestroy();
}

void CDropBtn::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // Every style becomes owner-drawn so that DrawItem paints the arrow.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

int CDropBtn::CreateList(CWnd* owner, UINT listId, int listWidth)
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    CRect client;
    GetClientRect(&client);
    // Example: a listWidth of 0 on a 16-pixel-wide button gives 16; OpenUnder can still widen the
    // list to its widest row.
    m_nListWidth = listWidth > 0 ? listWidth : client.Width();
    auto drop = std::make_unique<CDropWnd>();
    // A failed creation leaves any earlier drop window in place.
    if (!drop->CreateDrop(this))
        return 0;
    m_pDrop = std::move(drop);
    m_pDrop->List().SetListFont(&m_font);
    m_pOwner = owner;
    m_nListId = listId;
    return 1;
}

int CDropBtn::AddString(const std::string& text)
{
    return m_pDrop != nullptr ? m_pDrop->List().AddItem(text) : -1;
}

void CDropBtn::ResetContent()
{
    if (m_pDrop != nullptr)
        m_pDrop->List().ResetItems();
}

int CDropBtn::GetCurSel() const
{
    return m_pDrop != nullptr ? m_pDrop->List().GetCurSel() : -1;
}

LRESULT CDropBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMBOBTN_SELCHANGE) {
        OnListSelChange(static_cast<int>(wParam));
        return 0;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

void CDropBtn::OnListSelChange(int index)
{
    // Out-of-range indexes are dropped without a notice.
    if (m_pDrop == nullptr || index < 0 || index >= m_pDrop->List().GetCount())
        return;
    m_pDrop->List().SetRemembered(index);
    CWnd* target = m_pOwner != nullptr ? m_pOwner : GetParent();
    if (target != nullptr)
        ::PostMessage(target->GetSafeHwnd(), WM_COMBOBTN_SELCHANGE, m_nListId, index);
}

void CDropBtn::SetPressed(BOOL pressed)
{
    // A repaint happens only on a change, so moves while captured do not invalidate on every
    // message.
    if (m_bPressed == pressed)
        return;
    m_bPressed = pressed;
    Invalidate();
}

void CDropBtn::OnLButtonDown(UINT flags, CPoint point)
{
    // Capture comes first, so the release arrives here even when it happens off the button.
    SetCapture();
    SetPressed(TRUE);
    if (m_pDrop != nullptr) {
        // Unlike the combo button, any press hides an open list, wherever the press falls.
        if (m_pDrop->IsShown()) {
            m_pDrop->ShowDrop(FALSE);
        } else {
            CRect button;
            GetClientRect(&button);
            ClientToScreen(&button);
            m_rcList = m_pDrop->OpenUnder(button, m_nListWidth, kListHeightLimit);
        }
    }
    CButton::OnLButtonDown(flags, point);
}

void CDropBtn::OnMouseMove(UINT flags, CPoint point)
{
    // Only while this button holds the capture does the pressed look follow whether the pointer is
    // over the client area.
    if (CWnd::GetCapture() == this) {
        CRect client;
        GetClientRect(&client);
        SetPressed(client.PtInRect(point));
    }
    CButton::OnMouseMove(flags, point);
}

void CDropBtn::OnLButtonUp(UINT flags, CPoint point)
{
    if (CWnd::GetCapture() == this)
        CWnd::ReleaseCapture();
    // After a release the button is drawn raised, captured or not.
    SetPressed(FALSE);
    CButton::OnLButtonUp(flags, point);
}

void CDropBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc->DrawEdge(&client, m_bPressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    const COLORREF color = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // Pressed, the triangle moves one pixel down and right with the face.
    const CPoint c = client.CenterPoint() + (m_bPressed ? CPoint(1, 1) : CPoint(0, 0));
    // Example: a 20x20 client has its centre at (10,10), so top is 8 and the points are (6,8),
    // (14,8) and (10,12). Pressed, each point moves by (1,1).
    const int top = c.y - kTriangleHeight / 2;
    const std::array<POINT, 3> tip { { { c.x - kTriangleHalfWidth, top }, { c.x + kTriangleHalfWidth, top },
        { c.x, top + kTriangleHeight } } };
    // The pen and brush share the colour so outline and fill match. Both are deselected before
    // they are destroyed at the end of the function.
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CBrush brush;
    brush.CreateSolidBrush(color);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Polygon(tip.data(), static_cast<int>(tip.size()));
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}
