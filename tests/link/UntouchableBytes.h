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
    auto addImage = [&add](PresetImage& img) {
        add(img.Header().subspan(15));
        for (std::size_t ch = 0; ch < image::kOutputCount; ++ch)
            add(img.Output(ch).subspan(image::kOutputRecordSize));
    };
    addImage(g_DeviceImage);
    for (auto& store : g_PresetImages)
        addImage(store);
    return u;
}
