#include "res/SkinTable.h"

namespace res
{
namespace
{
using K = ResourceKind;
using L = SkinLook;
using S = SkinState;
using G = SkinLang;

constexpr COLORREF kGround = RGB(227, 228, 238); // the shared background colour
constexpr COLORREF kKey = RGB(255, 0, 255); // transparent key of slider thumbs
constexpr COLORREF kDark = RGB(41, 41, 49);

constexpr SkinEntry kSkins[] = {
    // Hand cursor of the skinned buttons, tab controls, sliders and labels.
    { 213, 32, 32, K::Cursor, L::HandCursor, S::Normal, G::Any, "", 0, RGB(255, 255, 255), RGB(0, 0, 0) },
    // Speaker place markers: 432 / 434 normal, 431 / 433 hover, pressed and checked.
    { 431, 24, 24, K::Png, L::SpeakerDot, S::Active, G::Any, "", 0, RGB(255, 32, 32), RGB(255, 255, 255) },
    { 432, 24, 24, K::Png, L::SpeakerDot, S::Normal, G::Any, "", 0, RGB(90, 96, 110), RGB(200, 204, 214) },
    { 433, 19, 19, K::Png, L::SpeakerDot, S::Active, G::Any, "", 0, RGB(255, 32, 32), RGB(255, 255, 255) },
    { 434, 19, 19, K::Png, L::SpeakerDot, S::Normal, G::Any, "", 0, RGB(90, 96, 110), RGB(200, 204, 214) },
    // Level slider: channel and active channel, thumb and active thumb.
    { 283, 24, 110, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kGround, RGB(60, 62, 70), RGB(120, 124, 134) },
    { 281, 24, 110, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kGround, RGB(0, 150, 220), RGB(120, 124, 134) },
    { 218, 16, 29, K::Bitmap, L::SliderThumb, S::Normal, G::Any, "", kKey, RGB(200, 202, 210), RGB(60, 62, 70) },
    { 219, 16, 29, K::Bitmap, L::SliderThumb, S::Active, G::Any, "", kKey, RGB(0, 150, 220), RGB(255, 255, 255) },
    // Auxiliary level sliders: channel and active channel (thumbs 218, 219).
    { 764, 24, 85, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kGround, RGB(60, 62, 70), RGB(120, 124, 134) },
    { 763, 24, 85, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kGround, RGB(0, 150, 220), RGB(120, 124, 134) },
    // Master level slider, horizontal: channel, active channel and thumb.
    { 394, 216, 24, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kGround, RGB(60, 62, 70), RGB(120, 124, 134) },
    { 357, 216, 24, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kGround, RGB(0, 150, 220), RGB(120, 124, 134) },
    { 681, 25, 14, K::Bitmap, L::SliderThumb, S::Normal, G::Any, "", kKey, RGB(200, 202, 210), RGB(60, 62, 70) },
    // Level grid sliders, horizontal: channel, active channel, thumb, active thumb.
    { 745, 77, 14, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kGround, RGB(60, 62, 70), RGB(120, 124, 134) },
    { 744, 77, 14, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kGround, RGB(0, 150, 220), RGB(120, 124, 134) },
    { 740, 10, 12, K::Bitmap, L::SliderThumb, S::Normal, G::Any, "", kKey, RGB(200, 202, 210), RGB(60, 62, 70) },
    { 743, 10, 12, K::Bitmap, L::SliderThumb, S::Active, G::Any, "", kKey, RGB(0, 150, 220), RGB(255, 255, 255) },
    // Combo button face and active face.
    { 240, 71, 20, K::Bitmap, L::ComboFace, S::Normal, G::Any, "", kGround, kDark, RGB(200, 204, 214) },
    { 241, 71, 20, K::Bitmap, L::ComboFace, S::Active, G::Any, "", kGround, RGB(0, 84, 150), RGB(255, 255, 255) },
    // Bitmap progress bar: bar and background.
    { 410, 303, 30, K::Bitmap, L::ProgressBar, S::Normal, G::Any, "", kDark, RGB(0, 150, 220), RGB(120, 200, 255) },
    { 411, 303, 30, K::Bitmap, L::ProgressBack, S::Normal, G::Any, "", kDark, RGB(60, 62, 70), RGB(90, 96, 110) },
    // Preset slot buttons of the preset dialogs: normal, hover, pressed.
    { 463, 32, 21, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(200, 204, 214) },
    { 459, 32, 21, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, RGB(0, 110, 180), RGB(255, 255, 255) },
    { 464, 32, 21, K::Bitmap, L::ButtonFace, S::Pressed, G::Any, "", kGround, RGB(0, 60, 110), RGB(255, 255, 255) },
    // Listening position buttons: checked, unchecked, unchecked under the mouse.
    { 379, 20, 20, K::Bitmap, L::ButtonFace, S::Checked, G::Any, "", kGround, RGB(255, 32, 32), RGB(255, 255, 255) },
    { 381, 20, 20, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(200, 204, 214) },
    { 380, 20, 20, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, RGB(0, 110, 180), RGB(255, 255, 255) },
    // Preset recall window background, Chinese and English.
    { 457, 500, 228, K::Bitmap, L::Background, S::Normal, G::Chinese, "音效调用", kGround, RGB(200, 204, 220),
        RGB(30, 30, 40) },
    { 458, 500, 228, K::Bitmap, L::Background, S::Normal, G::English, "Source Load", kGround, RGB(200, 204, 220),
        RGB(30, 30, 40) },
    // Level grid: background (its labels drawn from the grid's layout) and close button, normal and hover.
    { 737, 1069, 388, K::Bitmap, L::LevelGrid, S::Normal, G::Any, "", RGB(0, 60, 110), kDark, RGB(226, 230, 240) },
    { 739, 20, 20, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "X", RGB(0, 60, 110), kDark, RGB(226, 230, 240) },
    { 738, 20, 20, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "X", RGB(0, 60, 110), RGB(200, 40, 40),
        RGB(255, 255, 255) },
    // The program's icon (with the main frame) and the main window's small icon.
    { 128, 32, 32, K::Png, L::AppIcon, S::Normal, G::Any, "S", 0, RGB(41, 41, 49), RGB(90, 180, 255) },
    { 273, 16, 16, K::Png, L::AppIcon, S::Normal, G::Any, "S", 0, RGB(41, 41, 49), RGB(90, 180, 255) },
    // The control surface's background, English and Chinese; the label is the logo's word.
    { 284, 1280, 686, K::Bitmap, L::Surface, S::Normal, G::English, "SABRELI", kGround, kDark, RGB(30, 30, 40) },
    { 285, 1280, 686, K::Bitmap, L::Surface, S::Normal, G::Chinese, "SABRELI", kGround, kDark, RGB(30, 30, 40) },
};
} // namespace

std::span<const SkinEntry> SkinTable()
{
    return kSkins;
}

const SkinEntry* FindSkin(ResourceKind kind, UINT id)
{
    for (const SkinEntry& e : kSkins)
        if (e.kind == kind && e.id == id)
            return &e;
    return nullptr;
}

const char* LangTag(SkinLang lang)
{
    switch (lang) {
    case SkinLang::Chinese:
        return "zh";
    case SkinLang::English:
        return "en";
    default:
        return "any";
    }
}

} // namespace res
