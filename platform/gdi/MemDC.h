#pragma once
// Off-screen device contexts that collect drawing in a bitmap and copy it to
// their target in one transfer when they are destroyed.
//
// CMemDC(target, rect or null, copyFirst): covers the rectangle (the target's
// clip box when null) with the target's origin; it starts as a copy of the
// target's pixels when copyFirst is set, else filled with the target's
// background colour. CMyMemDC(target): covers the target's clip box with no
// initial fill. On a printing target both draw straight on the target, with
// its origins, clip box, colours, modes and selected objects.
// The target must outlive the object. User-interface thread only.

#include "platform/gdi/Dc.h"

class CMemDC : public CDC
{
public:
    CMemDC(CDC* target, const RECT* rect = nullptr, BOOL copyFirst = FALSE);
    ~CMemDC() override;
    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }
    const CRect& Rect() const { return m_rect; }

protected:
    enum class Start { Fill, Copy, Blank };
    CMemDC(CDC* target, const RECT* rect, Start start);

private:
    void ShareTarget(CDC& target);

    CDC* m_target;
    CBitmap m_bitmap;
    CRect m_rect;
    bool m_memoryMode;
};

class CMyMemDC : public CMemDC
{
public:
    explicit CMyMemDC(CDC* target);
};
