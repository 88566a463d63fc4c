#pragma once
// The bytes of the device image and its companions that no reply of the
// processor addresses: a receiver that writes any of them wrote out of bounds.

#include <span>
#include <vector>

#include "image/DeviceImage.h"

inline std::vector<BYTE> UntouchableBytes()
{
    std::vector<BYTE> u;
    auto add = [&u](std::span<const BYTE> s) { u.insert(u.end(), s.begin(), s.end()); };
    add(g_DelayPositions);
    add(std::span(g_SystemBlock).subspan(20, 4));
    add(std::span(g_abDeviceIdentity).subspan(17));
    for (const auto& entry : g_EffectLibrary)
        add(std::span(entry.bytes).first(image::kEffectNameSize));
    // Output records are addressed whole: a 298-byte reply fills bytes 296, 297 too.
    add(g_DeviceImage.Header().subspan(15));
    for (auto& store : g_PresetImages)
        add(store.Header().subspan(15));
    return u;
}
