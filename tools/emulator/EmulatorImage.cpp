/*
 * Loads a bank file into the emulator: it reads at most one byte more than the expected size,
 * checks the exact size and the length-prefixed header, then copies the system block, the first
 * kPresetCount presets and the live image into the emulator. Every check runs before the first
 * setter call, so a rejected file leaves the emulator as it was. The static_asserts tie the layout
 * constants in the header to the block sizes of the image library, so a change to one side fails
 * the build instead of shifting the offsets.
 */
#include "tools/emulator/EmulatorImage.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "image/DeviceImage.h"
#include "tests/support/ProcessorEmulator.h"

namespace
{
// The header in its archive-string form: its length, then the text.
constexpr std::string_view kHeaderText = "SABRELI-PRO-1.0";

static_assert(emuimage::kPresetsOffset == emuimage::kSystemOffset + image::kSystemBlockSize);
static_assert(emuimage::kLiveOffset == emuimage::kPresetsOffset + emuimage::kStoreCount * image::kPresetImageSize);
// The header is one length byte followed by the text, so its size is the text length plus one.
static_assert(emuimage::kHeaderSize == 1 + kHeaderText.size());

// Copies one preset image starting at offset; the caller must make sure offset plus
// kPresetImageSize lies within bytes.
PresetImage ImageAt(const std::vector<BYTE>& bytes, std::size_t offset)
{
    PresetImage img;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), image::kPresetImageSize, img.bytes.begin());
    return img;
}
} // namespace

bool LoadEmulatorImage(const std::string& path, ProcessorEmulator& emulator, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the image " + path;
        return false;
    }
    // One byte more than a bank file, so a longer file is told apart.
    std::vector<BYTE> bytes(emuimage::kFileSize + 1);
    // A short read is not an error here: gcount gives what arrived, and the size check below
    // rejects anything other than exactly kFileSize bytes.
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() != emuimage::kFileSize) {
        error = "the image is not a bank file of " + std::to_string(emuimage::kFileSize) + " bytes: " + path;
        return false;
    }
    // bytes[0] is the length byte of the header, and the text follows it byte for byte.
    if (bytes[0] != kHeaderText.size()
        || !std::equal(kHeaderText.begin(), kHeaderText.end(), bytes.begin() + 1,
            [](char c, BYTE b) { return static_cast<BYTE>(c) == b; })) {
        error = "the image has not the bank file's header: " + path;
        return false;
    }
    std::array<BYTE, image::kSystemBlockSize> system {};
    std::copy_n(bytes.begin() + emuimage::kSystemOffset, system.size(), system.begin());
    emulator.SetSystemBlock(system);
    // Preset n starts (n - 1) preset images after kPresetsOffset: preset 1 at 48, preset 2 at 48 +
    // kPresetImageSize. The later stores in the file are skipped.
    for (int n = 1; n <= ProcessorEmulator::kPresetCount; ++n)
        emulator.SetPreset(
            n, ImageAt(bytes, emuimage::kPresetsOffset + static_cast<std::size_t>(n - 1) * image::kPresetImageSize));
    emulator.SetLive(ImageAt(bytes, emuimage::kLiveOffset));
    return true;
}
