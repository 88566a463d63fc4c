#pragma once
// Names of the input and effect records as the processor sends them: an
// 8-byte CP936 field that the processor may fill completely. A name is kept
// to at most seven bytes, so that it always fits the field with its
// terminator when it is written back, and is never cut inside a character.

#include <cstddef>
#include <span>
#include <string>

#include "platform/core/Types.h"

constexpr std::size_t kChannelNameField = 8;

// Bytes of the field to keep: those before the first zero byte, at most seven,
// ending on a character boundary.
std::size_t LoadedNameLength(std::span<const BYTE, kChannelNameField> field);
// Those bytes as text (UTF-8), trimmed.
std::string LoadedNameText(std::span<const BYTE, kChannelNameField> field);
