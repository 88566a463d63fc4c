#pragma once
// The skin table: every bitmap, PNG image and cursor resource the program
// uses, with what the skin generator (tools/skingen) draws for it. The
// generator writes each entry to ":/skins/<bmp|png|cur>/<id>.png" (see
// platform/gdi/Resources.h), with the text tags "lang" and "label", so a test
// can check that every entry was built with its size and language.
// Later windows add their ids here.

#include <span>

#include "platform/core/Types.h"
#include "platform/gdi/Resources.h"

namespace res
{

// How an entry is drawn.
enum class SkinLook : BYTE {
    HandCursor, // pointing hand, hot spot at the finger tip
    SpeakerDot, // round speaker place marker on a transparent ground
    SliderTrack, // slider channel: a groove along its longer side on the ground colour
    SliderThumb, // slider thumb on the key colour of its top-left pixel, grip across its longer side
    ComboFace, // dark box with a down arrow in a segment of kComboArrowZone pixels at the right
    ProgressBack, // empty progress bar
    ProgressBar, // filled progress bar
    Background, // window background with its title label
    ButtonFace, // raised push-button face with a rim and its label, fitted to the face
    Dot, // round dot on the ground colour
    TickBox, // small square box, ticked in the checked state
    SpeakerToggle, // speaker (checked: on; active: on under the mouse), red cross (normal: off), struck speaker (hover)
    MinimiseGlyph, // a bar on a small square face
    CloseGlyph, // a cross on a small square face
    ResetFace, // circular arrow and the label
    LevelGrid, // the level grid's background: drag band, output headings over the columns, position numbers
    AppIcon, // the program's icon: a rounded square with the label's letter
    Surface, // the control surface's background: its regions, their labels and the car's speaker map
    ChoicePanel, // window background: a dark band across the top for a row of buttons, its label centred below
    PositionFace, // round listening-position face with a seat mark (the dialog's background numbers the positions)
    ConnectFace, // Connect button, not connected: a hollow ring left of the label
    ConnectedFace, // Connect button, connected: a lit dot left of the label
    PresetStorePanel, // the preset store window's background: "title|all presets|one preset", the choices' labels
                      // beside their boxes
    ListeningRoom, // the delay manager's background: the room, the outputs' names over their boxes, the seats
    PairLinkPanel, // the pair link dialog's background: "title|left choice|right choice", the choices' labels
                   // under their boxes
    EqPanel, // the equaliser panel's background: "frequency|Q|gain" row captions, a frame per band edit, the
             // gain scale beside the sliders (placed from res/OutputPanelTemplate.h)
};

// The width of a combo face's arrow segment: a drop-list button keeps its
// text clear of it.
constexpr int kComboArrowZone = 15;

// The state an image serves (for the generator's colours and for readers).
enum class SkinState : BYTE { Normal, Active, Hover, Pressed, Checked, Disabled };

// The language of an image's words; Any for images without words.
enum class SkinLang : BYTE { Any, Chinese, English };

struct SkinEntry {
    UINT id;
    int width;
    int height;
    ResourceKind kind;
    SkinLook look;
    SkinState state;
    SkinLang lang;
    const char* label; // UTF-8, in the entry's language; empty for none
    COLORREF back; // ground (for thumbs, the transparent key colour)
    COLORREF fill; // body
    COLORREF ink; // lines and text
};

std::span<const SkinEntry> SkinTable();
// Ids that the templates and set-ups name but no image exists for: the hidden
// controls that never show them. They load as empty images without a report.
std::span<const UINT> DeclaredAbsentBitmaps();
// Tells the resource loader about them (part of res::RegisterUiResources).
void DeclareAbsentSkins();
// The entry of this kind and id, or null.
const SkinEntry* FindSkin(ResourceKind kind, UINT id);
const char* LangTag(SkinLang lang);

} // namespace res
