#pragma once
// The level meter: a horizontal colour ramp from green over yellow to red on a
// dark ground, lit up to the level, with a one-pixel peak marker that falls
// back by one level step at every redraw. Levels run from 4 (one column lit)
// to 40 (the full width); 0 clears the peak.
// User-interface thread only.

#include "platform/ui/Static.h"

class CDC;

class CSLamp : public CStatic
{
public:
    // Level and peak start at 0; the meter draws nothing until Initialize.
    CSLamp() = default;

    // Takes the client rectangle and sets level and peak to 0. Call once the
    // window exists, before it is shown.
    void Initialize();
    // level := v (held within 4..40 for drawing); a higher v raises the peak,
    // 0 clears it. Draws at once.
    void SetLevel(int v);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    // Draws the meter and lowers the peak by one.
    void Draw(CDC& dc);

    CRect m_rcClient;
    int m_nLevel = 0;
    int m_nPeak = 0;
};
