#include "model/KTV_MicRoute.h"

CKTV_MicRoute::CKTV_MicRoute()
{
    // The input's constructor gives it the name "Mic 1" and its equaliser.
    CMIC_InData& mic = Append();
    mic.SetChannel(0);
    mic.SetColor(RGB(255, 128, 51));
    mic.SetGpColor({ 255, 255, 128, 51 });
}

void CKTV_MicRoute::SetAllModified(BOOL v)
{
    for (int n = 0; n < GetCount(); ++n)
        GetAt(n)->SetAllModified(v);
}

void CKTV_MicRoute::LoadInput(InputBlockBytes block, int n)
{
    if (CMIC_InData* mic = GetAt(n))
        mic->LoadRecord(block);
}
