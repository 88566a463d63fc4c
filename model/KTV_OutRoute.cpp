/*
 * Builds the ten outputs from a fixed table of name, curve colours and drag mode. Each output gets
 * the same equaliser of bands 0..30 with 20 Hz and 20000 Hz crossovers in the crossover item.
 * Every output is handed the route's shared OutputArray for link-group copies. The route can also
 * set every output's stamps at once and load one output from a copied block.
 */
#include "model/KTV_OutRoute.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

#include "image/SharedGlobals.h"

namespace
{

struct OutputSetup {
    std::string_view name;
    COLORREF color;
    ArgbColor gpColor;
    int dragMode;
};

// The ULF output's plain curve colour is light blue, its anti-aliased curve colour pure blue.
constexpr std::array<OutputSetup, image::kOutputCount> kOutputs { {
    { "FL", RGB(255, 14, 198), { 255, 255, 14, 198 }, 9 },
    { "FR", RGB(255, 0, 0), { 255, 255, 0, 0 }, 8 },
    { "SL", RGB(255, 127, 39), { 255, 255, 127, 39 }, 7 },
    { "SR", RGB(255, 180, 0), { 255, 255, 180, 0 }, 9 },
    { "Center", RGB(0, 255, 0), { 255, 0, 255, 0 }, 8 },
    { "ULF", RGB(103, 146, 255), { 255, 0, 0, 255 }, 7 },
    { "CH7", RGB(255, 128, 192), { 255, 255, 128, 192 }, 7 },
    { "CH8", RGB(45, 244, 235), { 255, 45, 244, 235 }, 7 },
    { "CH9", RGB(23, 255, 139), { 255, 23, 255, 139 }, 7 },
    { "CH10", RGB(72, 153, 206), { 255, 72, 153, 206 }, 7 },
} };

constexpr int kLastBand = 30;
constexpr int kHighPassHz = 20;
constexpr int kLowPassHz = 20000;

} // namespace

CKTV_OutRoute::CKTV_OutRoute()
{
    for (std::size_t n = 0; n < kOutputs.size(); ++n) {
        const OutputSetup& s = kOutputs[n];
        CKTV_OutData& out = Append();
        // Each slot is filled as its output is appended, so the array is complete when the loop
        // ends; the pointer given by SetOutputs stays valid because the route is never copied or
        // moved.
        m_outputs[n] = &out;
        out.SetChannel(static_cast<BYTE>(n));
        out.SetName(std::string(s.name));
        out.SetNameStamp(0); // building sends nothing
        out.SetColor(s.color);
        out.SetGpColor(s.gpColor);
        out.InitEq(kLastBand, image::out::kItemCrossover, s.dragMode, kHighPassHz, kLowPassHz);
        out.SetOutputs(&m_outputs);
    }
}

void CKTV_OutRoute::SetAllModified(int v)
{
    for (CKTV_OutData* out : m_outputs)
        out->SetAllStamps(v);
}

void CKTV_OutRoute::LoadOutput(std::span<const BYTE, image::kOutputBlockSize> block, int n)
{
    CKTV_OutData* out = GetAt(n);
    if (!out)
        return;
    // Copying under g_csLink gives LoadRecord, which runs without the lock, a stable block even
    // when the source is the live image.
    std::array<BYTE, image::kOutputBlockSize> copy {};
    {
        std::lock_guard lock(g_csLink);
        std::copy(block.begin(), block.end(), copy.begin());
    }
    out->LoadRecord(copy);
}
