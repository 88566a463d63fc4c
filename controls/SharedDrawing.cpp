/*
 * Holds the shared fonts and background brush, which CreateSharedDrawingObjects creates, along
 * with routines that draw a bitmap and fit text into a width or a box. FitTextFont narrows a font
 * until one line fits. FitTextInBox tries that first, then smaller cell heights with narrowing,
 * then two balanced lines that it shrinks as well. A fitted font is built in the caller's CFont,
 * so a returned pointer is either the original font or that object.
 */
#include "controls/SharedDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Dc.h"

// These are default-constructed and have no font or brush until CreateSharedDrawingObjects runs.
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
    // The previous bitmap is selected back so that the bitmap is not left selected in the memory
    // device context.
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

// The font's cell height (ascent plus descent), whichever way it was given.
int CellHeight(const CFont& font)
{
    constexpr double kCellPerEm = 1.117;
    const int h = font.Height();
    // A positive height is already a cell height; a negative one is an em height scaled up, so -16
    // gives lround(17.87) = 18.
    return h > 0 ? h : static_cast<int>(std::lround(-h * kCellPerEm));
}

// fitted made from font at cell height `height`, as narrow as the widest of
// lines needs to fit width but not below kLeastFitPercent; true when they fit.
bool Narrowed(CDC& dc, CFont& font, int height, const std::vector<std::string>& lines, int width, CFont& fitted)
{
    const auto widest = [&] {
        int w = 0;
        for (const std::string& line : lines)
            w = std::max(w, TextWidth(dc, fitted, line));
        return w;
    };
    fitted.CreateResized(font, height, 100);
    const int natural = widest();
    if (natural <= width)
        return true;
    // The estimate is the proportional shrink: width 90 against natural 120 gives 75 percent,
    // never below kLeastFitPercent; max(1, natural) guards the division.
    int percent = std::max(kLeastFitPercent, width * 100 / std::max(1, natural));
    fitted.CreateResized(font, height, percent);
    // Rounding in the resized font can still leave the text too wide, so the width goes down one
    // percent at a time.
    while (percent > kLeastFitPercent && widest() > width)
        fitted.CreateResized(font, height, --percent);
    return widest() <= width;
}

// Where the text's characters start (UTF-8 lead bytes), the end excluded.
std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    // Every byte that is not a continuation byte (10xxxxxx) starts a character.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

// The text in two lines: at the space that best balances their widths, else
// at the character boundary that does.
std::vector<std::string> SplitInTwo(CDC& dc, CFont& font, const std::string& text)
{
    std::vector<std::string> best;
    int bestWidth = 0;
    const auto consider = [&](const std::string& first, const std::string& second) {
        if (first.empty() || second.empty())
            return;
        const int w = std::max(TextWidth(dc, font, first), TextWidth(dc, font, second));
        if (best.empty() || w < bestWidth) {
            best = { first, second };
            bestWidth = w;
        }
    };
    // A space at either end is never a split point, and the split drops the space.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == ' ')
            consider(text.substr(0, i), text.substr(i + 1));
    // With no usable space, any character boundary is tried; the one at 0 gives an empty first
    // line, which consider rejects.
    if (best.empty())
        for (const std::size_t at : CharacterStarts(text))
            consider(text.substr(0, at), text.substr(at));
    return best;
}

} // namespace

FittedText FitTextInBox(CDC& dc, CFont& font, const std::string& text, CSize room, CFont& fitted)
{
    CFont* one = FitTextFont(dc, font, text, room.cx, fitted);
    // Stretching alone is enough, or a font that was never created cannot be refitted.
    if (TextWidth(dc, *one, text) <= room.cx || !font.IsCreated())
        return { one, { text } };
    const int cell = CellHeight(font);
    // Each height below the smaller of the cell and the box height is tried with narrowing, down
    // to kLeastFitHeight.
    for (int height = std::min(cell, room.cy) - 1; height >= kLeastFitHeight; --height)
        if (Narrowed(dc, font, height, { text }, room.cx, fitted))
            return { &fitted, { text } };
    std::vector<std::string> lines = SplitInTwo(dc, font, text);
    if (lines.empty())
        lines = { text };
    // Each line gets an equal share of the box height: room.cy 30 with two lines allows 15 per
    // line.
    const int top = std::min(cell, room.cy / static_cast<int>(lines.size()));
    for (int height = top; height >= kLeastTwoLineHeight; --height)
        if (Narrowed(dc, font, height, lines, room.cx, fitted) || height == kLeastTwoLineHeight)
            return { &fitted, lines };
    Narrowed(dc, font, kLeastTwoLineHeight, lines, room.cx, fitted);
    return { &fitted, lines };
}

CFont* FitTextFont(CDC& dc, CFont& font, const std::string& text, int width, CFont& fitted)
{
    const int natural = TextWidth(dc, font, text);
    // A width of zero or less returns the original font rather than squeezing the text to nothing.
    if (natural <= width || width <= 0 || !font.IsCreated())
        return &font;
    // The estimate, then narrower while rounding leaves the text too wide.
    int percent = std::max(kLeastFitPercent, width * 100 / natural);
    fitted.CreateStretched(font, percent);
    while (percent > kLeastFitPercent && TextWidth(dc, fitted, text) > width)
        fitted.CreateStretched(font, --percent);
    return &fitted;
}
