#pragma once
// The Connect button's pictures (skin table bitmaps) for the link state and
// the interface language. The button stays checked, so only its checked trio
// is set; the unchecked trio is 0.

#include "platform/core/Types.h"

namespace res
{

struct ConnectButtonImages {
    UINT checkedNormal = 0;
    UINT checkedHover = 0;
    UINT checkedPressed = 0;
    bool operator==(const ConnectButtonImages&) const = default;
};

constexpr ConnectButtonImages ConnectButtonImagesFor(bool connected, bool chinese)
{
    if (connected)
        return chinese ? ConnectButtonImages { 8741, 8750, 8750 } : ConnectButtonImages { 8743, 8752, 8752 };
    return chinese ? ConnectButtonImages { 8751, 8740, 8740 } : ConnectButtonImages { 8753, 8742, 8742 };
}

} // namespace res
