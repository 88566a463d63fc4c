#pragma once
// CKTV_MicRoute: the microphone route, one CMIC_InData ("Mic 1", channel 0,
// curve RGB(255,128,51), anti-aliased curve ARGB 255, 255, 128, 51, the input equaliser).
// Threads: as CMIC_InData.

#include "model/InputData.h"
#include "model/KTV_Route.h"
#include "model/MIC_InData.h"

class CKTV_MicRoute : public CKTV_Route<CMIC_InData>
{
public:
    CKTV_MicRoute();

    // Every element's stamps := v (CMIC_InData::SetAllModified).
    void SetAllModified(BOOL v);
    // Input n from an InputBlock (CInputData::LoadRecord); nothing for an n
    // outside the route.
    void LoadInput(InputBlockBytes block, int n);
};
