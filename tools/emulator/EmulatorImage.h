#pragma once
// The emulator's starting state from a bank file (the application's ".dspa"
// layout): the system block, presets 1 to 6 (each with its name) and the live
// image. The other stores and the delay table are not the emulator's.

#include <string>

class ProcessorEmulator;

namespace emuimage
{
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kSystemOffset = kHeaderSize;
constexpr std::size_t kPresetsOffset = 48;
constexpr std::size_t kStoreCount = 20;
constexpr std::size_t kLiveOffset = 67808;
constexpr std::size_t kFileSize = 71246;
} // namespace emuimage

// Reads path whole and, when it is a bank file (exact size, the program's
// header), sets the emulator's state from it; true then. Otherwise false with
// a one-line reason in error and the emulator unchanged.
bool LoadEmulatorImage(const std::string& path, ProcessorEmulator& emulator, std::string& error);
