#pragma once
// The surface's controls that the device link changes (template 101).

#include "platform/core/Types.h"

namespace linkids
{
constexpr UINT kConnectButton = 1413; // CXPButton, stays checked
constexpr UINT kTransferBar = 1414; // CGradientProgressCtrl
constexpr UINT kPresetName = 1002; // edit
constexpr UINT kCaption = 2284; // CTransparentStatic
constexpr UINT kLevelMeter = 2399; // CSLamp
constexpr UINT kSourceSelector = 2400; // CComBoxBtn
constexpr UINT kViewCaption = 1873; // CFontStatic
constexpr UINT kFirstPositionRadio = 2066; // 2066..2069, CXPButton
constexpr int kPositionRadios = 4;
constexpr UINT kServiceTimer = 1;
} // namespace linkids
