#pragma once
// What a slider paired with a numeric edit must offer the edit: the edit shows
// it active while the edit has the focus. The bitmap slider implements it; the
// edit does not own it.

#include "platform/core/Types.h"

class IBuddySlider
{
public:
    // Shows the slider active (on) or not; redraws only when the state changes.
    virtual void SetActive(BOOL on) = 0;

protected:
    ~IBuddySlider() = default;
};
