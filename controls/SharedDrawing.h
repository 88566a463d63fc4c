#pragma once
// Fonts and the background brush that the controls and the windows over them
// share; created once at start-up by CreateSharedDrawingObjects.

#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/gdi/GdiObjects.h"

class CDC;

extern CFont g_fontArial12, g_fontArial14, g_fontArial16, g_fontArial18;
extern CBrush g_brBackground;
constexpr COLORREF kBackgroundColor = RGB(227, 228, 238);

// Arial of heights 12, 14, 16 and 18 and a solid brush of kBackgroundColor.
void CreateSharedDrawingObjects();

// The font that draws text within width pixels: font itself when the text
// fits, else fitted, made from font as much narrower as needed but no
// narrower than kLeastFitPercent of its width (the text may still clip then).
constexpr int kLeastFitPercent = 70;
CFont* FitTextFont(CDC& dc, CFont& font, const std::string& text, int width, CFont& fitted);

// How a text shows whole in a box: the font to draw it with and its lines
// (one, or two split at a character boundary).
struct FittedText {
    CFont* font = nullptr;
    std::vector<std::string> lines;
};
// The least cell heights a fitted text is drawn at, on one line and on two.
constexpr int kLeastFitHeight = 12, kLeastTwoLineHeight = 9;
// The text in font when it fits room on one line; else narrower (as
// FitTextFont); else at a smaller cell height (down to kLeastFitHeight) and
// narrower; else on two lines, split at the space nearest the middle (at the
// middle character without one), in the largest font whose lines fit room.
// The fitted fonts are made in fitted. Only a text too long even for two
// lines of the least height and width may clip.
FittedText FitTextInBox(CDC& dc, CFont& font, const std::string& text, CSize room, CFont& fitted);

// Copies bitmap unscaled to the top-left corner of dc; nothing for an empty bitmap.
void DrawBitmap(CDC& dc, CBitmap& bitmap);
