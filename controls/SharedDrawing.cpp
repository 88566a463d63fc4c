#include "controls/SharedDrawing.h"

#include "platform/gdi/Dc.h"

CFont g_fontArial12, g_fontArial14, g_fontArial16, g_fontArial18;
CBrush g_brBackground;

void CreateSharedDrawingObjects()
{
    g_fontArial12.CreateFont(12, 400, "Arial");
    g_fontArial14.CreateFont(14, 400, "Arial");
    g_fontArial16.CreateFont(16, 400, "Arial");
    g_fontArial18.CreateFont(18, 400, "Arial");
    g_brBackground.CreateSolidBrush(kBackgroundColor);
}

void DrawBitmap(CDC& dc, CBitmap& bitmap)
{
    const CSize size = bitmap.GetSize();
    if (size.cx == 0 || size.cy == 0)
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
