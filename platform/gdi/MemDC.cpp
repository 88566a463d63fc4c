/*
 * Builds an off-screen context that stands in for a target over a rectangle. The constructor picks
 * the rectangle. When the target is printing, it draws through the target directly. Otherwise it
 * sets up a bitmap in the target's coordinates, and the destructor copies that bitmap back.
 */
#include "platform/gdi/MemDC.h"

#include "platform/gdi/Diagnostics.h"

namespace
{
CRect ChooseRect(CDC* target, const RECT* rect)
{
    CRect rc;
    // An explicit rectangle wins; with neither a rectangle nor a target, the result is empty.
    if (rect != nullptr)
        rc = *rect;
    else if (target != nullptr)
        target->GetClipBox(&rc);
    return rc;
}
} // namespace

CMemDC::CMemDC(CDC* target, const RECT* rect, BOOL copyFirst)
    : CMemDC(target, rect, copyFirst ? Start::Copy : Start::Fill)
{
}

CMemDC::CMemDC(CDC* target, const RECT* rect, Start start)
    : m_target(target)
    , m_rect(ChooseRect(target, rect))
    , m_memoryMode(target != nullptr && !target->IsPrinting())
{
    if (target == nullptr) {
        ReportError("CMemDC needs a target device context");
        return;
    }
    if (!m_memoryMode) {
        ShareTarget(*target);
        return;
    }
    CreateCompatibleDC(target);
    // An empty rectangle or a failed bitmap leaves no bitmap, so the destructor copies nothing
    // back.
    if (m_rect.IsRectEmpty() || !m_bitmap.CreateCompatibleBitmap(m_rect.Width(), m_rect.Height()))
        return;
    SelectObject(&m_bitmap);
    // The origin shift lets callers draw in the target's coordinates: a point at the rectangle's
    // top-left lands on the bitmap's first pixel.
    SetWindowOrg(m_rect.left, m_rect.top);
    SetBkColor(target->GetBkColor());
    if (start == Start::Copy)
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), target, m_rect.left, m_rect.top, SRCCOPY);
    else if (start == Start::Fill)
        FillSolidRect(m_rect, target->GetBkColor());
}

void CMemDC::ShareTarget(CDC& target)
{
    // Draws on the target's device with the target's state, as if it were the target.
    AttachImage(target.GetImage());
    SetWindowOrg(target.GetWindowOrg().x, target.GetWindowOrg().y);
    SetViewportOrg(target.GetViewportOrg().x, target.GetViewportOrg().y);
    CRect clip;
    // Clipping is added only when the target's clip box is not empty.
    if (target.GetClipBox(&clip) != NULLREGION)
        IntersectClipRect(clip);
    SetTextColor(target.GetTextColor());
    SetBkColor(target.GetBkColor());
    SetBkMode(target.GetBkMode());
    SetROP2(target.GetROP2());
    SelectObject(target.GetCurrentPen());
    SelectObject(target.GetCurrentBrush());
    SelectObject(target.GetCurrentFont());
}

CMemDC::~CMemDC()
{
    if (m_target == nullptr || !m_memoryMode || !m_bitmap.IsCreated())
        return;
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
}

// With Start::Blank no copy or fill is done, so the bitmap starts as the opaque black that
// CreateCompatibleBitmap gives it.
CMyMemDC::CMyMemDC(CDC* target)
    : CMemDC(target, nullptr, Start::Blank)
{
}
