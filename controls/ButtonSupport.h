#pragma once
// What the skinned buttons share: the hand cursor, the draw type taken from
// the button style, and stretching a bitmap to a size. User-interface thread.

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Resources.h"

namespace buttons
{

// Resource id of the program's hand cursor.
constexpr UINT kHandCursorId = 213;

// The hand cursor of the skinned controls, or null when its resource is missing.
HCURSOR LoadHandCursor();

// Sets the cursor of a skinned control: the hand cursor when it is used and
// present, else the standard arrow.
void SetHandOrArrow(bool useHand, HCURSOR hand);

// Draw type from a button style: 2 check-box type ((type & 3) == 3), 4 radio
// type ((type & 9) == 9), else 0 (push button).
int DrawTypeFromStyle(DWORD style);

// A new bitmap of width x height holding the whole source scaled to it
// (nearest pixel, as COLORONCOLOR does); the caller owns it. Empty when the
// source is empty or the size is not positive.
void StretchBitmap(const CBitmap& source, int width, int height, CBitmap* result);

// The disabled look of a face that has no picture of its own: every pixel
// (and the caption's colour) moved 40 % of the way to a neutral grey, so the
// face reads as dimmed and a caption keeps a contrast of 4.5:1 on it.
void DimBitmap(CBitmap& bitmap);
COLORREF DimColor(COLORREF color);

} // namespace buttons
