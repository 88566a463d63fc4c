/*
 * Implements the popup list used by both drop-down buttons. CDropListBox keeps m_records
 * index-aligned with the list box's items, holding each item's section, header flag and colours,
 * so every call that adds or removes items also updates m_records. CDropWnd is a hidden top-most
 * popup that hosts one such list filling its client area. CreateDrop must run first; OpenUnder
 * then sizes, places and shows the popup, and OnCommand turns the list's selection notice into
 * WM_COMBOBTN_SELCHANGE sent to the owner button. SetListFont sets the row height that OpenUnder
 * uses to size the popup.
 */
#include "controls/DropList.h"

#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/WindowDC.h"
#include "res/MessageIds.h"

namespace
{
constexpr int kDefaultFontHeight = 14;
// A row's text keeps these from the row's left and right edges.
constexpr int kTextLeft = 4, kTextRight = 5;
// A header's line is at least this long after its text.
constexpr int kLeastHeaderLine = 8;
// A row holds its font's cell and a margin above and below: each row's
// frame reaches one pixel into its neighbours, which must not cut the
// descenders and underscores of the row above.
UINT RowHeight(int fontHeight)
{
    // Example: the default 14-pixel font gives 18-pixel rows. The result is kept within 1..255,
    // the range a list box item height can take.
    return static_cast<UINT>(std::clamp(fontHeight + 4, 1, 255));
}
} // namespace

CDropListBox::CDropListBox() = default;

CDropListBox::~CDropListBox()
{
    m_records.clear();
}

LRESULT CDropListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
    // This runs after the base has created the window; a failed creation (-1) makes no GDI
    // objects. Rows are 18 pixels high until SetListFont sets the height from a real font.
    if (message == WM_CREATE && result != static_cast<LRESULT>(-1)) {
        m_penBack.CreatePen(PS_SOLID, 1, kBackColor);
        m_brBack.CreateSolidBrush(kBackColor);
        m_brHighlight.CreateSolidBrush(kHighlightColor);
        SetItemHeight(0, RowHeight(kDefaultFontHeight));
    }
    return result;
}

int CDropListBox::AddItem(const std::string& text)
{
    // The first item opens section 0 unless headers have already made sections.
    if (m_records.empty())
        m_nSections = std::max(m_nSections, 1);
    if (m_records.size() == 1)
        SetCurSel(m_nRemembered);
    // A record is added only when the list box accepts the string, which keeps records and items
    // aligned; plain items join the last section.
    const int index = AddString(text);
    if (index >= 0)
        m_records.push_back(ItemRecord { .section = m_nSections - 1 });
    return index;
}

int CDropListBox::AddColoredItem(int section, const std::string& text, COLORREF color, COLORREF highlightColor)
{
    // Valid sections run from 0 to m_nSections; the top value starts a new section with this item
    // as its header.
    if (section < 0 || section > m_nSections)
        return -1;
    const bool header = section == m_nSections;
    // The end of the section: before the first item of a later one.
    const auto at = std::ranges::find_if(m_records, [section](const ItemRecord& r) { return r.section > section; });
    // Example: with records in sections 0,0,1,1, section 0 inserts at index 2. With 2 sections,
    // section 2 matches no record, so the new header goes at the end and the count becomes 3.
    const int index = InsertString(static_cast<int>(at - m_records.begin()), text);
    if (index < 0)
        return -1;
    m_records.insert(m_records.begin() + index, ItemRecord { header, section, color, highlightColor });
    if (header)
        ++m_nSections;
    return index;
}

// Out-of-range indexes, including -1 for no selection, count as not a header.
BOOL CDropListBox::IsHeader(int index) const
{
    return index >= 0 && index < static_cast<int>(m_records.size())
        && m_records[static_cast<std::size_t>(index)].header;
}

void CDropListBox::ResetItems()
{
    // Items, records and counters are cleared together so that they stay aligned.
    ResetContent();
    m_records.clear();
    m_nSections = 0;
    m_nRemembered = 0;
}

void CDropListBox::SetListFont(CFont* font)
{
    // A null or uncreated font leaves the list unchanged.
    if (font == nullptr || !font->IsCreated())
        return;
    m_pFont = font;
    // The bold copy is rebuilt with the new font's height and face, and the row height follows;
    // e.g. a 16-pixel font gives 20-pixel rows.
    m_fontBold.DeleteObject();
    m_fontBold.CreateFont(font->Height(), FW_BOLD, font->Face());
    SetFont(font, TRUE);
    SetItemHeight(0, RowHeight(font->Height()));
}

// Nothing is measured here: rows have the fixed height set by SetItemHeight.
void CDropListBox::MeasureItem(LPMEASUREITEMSTRUCT) { }

void CDropListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    // An item id with no record draws nothing.
    if (item == nullptr || item->hDC == nullptr || item->itemID >= m_records.size())
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const ItemRecord& record = m_records[item->itemID];
    CRect box(item->rcItem);
    // The box is grown a pixel each way and framed in the background colour, so each row's frame
    // covers the edges of its neighbours. Headers are never filled with the highlight.
    box.InflateRect(1, 1);
    CPen* oldPen = dc->SelectObject(&m_penBack);
    CBrush* oldBrush = dc->SelectObject(&m_brBack);
    COLORREF textColor = record.text;
    if (!record.header && (item->itemState & (ODS_FOCUS | ODS_SELECTED))) {
        dc->SelectObject(&m_brHighlight);
        textColor = record.highlightText;
    }
    dc->Rectangle(box);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);

    std::string text;
    GetText(static_cast<int>(item->itemID), text);
    CRect client;
    GetClientRect(&client);
    CRect textRect(item->rcItem);
    // The text's left edge is fixed at kTextLeft in client coordinates. The right edge stops
    // kTextRight short of whichever ends first, the client area (which excludes the scroll bar) or
    // the row.
    textRect.left = kTextLeft;
    textRect.right = std::min(client.right, item->rcItem.right) - kTextRight;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    if (record.header) {
        DrawHeader(dc, textRect, text, textColor);
        return;
    }
    CFont* oldFont = m_pFont != nullptr ? dc->SelectObject(m_pFont) : nullptr;
    // Plain rows are centred and end in an ellipsis when too wide.
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
}

int CDropListBox::WidestRow()
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    CClientDC dc(this);
    CFont* old = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    int widest = 0;
    std::string text;
    // Only indexes present in both the list box and the records are measured.
    for (int i = 0; i < GetCount() && i < static_cast<int>(m_records.size()); ++i) {
        GetText(i, text);
        if (m_records[static_cast<std::size_t>(i)].header) {
            CFont* plain = m_fontBold.IsCreated() ? dc.SelectObject(&m_fontBold) : nullptr;
            // A header counts its bold text, the 2-pixel gap and the shortest line; e.g. a
            // 50-pixel header gives 60, and the return adds 9 for the margins.
            widest = std::max(widest, dc.GetTextExtent(text).cx + 2 + kLeastHeaderLine);
            if (plain != nullptr)
                dc.SelectObject(plain);
        } else {
            widest = std::max(widest, dc.GetTextExtent(text).cx);
        }
    }
    if (old != nullptr)
        dc.SelectObject(old);
    return widest + kTextLeft + kTextRight;
}

void CDropListBox::DrawHeader(CDC* dc, const CRect& item, const std::string& text, COLORREF color)
{
    CFont* oldFont = m_fontBold.IsCreated() ? dc->SelectObject(&m_fontBold) : nullptr;
    CRect textRect = item;
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    // The line starts 2 pixels after the bold text, measured while the bold font is still
    // selected.
    const int lineLeft = item.left + dc->GetTextExtent(text).cx + 2;
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    CRect client;
    GetClientRect(&client);
    const int lineRight = client.right - 2;
    // No line is drawn when the text leaves no room before the client edge minus 2.
    if (lineLeft >= lineRight)
        return;
    CPen line;
    line.CreatePen(PS_SOLID, 1, color);
    CPen* oldPen = dc->SelectObject(&line);
    const int y = item.CenterPoint().y;
    dc->MoveTo(lineLeft, y);
    dc->LineTo(lineRight, y);
    dc->SelectObject(oldPen);
}

void CDropListBox::OnMouseMove(UINT flags, CPoint point)
{
    BOOL outside = TRUE;
    // Hovering selects the row under the pointer. A selection set by the program sends no
    // LBN_SELCHANGE, so only a click or a key makes a pick.
    const UINT index = ItemFromPoint(point, outside);
    if (!outside && static_cast<int>(index) != GetCurSel())
        SetCurSel(static_cast<int>(index));
    CListBox::OnMouseMove(flags, point);
}

void CDropListBox::OnKillFocus(CWnd* newWnd)
{
    CListBox::OnKillFocus(newWnd);
    // The drop window is hidden only when the list's parent is a CDropWnd.
    if (auto* drop = dynamic_cast<CDropWnd*>(GetParent()))
        drop->ShowDrop(FALSE);
}

HBRUSH CDropListBox::CtlColor(CDC*, UINT)
{
    // The brush is null until the list's window has been created.
    return m_brBack.IsCreated() ? &m_brBack : nullptr;
}

CDropWnd::CDropWnd() = default;

CDropWnd::~CDropWnd()
{
    DestroyWindow();
}

BOOL CDropWnd::CreateDrop(CWnd* ownerButton)
{
    if (ownerButton == nullptr || ownerButton->GetSafeHwnd() == nullptr)
        return FALSE;
    // The owner's handle is kept for OnCommand's SendMessage.
    m_hOwnerButton = ownerButton->GetSafeHwnd();
    // Without WS_VISIBLE the popup starts hidden and zero-sized; WS_EX_TOPMOST keeps it above
    // other windows.
    if (!CreateEx(WS_EX_TOPMOST, {}, WS_POPUP, CRect(0, 0, 0, 0), ownerButton, 0))
        return FALSE;
    m_bShown = FALSE;
    // LBS_NOTIFY makes the list send LBN_SELCHANGE to OnCommand. LBS_HASSTRINGS keeps the texts
    // that GetText and WidestRow read. LBS_NOINTEGRALHEIGHT lets the list fill the popup exactly.
    constexpr DWORD style
        = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    return m_list.Create(style, CRect(0, 0, 0, 0), this, CDropListBox::kListId);
}

void CDropWnd::ShowDrop(BOOL show)
{
    if (GetSafeHwnd() == nullptr)
        return;
    m_bShown = show;
    // Shown without activation, so the button's window keeps the focus until the list is used.
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

CRect CDropWnd::OpenUnder(const CRect& button, int width, int heightLimit)
{
    // Example with 18-pixel rows and a limit of 130: 3 items give a height of 54. 10 items need
    // 180, so the height stays 130 and the scroll bar's width is added to the widest row. An empty
    // list keeps the full limit.
    const int itemHeight = m_list.GetItemHeight(0);
    const int count = m_list.GetCount();
    int height = heightLimit;
    if (count > 0 && count * itemHeight < height)
        height = count * itemHeight;
    // Rows that do not all fit share the width with the scroll bar.
    const int bar = count * itemHeight > height ? m_list.GetScrollBarWidth() : 0;
    width = std::max(width, m_list.WidestRow() + bar);

    // The popup starts on the button's last pixel row. Past the work area's right edge it moves
    // left by the overflow, but never left of the work area; e.g. a right edge at 1000 and a
    // rectangle from 950 to 1050 moves it 50 left. Past the bottom, its bottom is set to the
    // button's top.
    CRect rect(button.left, button.bottom - 1, button.left + width, button.bottom + height);
    const CRect work = GetWorkArea();
    if (rect.right > work.right)
        rect.OffsetRect(std::max(work.left - rect.left, work.right - rect.right), 0);
    if (rect.bottom > work.bottom) {
        rect.bottom = button.top;
        rect.top = rect.bottom - height;
    }
    MoveWindow(rect, FALSE);
    CRect listRect;
    m_list.GetWindowRect(&listRect);
    if (listRect.bottom != rect.bottom) {
        listRect.bottom = rect.bottom;
        listRect.InflateRect(1, 1);
        MoveWindow(listRect, TRUE);
    }
    // The popup is shown only after it is placed.
    ShowDrop(TRUE);
    return rect;
}

void CDropWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The list always fills the popup.
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CDropWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only the list's selection notice is handled here.
    if (LOWORD(wParam) != CDropListBox::kListId || HIWORD(wParam) != LBN_SELCHANGE)
        return CWnd::OnCommand(wParam, lParam);
    if (m_list.IsHeader(m_list.GetCurSel()))
        return TRUE; // a header is never picked
    // The popup is hidden before the owner is told.
    ShowDrop(FALSE);
    CRect window;
    GetWindowRect(&window);
    POINT cursor {};
    GetCursorPos(&cursor);
    const int index = m_list.GetCurSel();
    // The cursor test tells a mouse pick (cursor inside the popup) from a key pick. The message is
    // sent, so the button has handled it before this returns.
    if (window.PtInRect(cursor) && index >= 0) {
        ::SendMessage(m_hOwnerButton, WM_COMBOBTN_SELCHANGE, static_cast<WPARAM>(index), 0);
    } else {
        // Otherwise the highlight returns to the remembered index and nothing is sent.
        m_list.SetCurSel(m_list.GetRemembered());
    }
    return TRUE;
}
