#pragma once
// Byte strings written as hex text ("A2 A2 A2 A3 ..."), for frames in tests.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"

namespace testhex
{

// Bytes of hex digit pairs; spaces are ignored. Throws std::invalid_argument on
// any other character or an odd digit count.
std::vector<BYTE> Bytes(std::string_view text);

// "A2 A2 ..." form of bytes, for failure messages.
std::string Text(std::span<const BYTE> bytes);

} // namespace testhex
