#include "model/KTV_MusicRoute.h"

CKTV_MusicRoute::CKTV_MusicRoute()
{
    // The input's constructor gives it the name "Music 1" and its equaliser.
    CMusic_InData& music = Append();
    music.SetChannel(2);
    music.SetColor(RGB(54, 121, 237));
    music.SetGpColor({ 255, 54, 121, 237 });
}

void CKTV_MusicRoute::SetAllModified(BOOL v)
{
    for (int n = 0; n < GetCount(); ++n)
        GetAt(n)->SetAllModified(v);
}

void CKTV_MusicRoute::LoadInput(InputBlockBytes block, int n)
{
    if (CMusic_InData* music = GetAt(n))
        music->LoadRecord(block);
}
