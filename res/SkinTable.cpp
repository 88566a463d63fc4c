/*
 * Holds the program's table of skinned images, one row per resource: its id, pixel size, resource
 * kind, look, state, language, label text and three colours. The rows come from three compile-time
 * sources: the hand-written kSkins, the generated channel and column series, and the generated
 * select-button faces. Joined copies the three sources into one array, kAllSkins. SkinTable hands
 * out the whole array, and FindSkin looks up one row by kind and id. DeclareAbsentSkins passes a
 * separate list of bitmap ids to DeclareAbsentResource, and LangTag turns a language value into a
 * short tag.
 */
#include "res/SkinTable.h"

#include <array>
#include <iterator>

namespace res
{
namespace
{
using K = ResourceKind;
using L = SkinLook;
using S = SkinState;
using G = SkinLang;

// Used as the first colour of most rows for the light dialogs, the control surface and the
// generated series, so changing it recolours all of them at once.
constexpr COLORREF kGround = RGB(227, 228, 238); // the shared background colour
// Only the slider-thumb rows carry this as their first colour; the other rows carry kGround,
// kDark, kRoomGround, a blue, or 0 for the cursor and PNG rows.
constexpr COLORREF kKey = RGB(255, 0, 255); // transparent key of slider thumbs
// Serves both as a first colour (the level-grid sliders, the EQ panel and its buttons, the
// model-variant buttons) and as the second colour of many normal faces on light backgrounds.
constexpr COLORREF kDark = RGB(41, 41, 49);
// Paired with kHover, kPressed and the red checked faces as the third colour, which keeps hover,
// pressed and checked faces light-on-dark.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The delay manager: its ground and floor, the text on them, its buttons' faces.
constexpr COLORREF kRoomGround = RGB(30, 33, 42), kRoomFloor = RGB(52, 58, 74), kRoomInk = RGB(226, 230, 240);
// Normal faces of the delay manager and the quick-preset buttons use kFace with kFaceInk. Their
// hover and pressed rows switch to kHover or kPressed with kWhite, so the three states differ only
// in these pairs.
constexpr COLORREF kFace = RGB(60, 64, 76), kFaceInk = RGB(220, 224, 232);
// Shared by the hover and pressed rows of several dialogs: the pair-link OK and Cancel, the EQ
// bypass and side buttons, and the delay manager. Retuning these two values changes all of those
// dialogs together.
constexpr COLORREF kHover = RGB(0, 110, 180), kPressed = RGB(0, 60, 110);

// The hand-written rows, in the order id, width, height, kind, look, state, language, label, then
// three colours. A label may hold several texts separated by '|', as in the pair-link and
// preset-store panels. Language variants sit in separate rows with their own ids, and G::Any rows
// serve both languages. The same look and state often repeat under different ids, such as every
// ButtonFace Normal. These rows are copied first into kAllSkins, so FindSkin reaches them before
// any generated row that shares a kind and id.
constexpr SkinEntry kSkins[] = {
    // Hand cursor of the skinned buttons, tab controls, sliders and labels.
    { 213, 32, 32, K::Cursor, L::HandCursor, S::Normal, G::Any, "", 0, RGB(255, 255, 255), RGB(0, 0, 0) },
    // Speaker place markers: 432 / 434 normal, 431 / 433 hover, pressed and checked.
    { 431, 24, 24, K::Png, L::SpeakerDot, S::Active, G::Any, "", 0, RGB(255, 32, 32), RGB(255, 255, 255) },
    { 432, 24, 24, K::Png, L::SpeakerDot, S::Normal, G::Any, "", 0, RGB(90, 96, 110), RGB(200, 204, 214) },
    { 433, 19, 19, K::Png, L::SpeakerDot, S::Active, G::Any, "", 0, RGB(255, 32, 32), RGB(255, 255, 255) },
    { 434, 19, 19, K::Png, L::SpeakerDot, S::Normal, G::Any, "", 0, RGB(90, 96, 110), RGB(200, 204, 214) },
    // Level slider: channel and active channel, thumb and active thumb. A vertical slider paints the
    // active channel above the thumb and the channel below it, so the channel is the lit one.
    { 283, 24, 110, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kGround, RGB(0, 150, 220), RGB(120, 124, 134) },
    { 281, 24, 110, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kGround, RGB(60, 62, 70), RGB(120, 124, 134) },
    { 218, 16, 29, K::Bitmap, L::SliderThumb, S::Normal, G::Any, "", kKey, RGB(200, 202, 210), RGB(60, 62, 70) },
    { 219, 16, 29, K::Bitmap, L::SliderThumb, S::Active, G::Any, "", kKey, RGB(0, 150, 220), RGB(255, 255, 255) },
    // Auxiliary level sliders: channel and active channel (thumbs 218, 219).
    { 764, 24, 85, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kGround, RGB(0, 150, 220), RGB(120, 124, 134) },
    { 763, 24, 85, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kGround, RGB(60, 62, 70), RGB(120, 124, 134) },
    // Master level slider, horizontal: channel, active channel and thumb.
    { 394, 216, 24, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kGround, RGB(60, 62, 70), RGB(120, 124, 134) },
    { 357, 216, 24, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kGround, RGB(0, 150, 220), RGB(120, 124, 134) },
    { 681, 25, 14, K::Bitmap, L::SliderThumb, S::Normal, G::Any, "", kKey, RGB(200, 202, 210), RGB(60, 62, 70) },
    // Level grid sliders, horizontal: channel, active channel, thumb, active thumb.
    { 745, 77, 14, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kDark, RGB(90, 96, 110), RGB(120, 124, 134) },
    { 744, 77, 14, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kDark, RGB(0, 150, 220), RGB(120, 124, 134) },
    { 740, 10, 12, K::Bitmap, L::SliderThumb, S::Normal, G::Any, "", kKey, RGB(200, 202, 210), RGB(60, 62, 70) },
    { 743, 10, 12, K::Bitmap, L::SliderThumb, S::Active, G::Any, "", kKey, RGB(0, 150, 220), RGB(255, 255, 255) },
    // Combo button face and active face.
    { 240, 71, 20, K::Bitmap, L::ComboFace, S::Normal, G::Any, "", kGround, kDark, RGB(200, 204, 214) },
    { 241, 71, 20, K::Bitmap, L::ComboFace, S::Active, G::Any, "", kGround, RGB(0, 84, 150), RGB(255, 255, 255) },
    // Bitmap progress bar: bar and background.
    { 410, 303, 30, K::Bitmap, L::ProgressBar, S::Normal, G::Any, "", kDark, RGB(0, 150, 220), RGB(120, 200, 255) },
    { 411, 303, 30, K::Bitmap, L::ProgressBack, S::Normal, G::Any, "", kDark, RGB(60, 62, 70), RGB(90, 96, 110) },
    // Preset slot buttons of the preset dialogs: normal, hover, pressed. The buttons draw their
    // caption in black, so the faces are light, and wide enough for "Source1" in g_fontArial16.
    { 463, 68, 24, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(236, 238, 246), RGB(30, 30, 40) },
    { 459, 68, 24, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, RGB(176, 212, 246), RGB(30, 30, 40) },
    { 464, 68, 24, K::Bitmap, L::ButtonFace, S::Pressed, G::Any, "", kGround, RGB(140, 184, 232), RGB(30, 30, 40) },
    // Model selection: background (Chinese, English) and the two variant buttons,
    // each normal, hover, and pressed (also its checked look).
    { 555, 486, 222, K::Bitmap, L::ChoicePanel, S::Normal, G::Chinese, "请选择机型", kGround, kDark, RGB(30, 30, 40) },
    { 556, 486, 222, K::Bitmap, L::ChoicePanel, S::Normal, G::English, "Please choose the model", kGround, kDark,
        RGB(30, 30, 40) },
    { 523, 100, 28, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "C / SUB", kDark, RGB(70, 74, 86),
        RGB(232, 234, 242) },
    { 522, 100, 28, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "C / SUB", kDark, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 524, 100, 28, K::Bitmap, L::ButtonFace, S::Checked, G::Any, "C / SUB", kDark, RGB(200, 32, 32),
        RGB(255, 255, 255) },
    { 526, 100, 28, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "SUB L / R", kDark, RGB(70, 74, 86),
        RGB(232, 234, 242) },
    { 525, 100, 28, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "SUB L / R", kDark, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 527, 100, 28, K::Bitmap, L::ButtonFace, S::Checked, G::Any, "SUB L / R", kDark, RGB(200, 32, 32),
        RGB(255, 255, 255) },
    // Pair link dialog: background (Chinese, English) with the directions' labels; the two choice boxes
    // (normal, hover, pressed and checked); OK and Cancel by language (normal, hover, pressed).
    { 557, 500, 228, K::Bitmap, L::PairLinkPanel, S::Normal, G::Chinese,
        "以哪个声道为基准?|左声道复制到右声道|右声道复制到左声道", kGround, kDark, RGB(232, 234, 242) },
    { 558, 500, 228, K::Bitmap, L::PairLinkPanel, S::Normal, G::English,
        "Which channel is the reference?|Copy left to right|Copy right to left", kGround, kDark, RGB(232, 234, 242) },
    { 560, 24, 24, K::Bitmap, L::TickBox, S::Normal, G::Any, "", kGround, RGB(250, 250, 252), RGB(41, 41, 49) },
    { 559, 24, 24, K::Bitmap, L::TickBox, S::Hover, G::Any, "", kGround, RGB(210, 230, 250), RGB(0, 84, 150) },
    { 561, 24, 24, K::Bitmap, L::TickBox, S::Checked, G::Any, "", kGround, RGB(250, 250, 252), RGB(0, 84, 150) },
    { 566, 72, 28, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "确定", kGround, RGB(70, 74, 86),
        RGB(230, 232, 240) },
    { 565, 72, 28, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "确定", kGround, kHover, kWhite },
    { 567, 72, 28, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "确定", kGround, kPressed, kWhite },
    { 563, 72, 28, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "取消", kGround, RGB(70, 74, 86),
        RGB(230, 232, 240) },
    { 562, 72, 28, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "取消", kGround, kHover, kWhite },
    { 564, 72, 28, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "取消", kGround, kPressed, kWhite },
    { 572, 72, 28, K::Bitmap, L::ButtonFace, S::Normal, G::English, "OK", kGround, RGB(70, 74, 86),
        RGB(230, 232, 240) },
    { 571, 72, 28, K::Bitmap, L::ButtonFace, S::Hover, G::English, "OK", kGround, kHover, kWhite },
    { 573, 72, 28, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "OK", kGround, kPressed, kWhite },
    { 569, 72, 28, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Cancel", kGround, RGB(70, 74, 86),
        RGB(230, 232, 240) },
    { 568, 72, 28, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Cancel", kGround, kHover, kWhite },
    { 570, 72, 28, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Cancel", kGround, kPressed, kWhite },
    // Listening position buttons: checked, unchecked, unchecked under the mouse.
    { 379, 20, 20, K::Bitmap, L::PositionFace, S::Checked, G::Any, "", kGround, RGB(255, 32, 32), RGB(255, 255, 255) },
    { 381, 20, 20, K::Bitmap, L::PositionFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(200, 204, 214) },
    { 380, 20, 20, K::Bitmap, L::PositionFace, S::Hover, G::Any, "", kGround, RGB(0, 110, 180), RGB(255, 255, 255) },
    // Preset recall window background, Chinese and English.
    { 457, 500, 228, K::Bitmap, L::Background, S::Normal, G::Chinese, "音效调用", kGround, kDark, RGB(232, 234, 242) },
    { 458, 500, 228, K::Bitmap, L::Background, S::Normal, G::English, "Source Load", kGround, kDark,
        RGB(232, 234, 242) },
    // Preset recall window's open button by language (normal, hover, pressed).
    { 475, 42, 24, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "打开", kGround, RGB(70, 74, 86),
        RGB(230, 232, 240) },
    { 474, 42, 24, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "打开", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 476, 42, 24, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "打开", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 478, 42, 24, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Open", kGround, RGB(70, 74, 86),
        RGB(230, 232, 240) },
    { 477, 42, 24, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Open", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 479, 42, 24, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Open", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    // Preset store window: background (Chinese, English) with the file
    // choice's labels; save button by language and the hidden button, never
    // shown, without words (normal, hover, pressed); the choice boxes (normal,
    // hover, checked).
    { 480, 500, 228, K::Bitmap, L::PresetStorePanel, S::Normal, G::Chinese, "音效保存|全部音效|单个音效", kGround,
        kDark, RGB(232, 234, 242) },
    { 481, 500, 228, K::Bitmap, L::PresetStorePanel, S::Normal, G::English, "Source Save|All presets|One preset",
        kGround, kDark, RGB(232, 234, 242) },
    { 483, 42, 24, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "保存", kGround, RGB(70, 74, 86),
        RGB(230, 232, 240) },
    { 482, 42, 24, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "保存", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 484, 42, 24, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "保存", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 486, 42, 24, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Save", kGround, RGB(70, 74, 86),
        RGB(230, 232, 240) },
    { 485, 42, 24, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Save", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 487, 42, 24, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Save", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 469, 42, 24, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(230, 232, 240) },
    { 468, 42, 24, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, RGB(0, 110, 180), RGB(255, 255, 255) },
    { 470, 42, 24, K::Bitmap, L::ButtonFace, S::Pressed, G::Any, "", kGround, RGB(0, 60, 110), RGB(255, 255, 255) },
    { 472, 42, 24, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(230, 232, 240) },
    { 471, 42, 24, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, RGB(0, 110, 180), RGB(255, 255, 255) },
    { 473, 42, 24, K::Bitmap, L::ButtonFace, S::Pressed, G::Any, "", kGround, RGB(0, 60, 110), RGB(255, 255, 255) },
    { 575, 16, 14, K::Bitmap, L::TickBox, S::Normal, G::Any, "", kGround, RGB(250, 250, 252), RGB(41, 41, 49) },
    { 574, 16, 14, K::Bitmap, L::TickBox, S::Hover, G::Any, "", kGround, RGB(210, 230, 250), RGB(0, 84, 150) },
    { 576, 16, 14, K::Bitmap, L::TickBox, S::Checked, G::Any, "", kGround, RGB(250, 250, 252), RGB(0, 84, 150) },
    // Connect button: connected (normal, hover) and not connected (normal,
    // hover), Chinese then English (ConnectButton.h chooses among them).
    { 8741, 109, 28, K::Bitmap, L::ConnectedFace, S::Checked, G::Chinese, "已连接", kGround, RGB(0, 84, 150),
        RGB(255, 255, 255) },
    { 8750, 109, 28, K::Bitmap, L::ConnectedFace, S::Hover, G::Chinese, "已连接", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 8751, 109, 28, K::Bitmap, L::ConnectFace, S::Normal, G::Chinese, "连接", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 8740, 109, 28, K::Bitmap, L::ConnectFace, S::Hover, G::Chinese, "连接", kGround, RGB(84, 90, 104),
        RGB(255, 255, 255) },
    { 8743, 109, 28, K::Bitmap, L::ConnectedFace, S::Checked, G::English, "Connected", kGround, RGB(0, 84, 150),
        RGB(255, 255, 255) },
    { 8752, 109, 28, K::Bitmap, L::ConnectedFace, S::Hover, G::English, "Connected", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 8753, 109, 28, K::Bitmap, L::ConnectFace, S::Normal, G::English, "Connect", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 8742, 109, 28, K::Bitmap, L::ConnectFace, S::Hover, G::English, "Connect", kGround, RGB(84, 90, 104),
        RGB(255, 255, 255) },
    // Output equaliser panel: background (Chinese, English); gain slider channel (lit, drawn below the
    // thumb) and active channel (thumbs 218, 219); band bypass: normal, hover, checked, checked hover.
    { 287, 1052, 248, K::Bitmap, L::EqPanel, S::Normal, G::Chinese, "频率|Q值|增益", kDark, RGB(90, 96, 110),
        RGB(226, 230, 240) },
    { 286, 1052, 248, K::Bitmap, L::EqPanel, S::Normal, G::English, "HZ|Q|Gain", kDark, RGB(90, 96, 110),
        RGB(226, 230, 240) },
    { 420, 20, 84, K::Bitmap, L::SliderTrack, S::Normal, G::Any, "", kDark, RGB(0, 150, 220), RGB(120, 124, 134) },
    { 217, 20, 84, K::Bitmap, L::SliderTrack, S::Active, G::Any, "", kDark, RGB(70, 74, 86), RGB(120, 124, 134) },
    { 8830, 17, 18, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "BY", kDark, RGB(70, 74, 86), RGB(232, 234, 242) },
    { 8831, 17, 18, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "BY", kDark, kHover, kWhite },
    { 8832, 17, 18, K::Bitmap, L::ButtonFace, S::Checked, G::Any, "BY", kDark, RGB(200, 32, 32), kWhite },
    { 8833, 17, 18, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "BY", kDark, RGB(160, 24, 24), kWhite },
    // Its side buttons: reset (English 3300, Chinese 3302; + 1 hover), mode (English parametric 3310,
    // graphic 3312; Chinese 3316, 3318; + 1 hover), ALLBYPASS (Chinese 8810, checked 8812; English 8820,
    // checked 8822; + 1 hover).
    { 3300, 48, 30, K::Bitmap, L::ButtonFace, S::Normal, G::English, "RESET", kDark, RGB(70, 74, 86), kWhite },
    { 3301, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::English, "RESET", kDark, kHover, kWhite },
    { 3302, 48, 30, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "复位", kDark, RGB(70, 74, 86), kWhite },
    { 3303, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "复位", kDark, kHover, kWhite },
    { 3310, 48, 30, K::Bitmap, L::ButtonFace, S::Normal, G::English, "PEQ", kDark, RGB(70, 74, 86), kWhite },
    { 3311, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::English, "PEQ", kDark, kHover, kWhite },
    { 3312, 48, 30, K::Bitmap, L::ButtonFace, S::Checked, G::English, "GEQ", kDark, RGB(200, 32, 32), kWhite },
    { 3313, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::English, "GEQ", kDark, RGB(160, 24, 24), kWhite },
    { 3316, 48, 30, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "参量", kDark, RGB(70, 74, 86), kWhite },
    { 3317, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "参量", kDark, kHover, kWhite },
    { 3318, 48, 30, K::Bitmap, L::ButtonFace, S::Checked, G::Chinese, "图示", kDark, RGB(200, 32, 32), kWhite },
    { 3319, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "图示", kDark, RGB(160, 24, 24), kWhite },
    { 8810, 48, 30, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "全旁通", kDark, RGB(70, 74, 86), kWhite },
    { 8811, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "全旁通", kDark, kHover, kWhite },
    { 8812, 48, 30, K::Bitmap, L::ButtonFace, S::Checked, G::Chinese, "全旁通", kDark, RGB(200, 32, 32), kWhite },
    { 8813, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "全旁通", kDark, RGB(160, 24, 24), kWhite },
    { 8820, 48, 30, K::Bitmap, L::ButtonFace, S::Normal, G::English, "ALLBYPASS", kDark, RGB(70, 74, 86), kWhite },
    { 8821, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::English, "ALLBYPASS", kDark, kHover, kWhite },
    { 8822, 48, 30, K::Bitmap, L::ButtonFace, S::Checked, G::English, "ALLBYPASS", kDark, RGB(200, 32, 32), kWhite },
    { 8823, 48, 30, K::Bitmap, L::ButtonFace, S::Hover, G::English, "ALLBYPASS", kDark, RGB(160, 24, 24), kWhite },
    // Level grid: background (its labels drawn from the grid's layout) and close button, normal and hover.
    { 737, 1069, 388, K::Bitmap, L::LevelGrid, S::Normal, G::Any, "", RGB(0, 60, 110), kDark, RGB(226, 230, 240) },
    { 739, 20, 20, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "X", RGB(0, 60, 110), kDark, RGB(226, 230, 240) },
    { 738, 20, 20, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "X", RGB(0, 60, 110), RGB(200, 40, 40),
        RGB(255, 255, 255) },
    // Firmware-update window: background (Chinese, English), then per language the
    // buttons' normal, hover and pressed faces: cancel, browse, close, reset, start.
    { 488, 500, 228, K::Bitmap, L::Background, S::Normal, G::Chinese, "设备固件更新", kGround, RGB(200, 204, 220),
        RGB(30, 30, 40) },
    { 489, 500, 228, K::Bitmap, L::Background, S::Normal, G::English, "Device Firmware Update", kGround,
        RGB(200, 204, 220), RGB(30, 30, 40) },
    { 491, 42, 18, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "取消", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 490, 42, 18, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "取消", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 492, 42, 18, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "取消", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 494, 95, 26, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "浏览", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 493, 95, 26, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "浏览", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 495, 95, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "浏览", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 497, 42, 18, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "关闭", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 496, 42, 18, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "关闭", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 498, 42, 18, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "关闭", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 500, 79, 26, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "恢复出厂", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 499, 79, 26, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "恢复出厂", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 501, 79, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "恢复出厂", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 503, 79, 26, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "开始", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 502, 79, 26, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "开始", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 504, 79, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "开始", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 506, 42, 18, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Cancel", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 505, 42, 18, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Cancel", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 507, 42, 18, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Cancel", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 509, 95, 26, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Browse", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 508, 95, 26, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Browse", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 510, 95, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Browse", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 512, 42, 18, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Close", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 511, 42, 18, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Close", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 513, 42, 18, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Close", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 515, 79, 26, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Factory", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 514, 79, 26, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Factory", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 516, 79, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Factory", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    { 518, 79, 26, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Start", kGround, RGB(60, 64, 76),
        RGB(220, 224, 232) },
    { 517, 79, 26, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Start", kGround, RGB(0, 110, 180),
        RGB(255, 255, 255) },
    { 519, 79, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Start", kGround, RGB(0, 60, 110),
        RGB(255, 255, 255) },
    // The program's icon (with the main frame) and the main window's small icon.
    { 128, 32, 32, K::Png, L::AppIcon, S::Normal, G::Any, "S", 0, RGB(41, 41, 49), RGB(90, 180, 255) },
    { 273, 16, 16, K::Png, L::AppIcon, S::Normal, G::Any, "S", 0, RGB(41, 41, 49), RGB(90, 180, 255) },
    // The control surface's background, English and Chinese; the label is the logo's word.
    { 284, 1280, 686, K::Bitmap, L::Surface, S::Normal, G::English, "SABRELI", kGround, kDark, RGB(30, 30, 40) },
    { 285, 1280, 686, K::Bitmap, L::Surface, S::Normal, G::Chinese, "SABRELI", kGround, kDark, RGB(30, 30, 40) },
    // Surface top bar, Chinese images: menu, preset and level-grid buttons (normal, hover).
    { 451, 51, 23, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "选项", kGround, kDark, RGB(255, 255, 255) },
    { 443, 51, 23, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "选项", kGround, kDark, RGB(90, 180, 255) },
    { 692, 51, 23, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "文件", kGround, kDark, RGB(255, 255, 255) },
    { 693, 51, 23, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "文件", kGround, kDark, RGB(90, 180, 255) },
    { 696, 51, 23, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "混音", kGround, kDark, RGB(255, 255, 255) },
    { 697, 51, 23, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "混音", kGround, kDark, RGB(90, 180, 255) },
    // Round dots of the mix toggle and the delay-unit buttons: normal, hover, pressed and checked.
    { 686, 14, 14, K::Bitmap, L::Dot, S::Normal, G::Any, "", kGround, kDark, RGB(120, 124, 134) },
    { 685, 14, 14, K::Bitmap, L::Dot, S::Hover, G::Any, "", kGround, RGB(140, 200, 255), RGB(120, 124, 134) },
    { 687, 14, 14, K::Bitmap, L::Dot, S::Checked, G::Any, "", kGround, RGB(0, 110, 220), RGB(0, 60, 110) },
    // EQ reset, Chinese: normal, hover.
    { 390, 67, 27, K::Bitmap, L::ResetFace, S::Normal, G::Chinese, "重置均衡", kGround, kDark, RGB(255, 255, 255) },
    { 389, 67, 27, K::Bitmap, L::ResetFace, S::Hover, G::Chinese, "重置均衡", kGround, kDark, RGB(90, 180, 255) },
    // Pair-link buttons (hidden): normal, hover, checked.
    { 392, 72, 62, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(200, 204, 214) },
    { 391, 72, 62, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, RGB(0, 110, 180), RGB(255, 255, 255) },
    { 393, 72, 62, K::Bitmap, L::ButtonFace, S::Checked, G::Any, "", kGround, RGB(0, 60, 110), RGB(255, 255, 255) },
    // Buttons 8805 and 8806 (hidden): normal, hover each.
    { 384, 80, 25, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(200, 204, 214) },
    { 383, 80, 25, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, RGB(0, 110, 180), RGB(255, 255, 255) },
    { 386, 80, 25, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(200, 204, 214) },
    { 385, 80, 25, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, RGB(0, 110, 180), RGB(255, 255, 255) },
    // Minimise and close: normal, hover.
    { 444, 16, 16, K::Bitmap, L::MinimiseGlyph, S::Normal, G::Any, "", kGround, kDark, RGB(200, 204, 214) },
    { 445, 16, 16, K::Bitmap, L::MinimiseGlyph, S::Hover, G::Any, "", kGround, RGB(0, 84, 150), RGB(255, 255, 255) },
    { 446, 16, 16, K::Bitmap, L::CloseGlyph, S::Normal, G::Any, "", kGround, kDark, RGB(200, 204, 214) },
    { 447, 16, 16, K::Bitmap, L::CloseGlyph, S::Hover, G::Any, "", kGround, RGB(200, 30, 30), RGB(255, 255, 255) },
    // Master on/off and output on/off: on, on under the mouse, off, off under the mouse.
    { 238, 39, 20, K::Bitmap, L::SpeakerToggle, S::Checked, G::Any, "", kGround, kDark, RGB(200, 204, 214) },
    { 237, 39, 20, K::Bitmap, L::SpeakerToggle, S::Active, G::Any, "", kGround, kDark, RGB(90, 180, 255) },
    { 239, 39, 20, K::Bitmap, L::SpeakerToggle, S::Normal, G::Any, "", kGround, kDark, RGB(255, 70, 70) },
    { 547, 39, 20, K::Bitmap, L::SpeakerToggle, S::Hover, G::Any, "", kGround, kDark, RGB(255, 110, 110) },
    { 235, 39, 20, K::Bitmap, L::SpeakerToggle, S::Checked, G::Any, "", kGround, kDark, RGB(200, 204, 214) },
    { 234, 39, 20, K::Bitmap, L::SpeakerToggle, S::Active, G::Any, "", kGround, kDark, RGB(90, 180, 255) },
    { 236, 39, 20, K::Bitmap, L::SpeakerToggle, S::Normal, G::Any, "", kGround, kDark, RGB(255, 70, 70) },
    { 548, 39, 20, K::Bitmap, L::SpeakerToggle, S::Hover, G::Any, "", kGround, kDark, RGB(255, 110, 110) },
    // Curve toggles: checked, unchecked, unchecked under the mouse.
    { 684, 11, 11, K::Bitmap, L::TickBox, S::Checked, G::Any, "", kGround, kDark, RGB(255, 255, 255) },
    { 683, 11, 11, K::Bitmap, L::TickBox, S::Normal, G::Any, "", kGround, kDark, RGB(160, 164, 174) },
    { 682, 11, 11, K::Bitmap, L::TickBox, S::Hover, G::Any, "", kGround, kDark, RGB(90, 180, 255) },
    // Link56 (hidden): checked, unchecked.
    { 3330, 15, 15, K::Bitmap, L::ButtonFace, S::Checked, G::Any, "", kGround, RGB(0, 60, 110), RGB(255, 255, 255) },
    { 3331, 15, 15, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, RGB(70, 74, 86), RGB(200, 204, 214) },
    // Quick presets (a popup as large as its background): the background with its title band, the four style
    // buttons' faces (normal, hover; the buttons draw their words) and the close box (normal, hover).
    { 401, 258, 148, K::Bitmap, L::Background, S::Normal, G::Any, "快速音效 Quick Presets", kGround, kDark,
        RGB(232, 234, 242) },
    { 400, 56, 20, K::Bitmap, L::ButtonFace, S::Normal, G::Any, "", kGround, kFace, kFaceInk },
    { 399, 56, 20, K::Bitmap, L::ButtonFace, S::Hover, G::Any, "", kGround, kHover, kWhite },
    { 398, 24, 20, K::Bitmap, L::CloseGlyph, S::Normal, G::Any, "", kDark, kDark, RGB(200, 204, 214) },
    { 397, 24, 20, K::Bitmap, L::CloseGlyph, S::Hover, G::Any, "", kDark, RGB(200, 30, 30), RGB(255, 255, 255) },
    // Delay manager: the listening room with its title, English and Chinese (540 x 456, its template at two
    // pixels a unit).
    { 362, 540, 456, K::Bitmap, L::ListeningRoom, S::Normal, G::English, "Delay Manager", kRoomGround, kRoomFloor,
        kRoomInk },
    { 363, 540, 456, K::Bitmap, L::ListeningRoom, S::Normal, G::Chinese, "延时管理", kRoomGround, kRoomFloor,
        kRoomInk },
    // Its mode-file buttons, also the surface's hidden 2070 and 2071: pressed, hover, normal of open, then of save.
    { 3360, 110, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Open", kRoomGround, kPressed, kWhite },
    { 3361, 110, 26, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Open", kRoomGround, kHover, kWhite },
    { 3362, 110, 26, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Open", kRoomGround, kFace, kFaceInk },
    { 3363, 110, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::English, "Save", kRoomGround, kPressed, kWhite },
    { 3364, 110, 26, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Save", kRoomGround, kHover, kWhite },
    { 3365, 110, 26, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Save", kRoomGround, kFace, kFaceInk },
    { 3370, 110, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "打开", kRoomGround, kPressed, kWhite },
    { 3371, 110, 26, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "打开", kRoomGround, kHover, kWhite },
    { 3372, 110, 26, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "打开", kRoomGround, kFace, kFaceInk },
    { 3373, 110, 26, K::Bitmap, L::ButtonFace, S::Pressed, G::Chinese, "保存", kRoomGround, kPressed, kWhite },
    { 3374, 110, 26, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "保存", kRoomGround, kHover, kWhite },
    { 3375, 110, 26, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "保存", kRoomGround, kFace, kFaceInk },
    // OK and Cancel, English then Chinese: Cancel hover, OK hover, Cancel, OK.
    { 3380, 110, 26, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Cancel", kRoomGround, kHover, kWhite },
    { 3381, 110, 26, K::Bitmap, L::ButtonFace, S::Hover, G::English, "OK", kRoomGround, kHover, kWhite },
    { 3382, 110, 26, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Cancel", kRoomGround, kFace, kFaceInk },
    { 3383, 110, 26, K::Bitmap, L::ButtonFace, S::Normal, G::English, "OK", kRoomGround, kFace, kFaceInk },
    { 3384, 110, 26, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "取消", kRoomGround, kHover, kWhite },
    { 3385, 110, 26, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "确定", kRoomGround, kHover, kWhite },
    { 3386, 110, 26, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "取消", kRoomGround, kFace, kFaceInk },
    { 3387, 110, 26, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "确定", kRoomGround, kFace, kFaceInk },
    // The delay-unit selector's faces (the surface's hidden 2064; the delay manager's unit button in Chinese
    // until it is first pressed): normal, active.
    { 449, 64, 22, K::Bitmap, L::ComboFace, S::Normal, G::Any, "", kRoomGround, kDark, RGB(200, 204, 214) },
    { 448, 64, 22, K::Bitmap, L::ComboFace, S::Active, G::Any, "", kRoomGround, RGB(0, 84, 150), kWhite },
    // The delay manager's unit button, unit u = 0 ms, 1 cm, 2 inch: English 8970 + u, hover 8973 + u;
    // Chinese 8976 + u, hover 8979 + u.
    { 8970, 64, 22, K::Bitmap, L::ButtonFace, S::Normal, G::English, "MS", kRoomGround, kFace, kFaceInk },
    { 8971, 64, 22, K::Bitmap, L::ButtonFace, S::Normal, G::English, "CM", kRoomGround, kFace, kFaceInk },
    { 8972, 64, 22, K::Bitmap, L::ButtonFace, S::Normal, G::English, "INCH", kRoomGround, kFace, kFaceInk },
    { 8973, 64, 22, K::Bitmap, L::ButtonFace, S::Hover, G::English, "MS", kRoomGround, kHover, kWhite },
    { 8974, 64, 22, K::Bitmap, L::ButtonFace, S::Hover, G::English, "CM", kRoomGround, kHover, kWhite },
    { 8975, 64, 22, K::Bitmap, L::ButtonFace, S::Hover, G::English, "INCH", kRoomGround, kHover, kWhite },
    { 8976, 64, 22, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "毫秒", kRoomGround, kFace, kFaceInk },
    { 8977, 64, 22, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "厘米", kRoomGround, kFace, kFaceInk },
    { 8978, 64, 22, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "英寸", kRoomGround, kFace, kFaceInk },
    { 8979, 64, 22, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "毫秒", kRoomGround, kHover, kWhite },
    { 8980, 64, 22, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "厘米", kRoomGround, kHover, kWhite },
    { 8981, 64, 22, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "英寸", kRoomGround, kHover, kWhite },
    // The language switch's sets. Top bar, English: menu, preset and level-grid buttons (normal, hover).
    { 766, 51, 23, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Menu", kGround, kDark, RGB(255, 255, 255) },
    { 765, 51, 23, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Menu", kGround, kDark, RGB(90, 180, 255) },
    { 771, 51, 23, K::Bitmap, L::ButtonFace, S::Normal, G::English, "File", kGround, kDark, RGB(255, 255, 255) },
    { 770, 51, 23, K::Bitmap, L::ButtonFace, S::Hover, G::English, "File", kGround, kDark, RGB(90, 180, 255) },
    { 773, 51, 23, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Mix", kGround, kDark, RGB(255, 255, 255) },
    { 772, 51, 23, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Mix", kGround, kDark, RGB(90, 180, 255) },
    // EQ reset, English: normal, hover.
    { 553, 67, 27, K::Bitmap, L::ResetFace, S::Normal, G::English, "EQ Reset", kGround, kDark, RGB(255, 255, 255) },
    { 554, 67, 27, K::Bitmap, L::ResetFace, S::Hover, G::English, "EQ Reset", kGround, kDark, RGB(90, 180, 255) },
    // All bypass: normal, hover, checked, checked under the mouse; Chinese, English.
    { 430, 67, 27, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "全部直通", kGround, kDark, RGB(255, 255, 255) },
    { 429, 67, 27, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "全部直通", kGround, kDark, RGB(90, 180, 255) },
    { 422, 67, 27, K::Bitmap, L::ButtonFace, S::Checked, G::Chinese, "全部直通", kGround, RGB(190, 30, 30),
        RGB(255, 255, 255) },
    { 421, 67, 27, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "全部直通", kGround, RGB(150, 20, 20),
        RGB(255, 255, 255) },
    { 549, 67, 27, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Bypass", kGround, kDark, RGB(255, 255, 255) },
    { 550, 67, 27, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Bypass", kGround, kDark, RGB(90, 180, 255) },
    { 551, 67, 27, K::Bitmap, L::ButtonFace, S::Checked, G::English, "Bypass", kGround, RGB(190, 30, 30),
        RGB(255, 255, 255) },
    { 552, 67, 27, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Bypass", kGround, RGB(150, 20, 20),
        RGB(255, 255, 255) },
    // Joint tuning: checked, under the mouse, unchecked; Chinese, English.
    { 755, 51, 23, K::Bitmap, L::ButtonFace, S::Checked, G::Chinese, "联调", kGround, RGB(0, 84, 150),
        RGB(255, 255, 255) },
    { 698, 51, 23, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "联调", kGround, kDark, RGB(90, 180, 255) },
    { 699, 51, 23, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "联调", kGround, kDark, RGB(255, 255, 255) },
    { 767, 51, 23, K::Bitmap, L::ButtonFace, S::Checked, G::English, "Joint", kGround, RGB(0, 84, 150),
        RGB(255, 255, 255) },
    { 768, 51, 23, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Joint", kGround, kDark, RGB(90, 180, 255) },
    { 769, 51, 23, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Joint", kGround, kDark, RGB(255, 255, 255) },
    // Polarity: inverted (checked) and its hover, normal and its hover; Chinese, English.
    { 3324, 39, 19, K::Bitmap, L::ButtonFace, S::Checked, G::Chinese, "反相", kGround, RGB(190, 30, 30),
        RGB(255, 255, 255) },
    { 3327, 39, 19, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "反相", kGround, RGB(150, 20, 20),
        RGB(255, 255, 255) },
    { 3326, 39, 19, K::Bitmap, L::ButtonFace, S::Normal, G::Chinese, "正相", kGround, kDark, RGB(232, 234, 242) },
    { 3325, 39, 19, K::Bitmap, L::ButtonFace, S::Hover, G::Chinese, "正相", kGround, RGB(0, 84, 150),
        RGB(255, 255, 255) },
    { 3320, 39, 19, K::Bitmap, L::ButtonFace, S::Checked, G::English, "Pol-", kGround, RGB(190, 30, 30),
        RGB(255, 255, 255) },
    { 3323, 39, 19, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Pol-", kGround, RGB(150, 20, 20),
        RGB(255, 255, 255) },
    { 3322, 39, 19, K::Bitmap, L::ButtonFace, S::Normal, G::English, "Pol+", kGround, kDark, RGB(232, 234, 242) },
    { 3321, 39, 19, K::Bitmap, L::ButtonFace, S::Hover, G::English, "Pol+", kGround, RGB(0, 84, 150),
        RGB(255, 255, 255) },
    // The about window's background (its texts are drawn by its labels).
    { 529, 471, 211, K::Bitmap, L::Background, S::Normal, G::Any, "SABRELI", kGround, kDark, RGB(232, 234, 242) },
};

// Output select buttons CH1..CH12: checked (656 + i), normal (640 + i),
// under the mouse (615 + i); mix grid columns 1..12: checked (725 + c),
// normal (700 + c), under the mouse (712 + c).
constexpr const char* kChannelLabels[]
    = { "CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8", "CH9", "CH10", "CH11", "CH12" };
// Parallel to kChannelLabels: MakeSeries reads both at indexes 0 to 11, so each array must keep at
// least twelve entries.
constexpr const char* kColumnLabels[] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" };

// Generates the 72 rows for the output select buttons and the mix-grid columns as six blocks of
// twelve. Each block holds one state of one control family. For i = 4 the loop writes out[4] as id
// 660, checked, "CH5"; out[16] as 644, normal; out[28] as 619, hover. It also writes out[40] as
// 729, checked, "5"; out[52] as 704, normal; and out[64] as 716, hover.
constexpr std::array<SkinEntry, 72> MakeSeries()
{
    // Value-initialised so the function can run in a constant expression. The six blocks start at
    // 0, 12, 24, 36, 48 and 60, and each is filled for i from 0 to 11, so every slot from 0 to 71
    // is written exactly once.
    std::array<SkinEntry, 72> out {};
    // The bound 12 is both the block size and the label arrays' length. Changing it also means
    // changing the array size 72 and both label arrays.
    for (UINT i = 0; i < 12; ++i) {
        const char* ch = kChannelLabels[i];
        const char* col = kColumnLabels[i];
        // Channel buttons are 96 by 39. The checked face is red with white text, the same colours
        // MakeSelectFaces gives its checked rows.
        out[i] = { 656 + i, 96, 39, K::Bitmap, L::ButtonFace, S::Checked, G::Any, ch, kGround, RGB(190, 30, 30),
            RGB(255, 255, 255) };
        // Normal channel face: kDark with light grey text, from id 640 upward.
        out[12 + i]
            = { 640 + i, 96, 39, K::Bitmap, L::ButtonFace, S::Normal, G::Any, ch, kGround, kDark, RGB(200, 204, 214) };
        // Hover channel face, from id 615 upward. Its ids lie below both other blocks, so the ids
        // do not follow the state order.
        out[24 + i] = { 615 + i, 96, 39, K::Bitmap, L::ButtonFace, S::Hover, G::Any, ch, kGround, RGB(0, 84, 150),
            RGB(255, 255, 255) };
        // Mix-grid column cells are 16 by 16 and carry only the column number. Their checked face
        // is blue, unlike the red checked channel face.
        out[36 + i] = { 725 + i, 16, 16, K::Bitmap, L::ButtonFace, S::Checked, G::Any, col, kGround, RGB(0, 84, 150),
            RGB(255, 255, 255) };
        // Normal column cell, from id 700 upward; 700 + 11 = 711 sits right below the hover
        // block's first id, 712.
        out[48 + i]
            = { 700 + i, 16, 16, K::Bitmap, L::ButtonFace, S::Normal, G::Any, col, kGround, kDark, RGB(200, 204, 214) };
        // The hover column cell is grey with white text, where the hover channel face is blue.
        out[60 + i] = { 712 + i, 16, 16, K::Bitmap, L::ButtonFace, S::Hover, G::Any, col, kGround, RGB(70, 74, 86),
            RGB(255, 255, 255) };
    }
    // Every slot has been written by here, as traced above.
    return out;
}
// Evaluated at compile time; an index past 71 in MakeSeries would make this initialisation fail to
// compile rather than fail at run time.
constexpr std::array<SkinEntry, 72> kSeries = MakeSeries();

// The output select buttons' language and model-variant images: checked,
// normal, under the mouse (Chinese outputs 1..6 from 423, 403, 413; the
// standard English images of outputs 5 and 6 from 327, 307, 317; the
// subwoofer variant of outputs 5 and 6 from 537 / 540 Chinese and 543 / 546
// English, each checked, normal, hover downwards).
struct SelectFace {
    // The image ids of one button's three states; MakeSelectFaces emits them in this field order.
    UINT checked, normal, hover;
    // The language tag is copied into all three rows made from the face.
    SkinLang lang;
    // The label is copied into all three rows, so every state of one button carries the same text.
    const char* label;
};
// Twelve faces: Chinese outputs 1 to 6, then English outputs 5 and 6, then the subwoofer variants
// of outputs 5 and 6 in Chinese and English. For the variant rows the ids fall from checked to
// hover, for example 537, 536, 535. The other rows keep the pattern normal + 20 for checked and
// normal + 10 for hover, as in 423, 403, 413.
constexpr SelectFace kSelectFaces[] = {
    { 423, 403, 413, SkinLang::Chinese, "通道1" },
    { 424, 404, 414, SkinLang::Chinese, "通道2" },
    { 425, 405, 415, SkinLang::Chinese, "通道3" },
    { 426, 406, 416, SkinLang::Chinese, "通道4" },
    { 427, 407, 417, SkinLang::Chinese, "5 中置" },
    { 428, 408, 418, SkinLang::Chinese, "6 超低" },
    { 327, 307, 317, SkinLang::English, "CH5 C" },
    { 328, 308, 318, SkinLang::English, "CH6 SUB" },
    { 537, 536, 535, SkinLang::Chinese, "5 左超低" },
    { 540, 539, 538, SkinLang::Chinese, "6 右超低" },
    { 543, 542, 541, SkinLang::English, "5 SUB L" },
    { 546, 545, 544, SkinLang::English, "6 SUB R" },
};
// Three rows per face: 12 faces give 36 rows.
constexpr std::size_t kSelectFaceCount = std::size(kSelectFaces) * 3;

// Expands each face into three consecutive rows in the order checked, normal, hover. n grows by
// three per face and ends at kSelectFaceCount. For the second face n runs from 3 to 5, giving
// out[3] = 424 checked "通道2", out[4] = 404 normal and out[5] = 414 hover.
constexpr std::array<SkinEntry, kSelectFaceCount> MakeSelectFaces()
{
    // Value-initialised as in MakeSeries, so constant evaluation sees no uninitialised element
    // before the loop fills all 36 slots.
    std::array<SkinEntry, kSelectFaceCount> out {};
    std::size_t n = 0;
    for (const SelectFace& f : kSelectFaces) {
        // Same size and colours as MakeSeries' channel rows (red checked, kDark normal, blue
        // hover), so these buttons match the CH series.
        out[n++] = { f.checked, 96, 39, K::Bitmap, L::ButtonFace, S::Checked, f.lang, f.label, kGround,
            RGB(190, 30, 30), RGB(255, 255, 255) };
        // Normal state, kDark face with light grey text.
        out[n++] = { f.normal, 96, 39, K::Bitmap, L::ButtonFace, S::Normal, f.lang, f.label, kGround, kDark,
            RGB(200, 204, 214) };
        // Hover state, a blue face with white text.
        out[n++] = { f.hover, 96, 39, K::Bitmap, L::ButtonFace, S::Hover, f.lang, f.label, kGround, RGB(0, 84, 150),
            RGB(255, 255, 255) };
    }
    // n equals kSelectFaceCount here, because each of the 12 faces added exactly three rows.
    return out;
}
// Built at compile time like kSeries; if kSelectFaces grows, kSelectFaceCount follows
// automatically through std::size.
constexpr std::array<SkinEntry, kSelectFaceCount> kSelectSkins = MakeSelectFaces();

// The row count of the joined table: the hand-written rows plus 72 series rows plus 36 select-face
// rows. It tracks each source's size, so adding rows to kSkins needs no edit here.
constexpr std::size_t kSkinCount = std::size(kSkins) + kSeries.size() + kSelectSkins.size();
// Copies the three sources back to back: kSkins first, then kSeries, then kSelectSkins. Each loop
// copies its whole source and the three sizes sum to kSkinCount, so n ends exactly at the array's
// end. This order decides which row FindSkin returns when two rows share a kind and id.
constexpr std::array<SkinEntry, kSkinCount> Joined()
{
    // Value-initialised so the copy can run in a constant expression; every slot is then
    // overwritten.
    std::array<SkinEntry, kSkinCount> out {};
    std::size_t n = 0;
    // Hand-written rows take slots 0 to std::size(kSkins) - 1.
    for (const SkinEntry& e : kSkins)
        out[n++] = e;
    // The 72 series rows follow straight after the hand-written rows.
    for (const SkinEntry& e : kSeries)
        out[n++] = e;
    // The select-face rows fill the last 36 slots.
    for (const SkinEntry& e : kSelectSkins)
        out[n++] = e;
    // n equals kSkinCount at this point.
    return out;
}
// Has static storage duration, so the span from SkinTable and the pointers from FindSkin stay
// valid for the whole run.
constexpr auto kAllSkins = Joined();

// The unit marks' images (460..462), the language button's (8700, 8710, 8720,
// 8730) and the language sets of the other hidden buttons (8801..8804, 2306,
// 2228, 2299, 2246).
constexpr UINT kAbsentBitmaps[] = { 460, 461, 462, 8700, 8710, 8720, 8730, 8701, 8702, 8703, 8704, 8711, 8712, 8713,
    8714, 8721, 8722, 8723, 8724, 8731, 8732, 8733, 8734, 3310, 3311, 3312, 3313, 3316, 3317, 3318, 3319, 3300, 3301,
    3302, 3303, 8810, 8811, 8812, 8813, 8820, 8821, 8822, 8823, 3352, 3353 };
} // namespace

// Returns a read-only view of every row, in the order Joined built them. The view needs no copy
// and never dangles, because kAllSkins is a namespace-scope constant.
std::span<const SkinEntry> SkinTable()
{
    // Converts the std::array into a span; its size is kSkinCount.
    return kAllSkins;
}

// Exposes the list of bitmap ids that DeclareAbsentSkins passes on, so other code can check an id
// against it without calling that function.
std::span<const UINT> DeclaredAbsentBitmaps()
{
    // The span covers the whole constant array, in the order written.
    return kAbsentBitmaps;
}

// Calls DeclareAbsentResource once per listed id, always with ResourceKind::Bitmap and in array
// order. Nothing here stops a second call from declaring the same ids again.
void DeclareAbsentSkins()
{
    // Each id goes out as a separate call, so a listed id that repeats would be declared twice.
    for (const UINT id : kAbsentBitmaps)
        DeclareAbsentResource(ResourceKind::Bitmap, id);
}

// Finds a row by linear scan of every row in table order; both the kind and the id must match. The
// same number under another kind therefore does not match. For example, 128 is stored as a Png, so
// FindSkin(ResourceKind::Bitmap, 128) returns nullptr. FindSkin(ResourceKind::Bitmap, 660) reaches
// the generated checked "CH5" row.
const SkinEntry* FindSkin(ResourceKind kind, UINT id)
{
    // The scan stops at the first match, so the hand-written rows, placed first by Joined, take
    // precedence over generated ones.
    for (const SkinEntry& e : kAllSkins)
        if (e.kind == kind && e.id == id)
            return &e;
    // Returned when no row has this kind and id; callers must test for null before reading the
    // row.
    return nullptr;
}

// Maps a language to a short tag; each result is a string literal with static lifetime.
const char* LangTag(SkinLang lang)
{
    // Only the two named languages get their own tags.
    switch (lang) {
    case SkinLang::Chinese:
        // Chinese gives "zh".
        return "zh";
    case SkinLang::English:
        // English gives "en".
        return "en";
    default:
        // SkinLang::Any, and any other value the enum holds, gives "any".
        return "any";
    }
}

} // namespace res
