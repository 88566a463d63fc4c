/*
 * Owner-draws the tabs of a tab control, picking face, border and caption colours from the
 * process-wide flags in g_dwTabCustomLook. PreSubclassWindow reads those flags once to decide
 * whether to add owner drawing, so EnableCustomLook only adds that style when it runs before
 * subclassing; later calls still change the colours, because every draw reads the flags again.
 * DrawItem stores the tab it is drawing in m_nTabDrawn before it asks GetTabColor for a colour,
 * and GetTabColor reads that field to give kSpecialTab its own face. The border methods also start
 * from GetTabColor and get their light and dark edges from Lighter and Darker.
 */
#include "controls/EnTabCtrl.h"

#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Diagnostics.h"

DWORD g_dwTabCustomLook = 0;

namespace
{
constexpr int kMaxCaption = 99;

// Multiplies a channel and truncates toward zero. With limit set, anything above 255 becomes 255,
// so 200 times 1.4 gives 280 and then 255. Without limit, the value goes straight to BYTE, which
// is why Darker clamps factor to at most 1 first.
BYTE Scale(int channel, double factor, bool limit)
{
    const int v = static_cast<int>(channel * factor);
    return static_cast<BYTE>(limit ? std::min(v, 255) : v);
}

// The first count characters of a UTF-8 text.
std::string FirstChars(const std::string& text, int count)
{
    // i advances by one lead byte per counted character and then skips its continuation bytes
    // (10xxxxxx). For "aé" with count 1, the result is "a"; with count 2, it is all three bytes.
    size_t i = 0;
    for (int n = 0; i < text.size() && n < count; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}
} // namespace

CEnTabCtrl::CEnTabCtrl()
    : CBaseTabCtrl(0)
{
    // Created once per control; DrawItem selects it for every caption and restores the previous
    // font afterwards.
    m_fontCaption.CreateFont(20, FW_NORMAL, "Microsoft Verdana");
}

CEnTabCtrl::~CEnTabCtrl() = default;

void CEnTabCtrl::EnableCustomLook(BOOL enable, DWORD flags)
{
    // Zero turns every custom look off, because each flag test in this file then fails.
    g_dwTabCustomLook = enable ? flags : 0;
}

void CEnTabCtrl::PreSubclassWindow()
{
    CBaseTabCtrl::PreSubclassWindow();
    // Owner drawing is added only when some look flag is set at this moment.
    if (g_dwTabCustomLook != 0)
        ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

COLORREF CEnTabCtrl::Darker(COLORREF color, double factor)
{
    // Darker(RGB(127, 168, 222), 0.9) gives (114, 151, 199), since 114.3, 151.2 and 199.8 are each
    // truncated.
    factor = std::clamp(factor, 0.0, 1.0);
    return RGB(Scale(GetRValue(color), factor, false), Scale(GetGValue(color), factor, false),
        Scale(GetBValue(color), factor, false));
}

COLORREF CEnTabCtrl::Lighter(COLORREF color, double factor)
{
    // A factor below 1 is raised to 1, so Lighter never darkens a colour; a channel of 0 stays 0
    // for any factor.
    factor = std::max(factor, 1.0);
    return RGB(Scale(GetRValue(color), factor, true), Scale(GetGValue(color), factor, true),
        Scale(GetBValue(color), factor, true));
}

CSize CEnTabCtrl::FormatText(std::string& text, CDC* dc, int width)
{
    // The height of 20 is only a starting box: DT_CALCRECT measures without drawing, and
    // DT_MODIFYSTRING writes the ellipsis-shortened text back into text.
    CRect rect(0, 0, width, 20);
    dc->DrawText(&text, &rect, DT_SINGLELINE | DT_CALCRECT | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    return rect.Size();
}

// Selected tabs get a lightened face only with ETC_SELECTION and plain 3D face otherwise. For
// unselected tabs, a flat look without back tabs uses the control background, ETC_COLOR gives a
// blue tone (except for kSpecialTab, as recorded by DrawItem), and otherwise the 3D face at 90%.
COLORREF CEnTabCtrl::GetTabColor(BOOL selected)
{
    const DWORD look = g_dwTabCustomLook;
    if (selected && (look & ETC_SELECTION))
        return (look & ETC_COLOR) ? Lighter(RGB(0, 0, 0), 1.9) : Lighter(GetSysColor(COLOR_3DFACE), 1.4);
    if (!selected) {
        if (!(look & ETC_BACKTABS) && (look & ETC_FLAT))
            return BackColor();
        if (look & ETC_COLOR)
            return m_nTabDrawn == kSpecialTab ? RGB(227, 228, 238) : Darker(RGB(127, 168, 222), 0.9);
        return Darker(GetSysColor(COLOR_3DFACE), 0.9);
    }
    return GetSysColor(COLOR_3DFACE);
}

COLORREF CEnTabCtrl::GetTabTextColor(BOOL selected)
{
    // Selected captions are RGB(229, 0, 0) and others RGB(229, 229, 229), because 255 times 0.9
    // truncates to 229.
    return selected ? Darker(RGB(255, 0, 0), 0.9) : Darker(RGB(255, 255, 255), 0.9);
}

void CEnTabCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const BOOL selected = (item->itemState & ODS_SELECTED) != 0;
    const DWORD look = g_dwTabCustomLook;
    // Must be set before the GetTabColor call below, which reads it.
    m_nTabDrawn = static_cast<int>(item->itemID);

    CRect face(item->rcItem);
    // A selected face is one pixel shorter, and an unselected face reaches two pixels further
    // down.
    face.bottom += selected ? -1 : 2;
    const COLORREF start = GetTabColor(selected);
    // A solid fill is used when gradients are off or the display has fewer than 16 bits per pixel.
    if (!(look & ETC_GRADIENT) || dc->GetDeviceCaps(BITSPIXEL) < 16) {
        dc->FillSolidRect(face, start);
    } else {
        COLORREF end = GetSysColor(COLOR_3DFACE);
        if (!selected) {
            const COLORREF back
                = (!(look & ETC_COLOR) || m_crBack == kSystemColor) ? GetSysColor(COLOR_3DFACE) : m_crBack;
            // An unselected gradient runs toward 70% of the control background, or of the 3D face
            // when ETC_COLOR is off or the background is the system colour.
            end = Darker(back, 0.7);
        }
        // A height of at least 1 keeps the division in the lambda nonzero.
        const int height = std::max(face.Height(), 1);
        // Linear blend per channel: with start 200, end 100 and height 20, row 10 gives 200 + 10 *
        // (-100) / 20 = 150.
        const auto channel = [&](int s, int e, int n) { return static_cast<BYTE>(s + n * (e - s) / height); };
        // Rows are painted in two-pixel bands, and the last band is cut off at face.bottom.
        for (int n = 0; n < face.Height(); n += 2) {
            const COLORREF c = RGB(channel(GetRValue(start), GetRValue(end), n),
                channel(GetGValue(start), GetGValue(end), n), channel(GetBValue(start), GetBValue(end), n));
            CRect band(face.left, face.top + n, face.right, std::min(face.top + n + 2, face.bottom));
            dc->FillSolidRect(band, c);
        }
    }

    CRect caption = face;
    caption.left += 3;
    caption.top += selected ? 4 : 3;
    dc->SetBkMode(TRANSPARENT);
    TCITEM tab;
    tab.mask = TCIF_TEXT | TCIF_IMAGE;
    // If the item text cannot be read, the face stays painted with no caption.
    if (!GetItem(static_cast<int>(item->itemID), &tab))
        return;
    // The caption is capped at 99 characters, not bytes, before it is measured.
    std::string text = FirstChars(tab.text, kMaxCaption);
    caption.right -= 3;
    CFont* oldFont = dc->SelectObject(&m_fontCaption);
    // This shortens text to the caption width; the returned size is not needed here.
    FormatText(text, dc, caption.Width());
    dc->SetTextColor(GetTabTextColor(selected));
    dc->DrawText(text, &caption, DT_CENTER | DT_NOPREFIX);
    dc->SelectObject(oldFont);
}

void CEnTabCtrl::DrawMainBorder(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    const COLORREF color = GetTabColor(FALSE);
    // Light top-left and dark bottom-right edges, both derived from the unselected tab colour.
    CDC::FromHandle(item->hDC)->Draw3dRect(item->rcItem, Lighter(color, 1.5), Darker(color, 0.75));
}

void CEnTabCtrl::DrawItemBorder(LPDRAWITEMSTRUCT item)
{
    SABRELI_ASSERT(g_dwTabCustomLook & ETC_FLAT);
    if (item == nullptr || item->hDC == nullptr)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const BOOL selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF color = GetTabColor(selected);
    const COLORREF light = Lighter(color, 1.5);
    const COLORREF dark = Darker(color, 0.75);
    CRect r(item->rcItem);
    if (selected || (g_dwTabCustomLook & ETC_BACKTABS)) {
        r.bottom += selected ? -1 : 1;
        const int h = r.Height();
        // kSpecialTab gets no edges. Items 0 and 4 get dark left, top and right edges; item 9 gets
        // light left and top edges only; every other item gets light left and top edges and a
        // 4-pixel dark right edge.
        switch (item->itemID) {
        case kSpecialTab:
            break;
        case 0:
        case 4:
            dc->FillSolidRect(r.left, r.top, 4, h, dark);
            dc->FillSolidRect(r.left, r.top, r.Width(), 1, dark);
            dc->FillSolidRect(r.right - 3, r.top, 3, h, dark);
            break;
        case 9:
            dc->FillSolidRect(r.left, r.top, 3, h, light);
            dc->FillSolidRect(r.left, r.top, r.Width(), 1, light);
            break;
        default:
            dc->FillSolidRect(r.left, r.top, 4, h, light);
            dc->FillSolidRect(r.left, r.top, r.Width(), 1, light);
            dc->FillSolidRect(r.right - 4, r.top, 4, h, dark);
            break;
        }
    } else {
        // An unselected tab without back tabs gets a dark 6-pixel strip just left of its rectangle
        // and a 1-pixel strip on its right edge.
        dc->FillSolidRect(r.left - 6, r.top, 6, r.Height(), dark);
        dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), dark);
    }
}
