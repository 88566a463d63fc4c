#pragma once
// CKTV_OutRoute: the ten outputs in channel order (FL, FR, SL, SR, Center,
// ULF, CH7 to CH10), each with its name, curve colours, drag mode and the
// output equaliser (31 bands, crossovers in item 32, 20 Hz and 20000 Hz).
// The route owns the OutputArray through which every output reaches the
// others of its link group.
// Threads: as CKTV_OutData.

#include <span>

#include "image/DeviceImage.h"
#include "model/KTV_OutData.h"
#include "model/KTV_Route.h"

class CKTV_OutRoute : public CKTV_Route<CKTV_OutData>
{
public:
    // The outputs keep a pointer to m_outputs, so the route is never copied or moved.
    CKTV_OutRoute();

    // The ten outputs in channel order (never null entries).
    const OutputArray& GetOutputs() const { return m_outputs; }

    // Every output's five group stamps := v, and each equaliser entry one
    // device-frequency step with v (CKTV_OutData::SetAllStamps).
    void SetAllModified(int v);
    // Output n (0..9) from an OutputBlock (CKTV_OutData::LoadRecord) of the
    // live image or any other; the block is copied under g_csLink first.
    // Nothing for another n. User-interface thread.
    void LoadOutput(std::span<const BYTE, image::kOutputBlockSize> block, int n);

private:
    OutputArray m_outputs {};
};
