#pragma once
// Drawing objects that outlive a paint: fonts and brushes. Sizes are in
// pixels at 96 dots per inch. A font's height is its cell height (ascent plus
// descent), as the skins' layouts were measured.

#include <QColor>
#include <QFont>
#include <string>

#include "platform/core/Types.h"

class CFont {
public:
    // Creates the font; weight 400 is normal, 700 bold. False for a height of 0.
    bool CreateFont(int height, int weight, const std::string& face);
    bool IsCreated() const { return m_created; }
    int Height() const { return m_height; }
    const std::string& Face() const { return m_face; }
    const QFont& Font() const { return m_font; }

private:
    QFont m_font;
    std::string m_face;
    int m_height = 0;
    bool m_created = false;
};

class CBrush {
public:
    bool CreateSolidBrush(COLORREF color);
    bool IsCreated() const { return m_created; }
    COLORREF Color() const { return m_color; }
    QColor ToQColor() const;

private:
    COLORREF m_color = 0;
    bool m_created = false;
};

QColor ToQColor(COLORREF c);
QColor ToQColor(const ArgbColor& c);
