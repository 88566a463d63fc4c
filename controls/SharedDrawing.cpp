#include "controls/SharedDrawing.h"

#include <algorithm>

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

namespace
{

int TextWidth(CDC& dc, CFont& font, const std::string& text)
{
    CFont* old = dc.SelectObject(&font);
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

} // namespace

CFont* FitTextFont(CDC& dc, CFont& font, const std::string& text, int width, CFont& fitted)
{
    const int natural = TextWidth(dc, font, text);
    if (natural <= width || width <= 0 || !font.IsCreated())
        return &font;
    // The estimate, then narrower while rounding leaves the text too wide.
    int percent = std::max(kLeastFitPercent, width * 100 / natural);
    fitted.CreateStretched(font, percent);
    while (percent > kLeastFitPercent && TextWidth(dc, fitted, text) > width)
        fitted.CreateStretched(font, --percent);
    return &fitted;
}
