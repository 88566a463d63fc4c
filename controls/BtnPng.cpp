/*
 * Shows a skinned push button whose state pictures are composed from PNG resources over the
 * parent's pixels. The Load methods fill image holders, and the first colour request hands
 * BuildPictures a DC. BuildPictures snapshots the parent's background and composes one bitmap per
 * picture index. DrawItem then only copies the bitmap chosen by CurrentPictureIndex from the
 * hover, pressed, checked and disabled flags. Images must be loaded before that first colour
 * request, because a built picture is never rebuilt here. Hover changes can spread to up to two
 * linked buttons.
 */
#include "controls/BtnPng.h"

#include <QTransform>
#include <cstring>

#include "controls/ButtonSupport.h"
#include "image/SharedGlobals.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Graphics.h"
#include "platform/ui/WindowDC.h"
#include "res/MessageIds.h"

namespace
{
// The image turned and mirrored by a rotate-flip type: 0..3 turn it
// clockwise by 0, 90, 180, 270 degrees, 4..7 do the same after mirroring it
// horizontally.
QImage RotateFlip(const QImage& image, int type)
{
    // Negative and out-of-range types return the image unchanged.
    if (type <= 0 || type > 7)
        return image;
    // Mirroring comes before the turn; type 6, for example, mirrors the image and then turns it by
    // 180 degrees.
    QImage result = type >= 4 ? image.mirrored(true, false) : image;
    const int quarter = type % 4;
    if (quarter != 0)
        result = result.transformed(QTransform().rotate(90.0 * quarter));
    return result;
}
} // namespace

BOOL CGpResourceBitmap::Load(UINT id, const char* type)
{
    // Emptying first means a reload drops the previous image even when the new one fails.
    Empty();
    // The null check must come before strcmp.
    if (type == nullptr || std::strcmp(type, "PNG") != 0 || !ResourceExists(ResourceKind::Png, id))
        return FALSE;
    QImage image = LoadPngResource(id);
    if (image.isNull())
        return FALSE;
    m_pBitmap = std::make_unique<QImage>(std::move(image));
    return TRUE;
}

CBtnPng::CBtnPng()
{
    m_hCursor = buttons::LoadHandCursor();
}

CBtnPng::~CBtnPng() = default;

// A failed load still leaves a non-null, empty holder, so HolderOf and BuildPictures see a holder
// whose GetBitmap is null.
void CBtnPng::LoadHolder(std::unique_ptr<CGpResourceBitmap>* holder, UINT id)
{
    *holder = std::make_unique<CGpResourceBitmap>();
    (*holder)->Load(id, "PNG");
}

// The holder must be non-null; every caller passes one that LoadHolder has just filled.
void CBtnPng::TakeSizeFrom(const std::unique_ptr<CGpResourceBitmap>& holder)
{
    const QImage* image = holder->GetBitmap();
    m_nWidth = image != nullptr ? image->width() : 0;
    m_nHeight = image != nullptr ? image->height() : 0;
    // Before the window exists only the size fields change; SWP_NOMOVE keeps the position.
    if (GetSafeHwnd() != nullptr)
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE);
}

void CBtnPng::LoadImages(UINT normal, UINT hover, UINT pressed)
{
    LoadHolder(&m_images[0], normal);
    LoadHolder(&m_images[1], hover);
    LoadHolder(&m_images[2], pressed);
    TakeSizeFrom(m_images[0]);
}

void CBtnPng::LoadCheckedImages(UINT normal, UINT hover, UINT pressed)
{
    LoadHolder(&m_images[3], normal);
    LoadHolder(&m_images[4], hover);
    LoadHolder(&m_images[5], pressed);
}

void CBtnPng::LoadDisabledImages(UINT unchecked, UINT checked)
{
    LoadHolder(&m_images[6], unchecked);
    LoadHolder(&m_images[7], checked);
    // The size now follows the disabled image, so whichever of LoadImages and LoadDisabledImages
    // runs last decides the window size.
    TakeSizeFrom(m_images[6]);
}

void CBtnPng::LoadChineseImages(
    UINT normal, UINT hover, UINT pressed, UINT checkedNormal, UINT checkedHover, UINT checkedPressed)
{
    const UINT ids[kSecondSetCount] = { normal, hover, pressed, checkedNormal, checkedHover, checkedPressed };
    for (int i = 0; i < kSecondSetCount; ++i)
        LoadHolder(&m_chinese[i], ids[i]);
    // The flag is set even when some of these loads fail.
    m_bChineseLoaded = TRUE;
}

void CBtnPng::SetCheck(BOOL check)
{
    // The comparison is by truth value, so passing 2 while TRUE is stored does nothing.
    if ((check != FALSE) == (m_bChecked != FALSE))
        return;
    m_bChecked = check;
    // This must follow storing the value: SetLinkedHover returns early while m_bChecked is set.
    if (!m_bChecked)
        SetLinkedHover(FALSE);
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

BOOL CBtnPng::ShowWindow(int cmdShow)
{
    if (cmdShow == SW_HIDE) {
        // Once the links are cleared, later hover changes of this button no longer reach the
        // former linked buttons.
        m_pLinked[0] = nullptr;
        m_pLinked[1] = nullptr;
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
    return CWnd::ShowWindow(cmdShow);
}

void CBtnPng::SetLinkedButtons(CBtnPng* first, CBtnPng* second)
{
    m_pLinked[0] = first;
    m_pLinked[1] = second;
}

void CBtnPng::Refresh()
{
    Invalidate(TRUE);
}

void CBtnPng::PreSubclassWindow()
{
    // The type is read before the style becomes BS_OWNERDRAW, which would otherwise hide the
    // template's type.
    m_nDrawType = buttons::DrawTypeFromStyle(GetStyle());
    // Owner-drawn whatever the template's type.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

// Maps 1..6 to m_images[0..5], 7..12 to m_chinese[0..5], 13 and 14 to m_images[6] and m_images[7];
// for example 11 gives m_chinese[4], the checked hover image, and the background gives null.
const CGpResourceBitmap* CBtnPng::HolderOf(int picture) const
{
    if (picture >= kFirstSet && picture < kFirstSet + 6)
        return m_images[picture - kFirstSet].get();
    if (picture >= kSecondSet && picture < kSecondSet + kSecondSetCount)
        return m_chinese[picture - kSecondSet].get();
    if (picture == kDisabledUnchecked)
        return m_images[6].get();
    if (picture == kDisabledChecked)
        return m_images[7].get();
    return nullptr;
}

void CBtnPng::BuildPictures(CDC* dc)
{
    const int w = m_nWidth;
    const int h = m_nHeight;
    CRect client;
    GetClientRect(&client);
    Cached& background = m_pictures[kBackground];
    // The background is captured once, from the parent's client pixels under the window rectangle,
    // at the image size w x h.
    if (!background.built && GetParent() != nullptr) {
        CClientDC parentDC(GetParent());
        CRect rect;
        GetWindowRect(&rect);
        GetParent()->ScreenToClient(&rect);
        background.bitmap.CreateCompatibleBitmap(w, h);
        CDC memory;
        memory.CreateCompatibleDC(&parentDC);
        CBitmap* old = memory.SelectObject(&background.bitmap);
        memory.BitBlt(0, 0, w, h, &parentDC, rect.left, rect.top, SRCCOPY);
        memory.SelectObject(old);
        background.built = true;
    }

    // A picture without its image keeps what the button showed last: the
    // picture built just before it.
    static constexpr int kOrder[] = { 1, 2, 3, 4, 5, 6, kDisabledUnchecked, kDisabledChecked, 7, 8, 9, 10, 11, 12 };
    for (const int index : kOrder) {
        // Second-set pictures stay unbuilt until the second set is loaded, so a later
        // LoadChineseImages still gets them composed at the next colour request.
        if (index >= kSecondSet && index < kSecondSet + kSecondSetCount && !m_bChineseLoaded)
            continue;
        Cached& picture = m_pictures[index];
        if (picture.built)
            continue;
        const CGpResourceBitmap* holder = HolderOf(index);
        // The background is drawn into dc first and the image is drawn over it, scaled to w x h,
        // so transparent pixels show the parent.
        if (holder != nullptr && holder->GetBitmap() != nullptr) {
            CDC backDC;
            backDC.CreateCompatibleDC(dc);
            CBitmap* oldBack = backDC.SelectObject(&background.bitmap);
            dc->BitBlt(0, 0, client.Width(), client.Height(), &backDC, 0, 0, SRCCOPY);
            backDC.SelectObject(oldBack);
            CGraphics graphics(dc);
            graphics.DrawImage(RotateFlip(*holder->GetBitmap(), m_nRotateFlip), QRectF(0, 0, w, h));
        }
        picture.bitmap.CreateCompatibleBitmap(w, h);
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(&picture.bitmap);
        // The snapshot takes dc's top-left w x h whether or not an image was drawn; for example, a
        // missing checked-hover image (4) repeats the checked-normal picture (3).
        memory.BitBlt(0, 0, w, h, dc, 0, 0, SRCCOPY);
        memory.SelectObject(old);
        picture.built = true;
    }
    // The initial picture is the normal one of the set in use, so DrawItem has something to show
    // before its first call.
    if (m_pCurrent == nullptr)
        m_pCurrent = &m_pictures[m_bChineseLoaded ? kSecondSet : kFirstSet];
}

HBRUSH CBtnPng::CtlColor(CDC* dc, UINT)
{
    // The pictures are composed on the DC of the colour request, which arrives before the button's
    // first paint.
    if (dc != nullptr)
        BuildPictures(dc);
    return nullptr; // the parent's colour handling still runs
}

BOOL CBtnPng::OnEraseBkgnd(CDC*)
{
    // Erasing is skipped; DrawItem covers the client area with the cached picture.
    return TRUE;
}

int CBtnPng::CurrentPictureIndex(bool disabled) const
{
    if (disabled)
        return m_bChecked ? kDisabledChecked : kDisabledUnchecked;
    // Pressed counts only while hovered, so a button held down with the cursor moved off it shows
    // its normal picture.
    const int state = !m_bHover ? 0 : (m_bPressed ? 2 : 1);
    const int base = m_bChineseLoaded && g_bChineseUI.load() != 0 ? kSecondSet : kFirstSet;
    // Example: with the second set loaded and a Chinese interface, a checked, hovered, unpressed
    // button gives 7 + 3 + 1 = 11.
    return base + (m_bChecked ? 3 : 0) + state;
}

const CBitmap* CBtnPng::CachedPicture(int index) const
{
    if (index < 0 || index >= kPictureCount || !m_pictures[index].built)
        return nullptr;
    return &m_pictures[index].bitmap;
}

void CBtnPng::DrawItem(LPDRAWITEMSTRUCT item)
{
    m_pItem = item;
    // Only draw type 0 uses the cached pictures; type 2 keeps the base class drawing.
    if (m_nDrawType == 2) {
        CButton::DrawItem(item);
    } else if (m_nDrawType == 0) {
        m_pCurrent = &m_pictures[CurrentPictureIndex((item->itemState & ODS_DISABLED) != 0)];
        CDC* dc = CDC::FromHandle(item->hDC);
        // Until the first colour request has built the picture, the paint leaves the window
        // unchanged.
        if (dc != nullptr && m_pCurrent->built) {
            CRect client;
            GetClientRect(&client);
            CDC memory;
            memory.CreateCompatibleDC(dc);
            CBitmap* old = memory.SelectObject(&m_pCurrent->bitmap);
            dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    // m_pItem is valid only for the length of this call.
    m_pItem = nullptr;
}

void CBtnPng::SetLinkedHover(BOOL hover)
{
    if (m_bChecked)
        return;
    // Only the linked buttons' own hover flags change, so hover does not spread further along
    // their links.
    for (CBtnPng* linked : m_pLinked) {
        if (linked == nullptr)
            continue;
        linked->m_bHover = hover;
        linked->Invalidate(FALSE);
    }
}

void CBtnPng::OnMouseMove(UINT flags, CPoint point)
{
    TrackMouseEvent(TME_HOVER | TME_LEAVE, 1);
    // m_lastPoint starts at (-1, -1), so the first move inside the client area always notifies.
    if (m_bMoveNotify && point != m_lastPoint) {
        m_lastPoint = point;
        if (GetParent() != nullptr)
            GetParent()->SendMessage(WM_BTNPNG_MOUSEMOVE, flags, GetDlgCtrlID());
    }
    CButton::OnMouseMove(flags, point);
}

void CBtnPng::OnMouseHover(UINT, CPoint)
{
    // Repeated hover notices do not repaint.
    if (m_bHover)
        return;
    m_bHover = TRUE;
    Invalidate();
    SetLinkedHover(TRUE);
}

void CBtnPng::OnMouseLeave()
{
    m_bHover = FALSE;
    Invalidate();
    SetLinkedHover(FALSE);
}

void CBtnPng::OnLButtonDown(UINT flags, CPoint point)
{
    m_bPressed = TRUE;
    Invalidate();
    CButton::OnLButtonDown(flags, point);
}

void CBtnPng::OnLButtonUp(UINT flags, CPoint point)
{
    // The flag is cleared before the base class runs, so any repaint it causes shows the unpressed
    // picture.
    m_bPressed = FALSE;
    CButton::OnLButtonUp(flags, point);
}

BOOL CBtnPng::OnSetCursor(CWnd*, UINT, UINT)
{
    buttons::SetHandOrArrow(m_bUseHandCursor != FALSE, m_hCursor);
    // Returning TRUE keeps the default processing from resetting the cursor.
    return TRUE;
}
