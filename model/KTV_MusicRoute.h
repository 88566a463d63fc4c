#pragma once
// CKTV_MusicRoute: the music route, one CMusic_InData ("Music 1", channel 2,
// curve RGB(54,121,237), anti-aliased curve ARGB 255, 54, 121, 237, the input equaliser).
// Threads: as CMusic_InData.

#include "model/InputData.h"
#include "model/KTV_Route.h"
#include "model/Music_InData.h"

class CKTV_MusicRoute : public CKTV_Route<CMusic_InData>
{
public:
    CKTV_MusicRoute();

    // Every element's stamps := v (CMusic_InData::SetAllModified).
    void SetAllModified(BOOL v);
    // Input n from an InputBlock (CInputData::LoadRecord); nothing for an n
    // outside the route.
    void LoadInput(InputBlockBytes block, int n);
};
