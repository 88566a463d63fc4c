#include "res/SurfaceTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Styles.h"
#include "res/DialogScales.h"

namespace res
{
namespace
{
using C = SurfaceClass;

// Pixels to the surface's units, rounded.
int UnitsX(int px)
{
    return static_cast<int>(std::lround(px * 852.0 / 1280.0));
}
int UnitsY(int px)
{
    return static_cast<int>(std::lround(px * 389.0 / 686.0));
}

// Edits show one line of the template font: 14 pixels high.
constexpr int kEditHeight = 8;
// Widths of the edits' longest texts in the template font ("-60dB", "50",
// "20000Hz", "20.000") with the edit's margins and caret, and of the
// legend's ("CH10", 15 pixels high).
constexpr int kLevelEditWidth = 23, kPowerOnEditWidth = 11, kFrequencyEditWidth = 34, kDelayEditWidth = 26;
constexpr int kLegendWidth = 24, kLegendHeight = 9;
// The curve toggles and their legend right of the graph, so "CH10" keeps a few
// pixels from the border of the graph's dark panel.
constexpr int kToggleX = 817, kLegendX = 824;

// Strips: x of each column's controls (dialog units).
constexpr int kSelectX[] = { 9, 97, 178, 262, 349, 432, 520, 607, 686, 772 };
constexpr int kSliderX[] = { 66, 148, 232, 318, 404, 489, 573, 660, 739, 825 };
constexpr int kOnOffX[] = { 18, 106, 187, 272, 359, 442, 529, 616, 694, 781 };
constexpr int kPolarityX[] = { 17, 105, 187, 272, 359, 442, 529, 616, 695, 782 };
constexpr int kLevelEditX[] = { 61, 146, 229, 314, 400, 484, 569, 655, 735, 820 };

// The centre row above the car and the subwoofer row below it hold three
// edits each, side by side at the full edit width, centred under the car.
constexpr SpeakerPlace kPlaces[] = {
    { 2700, 2580, 2610, { 38, 170 }, { 8, 173 }, "CH1" },
    { 2702, 2581, 2611, { 36, 185 }, { 8, 188 }, "CH2" },
    { 2704, 2582, 2612, { 36, 200 }, { 8, 203 }, "CH3" },
    { 2701, 2583, 2613, { 107, 170 }, { 122, 171 }, "CH4" },
    { 2703, 2584, 2614, { 106, 185 }, { 122, 187 }, "CH5" },
    { 2705, 2585, 2615, { 106, 200 }, { 122, 202 }, "CH6" },
    { 2706, 2586, 2616, { 36, 219 }, { 10, 221 }, "CH7" },
    { 2708, 2588, 2618, { 36, 236 }, { 8, 239 }, "CH9" },
    { 2709, 2589, 2619, { 108, 219 }, { 122, 221 }, "CH10" },
    { 2711, 2591, 2621, { 106, 236 }, { 122, 239 }, "CH12" },
    { 2717, 2597, 2627, { 54, 151 }, { 40, 141 }, "CH18" },
    { 2715, 2595, 2625, { 92, 151 }, { 94, 141 }, "CH16" },
    { 2716, 2596, 2626, { 72, 151 }, { 67, 141 }, "CH17" },
    { 2712, 2592, 2622, { 52, 249 }, { 40, 263 }, "CH13" },
    { 2714, 2594, 2624, { 92, 249 }, { 94, 263 }, "CH15" },
    { 2713, 2593, 2623, { 72, 249 }, { 67, 263 }, "CH14" },
};

bool IsSmallPlace(UINT button)
{
    return button == 2700 || button == 2701 || button == 2706 || button == 2709 || button == 2717;
}

DWORD ClassStyle(C c)
{
    switch (c) {
    case C::BitButton:
        return 0; // a push button, which the bitmap button draws itself; an owner-drawn item keeps the plain look
    case C::XPButton:
    case C::BtnPng:
    case C::ComBoxBtn:
        return BS_OWNERDRAW;
    case C::NumEdit:
    case C::Edit:
        return ES_AUTOHSCROLL;
    case C::NumSpin:
        return UDS_ARROWKEYS;
    case C::BitmapSlider:
    case C::FStatic:
        return SS_NOTIFY;
    case C::ComboBox:
        return CBS_DROPDOWNLIST | WS_VSCROLL;
    default:
        return 0;
    }
}

bool TakesFocus(C c)
{
    switch (c) {
    case C::XPButton:
    case C::BitButton:
    case C::BtnPng:
    case C::ComBoxBtn:
    case C::NumEdit:
    case C::Edit:
    case C::BitmapSlider:
    case C::ComboBox:
    case C::EnTabCtrl:
        return true;
    default:
        return false;
    }
}

enum class Show { Visible, Hidden, Disabled };

class Builder
{
public:
    explicit Builder(std::vector<DialogItemTemplate>& items)
        : m_items(items)
    {
    }

    // A control at (x, y) of cx x cy units.
    void Add(UINT id, int x, int y, int cx, int cy, Show show, const std::string& text = {})
    {
        SurfaceClass c = C::Static;
        const bool bound = SurfaceClassOf(id, c);
        if (!bound)
            c = id == 2417 ? C::GradientProgressCtrl : C::XPButton; // the plain bar and button left unbound
        DWORD style = bound ? ClassStyle(c) : 0;
        if (show == Show::Visible) {
            style |= WS_VISIBLE;
            if (TakesFocus(c))
                style |= WS_TABSTOP;
        } else if (show == Show::Disabled) {
            style |= WS_DISABLED;
        }
        m_items.push_back({ id, TemplateClassName(c), x, y, cx, cy, text, style, 0 });
    }
    // A control sized by its skin image of px x py pixels.
    void Skinned(UINT id, int x, int y, int px, int py, Show show, const std::string& text = {})
    {
        Add(id, x, y, UnitsX(px), UnitsY(py), show, text);
    }
    // Hidden controls that no window shows: a nominal place at the origin.
    void Hidden(UINT first, UINT last, Show show, const std::string& text = {})
    {
        for (UINT id = first; id <= last; ++id)
            Add(id, 0, 0, 16, 8, show, text);
    }

private:
    std::vector<DialogItemTemplate>& m_items;
};

void AddTopBar(Builder& b)
{
    b.Skinned(1413, 4, 0, 109, 28, Show::Visible);
    b.Add(2225, 114, 5, kLevelEditWidth, kEditHeight, Show::Visible);
    b.Skinned(2227, 140, 2, 216, 24, Show::Visible);
    b.Skinned(2280, 284, 3, 39, 20, Show::Visible);
    b.Add(5351, 377, 6, kPowerOnEditWidth, kEditHeight, Show::Visible);
    b.Skinned(2400, 474, 3, 71, 20, Show::Visible);
    b.Skinned(2874, 573, 3, 71, 20, Show::Visible);
    b.Skinned(3417, 642, 5, 14, 14, Show::Visible);
    b.Skinned(2065, 662, 3, 51, 23, Show::Visible);
    b.Skinned(3415, 697, 3, 51, 23, Show::Visible);
    b.Skinned(2247, 732, 3, 51, 23, Show::Visible);
    b.Skinned(3418, 767, 3, 51, 23, Show::Visible);
    b.Skinned(2282, 815, 5, 16, 16, Show::Visible);
    b.Skinned(2281, 832, 5, 16, 16, Show::Visible);
}

void AddGraphAndCrossover(Builder& b)
{
    b.Add(1000, 170, 23, 644, 146, Show::Visible);
    for (int k = 0; k < 10; ++k)
        b.Add(
            2428 + k, kLegendX, 23 + 15 * k, kLegendWidth, kLegendHeight, Show::Visible, "CH" + std::to_string(k + 1));
    for (int k = 0; k < 10; ++k)
        b.Skinned(2103 + k, kToggleX, 25 + 15 * k, 11, 11, Show::Visible);
    b.Add(5500, 12, 88, kFrequencyEditWidth, kEditHeight, Show::Visible);
    b.Add(5502, 94, 88, kFrequencyEditWidth, kEditHeight, Show::Visible);
    b.Skinned(5511, 13, 104, 71, 20, Show::Visible);
    b.Skinned(5513, 93, 104, 71, 20, Show::Visible);
    b.Skinned(5510, 13, 120, 71, 20, Show::Visible);
    b.Skinned(5512, 93, 120, 71, 20, Show::Visible);
}

// The speaker places left to right (top to bottom at one x), then their
// delay edits the same way; an edit ends before the next edit of its row.
void AddSpeakerMap(Builder& b)
{
    std::vector<SpeakerPlace> places(std::begin(kPlaces), std::end(kPlaces));
    const auto byButton = [](const SpeakerPlace& a, const SpeakerPlace& c) {
        return std::pair(a.buttonAt.x, a.buttonAt.y) < std::pair(c.buttonAt.x, c.buttonAt.y);
    };
    std::sort(places.begin(), places.end(), byButton);
    for (const SpeakerPlace& p : places) {
        const int px = IsSmallPlace(p.button) ? 19 : 24;
        b.Skinned(p.button, p.buttonAt.x, p.buttonAt.y, px, px, Show::Visible, p.name);
    }
    const auto byEdit = [](const SpeakerPlace& a, const SpeakerPlace& c) {
        return std::pair(a.editAt.x, a.editAt.y) < std::pair(c.editAt.x, c.editAt.y);
    };
    std::sort(places.begin(), places.end(), byEdit);
    for (const SpeakerPlace& p : places) {
        int width = kDelayEditWidth;
        for (const SpeakerPlace& q : kPlaces)
            if (q.editAt.y == p.editAt.y && q.editAt.x > p.editAt.x)
                width = std::min(width, static_cast<int>(q.editAt.x - p.editAt.x - 1));
        b.Add(p.edit, p.editAt.x, p.editAt.y, width, kEditHeight, Show::Visible);
    }
    b.Skinned(2286, 32, 278, 14, 14, Show::Visible);
    b.Skinned(2285, 72, 278, 14, 14, Show::Visible);
    b.Skinned(2287, 112, 278, 14, 14, Show::Visible);
    b.Skinned(2331, 19, 293, 67, 27, Show::Visible);
    b.Skinned(2388, 95, 293, 67, 27, Show::Visible);
    b.Add(1368, 150, 173, 700, 134, Show::Visible);
}

void AddStrips(Builder& b)
{
    for (int n = 0; n < 10; ++n)
        b.Skinned(6703 + n, kSelectX[n], 313, 96, 39, Show::Visible);
    for (int n = 0; n < 10; ++n)
        b.Skinned(8650 + n, kSliderX[n], 312, 24, 110, Show::Visible);
    for (int n = 0; n < 10; ++n)
        b.Skinned(6050 + n, kOnOffX[n], 345, 39, 20, Show::Visible);
    for (int n = 0; n < 10; ++n)
        b.Skinned(1944 + n, kPolarityX[n], 369, 39, 20, Show::Visible, "POL");
    for (int n = 0; n < 10; ++n)
        b.Add(8630 + n, kLevelEditX[n], 378, kLevelEditWidth, kEditHeight, Show::Visible);
}

void AddHidden(Builder& b)
{
    const Show H = Show::Hidden, D = Show::Disabled;
    // Caption fields.
    b.Hidden(1002, 1002, D);
    b.Hidden(2284, 2284, D);
    // Band rows and output delays.
    for (const auto& [first, last] : { std::pair(1004u, 1006u), std::pair(1008u, 1012u), std::pair(2332u, 2334u),
             std::pair(2339u, 2339u), std::pair(2341u, 2348u), std::pair(2351u, 2351u) })
        b.Hidden(first, last, D);
    b.Hidden(2352, 2381, H);
    b.Hidden(2321, 2330, D);
    b.Hidden(2384, 2387, D);
    b.Hidden(8646, 8649, H);
    // Meters and progress bars.
    b.Hidden(1404, 1409, H);
    b.Hidden(2399, 2399, D);
    b.Hidden(1414, 1414, D);
    b.Hidden(2397, 2397, D);
    b.Hidden(2417, 2417, D);
    // Statics and labels.
    b.Hidden(1970, 1970, H);
    b.Hidden(1483, 1483, D, "PosName");
    b.Hidden(1873, 1873, H, "posmode");
    b.Hidden(2072, 2072, H, "posmode");
    b.Hidden(8960, 8965, D);
    // Delay unit list, listening positions, mode files.
    b.Skinned(2064, 0, 0, 64, 22, D);
    for (int k = 0; k < 4; ++k)
        b.Hidden(2066 + k, 2066 + k, H, std::to_string(k + 1));
    b.Skinned(2070, 0, 0, 110, 26, H, "Open");
    b.Skinned(2071, 0, 0, 110, 26, D, "Save");
    // The eleventh and twelfth of the per-output families.
    b.Skinned(2113, kToggleX, 175, 11, 11, D);
    b.Skinned(2114, kToggleX, 190, 11, 11, D);
    b.Add(2438, kLegendX, 173, kLegendWidth, kLegendHeight, D, "CH11");
    b.Add(2439, kLegendX, 188, kLegendWidth, kLegendHeight, D, "CH12");
    b.Skinned(6713, 0, 0, 96, 39, D);
    b.Skinned(6714, 0, 0, 96, 39, D);
    b.Skinned(2707, 0, 0, 24, 24, D, "CH8");
    b.Skinned(2710, 0, 0, 24, 24, D, "CH11");
    b.Hidden(2587, 2587, D);
    b.Hidden(2590, 2590, D);
    // Spins beside their edits, the auxiliary levels.
    b.Hidden(2226, 2226, H);
    b.Hidden(5501, 5501, H);
    b.Hidden(5503, 5503, H);
    b.Hidden(5518, 5518, H);
    b.Hidden(8610, 8619, H);
    b.Hidden(8620, 8622, H);
    b.Hidden(8640, 8642, D);
    for (int k = 0; k < 3; ++k)
        b.Skinned(8660 + k, 0, 0, 24, 85, D);
    b.Hidden(2610, 2627, H);
    // Buttons.
    b.Hidden(2228, 2228, H, "Reset");
    b.Hidden(2299, 2299, H);
    b.Hidden(2306, 2306, H);
    b.Hidden(2307, 2309, H);
    b.Hidden(2246, 2246, H, "editDelay");
    b.Hidden(2248, 2248, H, "link34");
    b.Skinned(2249, 0, 0, 15, 15, H, "Link56");
    b.Hidden(2250, 2250, H, "linkall");
    b.Skinned(2382, 0, 0, 72, 62, H);
    b.Skinned(2383, 0, 0, 72, 62, H);
    b.Hidden(8800, 8800, H);
    b.Hidden(8801, 8801, H, "Program");
    b.Hidden(8802, 8802, H, "System");
    b.Hidden(8803, 8803, H, "Report");
    b.Hidden(8804, 8804, H, "Quit");
    b.Skinned(8805, 0, 0, 80, 25, H);
    b.Skinned(8806, 0, 0, 80, 25, H);
    b.Hidden(8807, 8807, H);
    b.Hidden(8914, 8919, H, "Up");
    b.Hidden(8920, 8925, H, "Down");
    // Speaker roles, crossover mode, group lists, mix grid.
    for (UINT id = 3400; id <= 3411; ++id)
        b.Skinned(id, 0, 0, 71, 20, H);
    // The link-group reset shows the crossover-mode selector (disabled): in the logo's free corner.
    b.Skinned(3416, 98, 52, 71, 20, D);
    b.Hidden(8600, 8605, H);
    for (UINT id = 7001; id <= 7144; ++id)
        b.Skinned(id, 0, 0, 16, 16, D);
}

} // namespace

const char* TemplateClassName(SurfaceClass memberClass)
{
    switch (memberClass) {
    case C::XPButton:
    case C::BitButton:
    case C::BtnPng:
    case C::ComBoxBtn:
        return "BUTTON";
    case C::NumSpin:
        return "msctls_updown32";
    case C::NumEdit:
    case C::Edit:
        return "EDIT";
    case C::ComboBox:
        return "COMBOBOX";
    case C::GradientProgressCtrl:
    case C::MyProgressCtrl:
        return "msctls_progress32";
    case C::EnTabCtrl:
        return "SysTabControl32";
    default:
        return "STATIC";
    }
}

std::span<const SpeakerPlace> SpeakerPlaces()
{
    return kPlaces;
}

DialogTemplate SurfaceTemplate()
{
    DialogTemplate t;
    t.id = kSurfaceTemplate;
    t.cx = 852;
    t.cy = 389;
    t.style = WS_CHILD | WS_BORDER;
    t.fontFace = "Arial";
    t.fontPoints = 8;
    t.items.reserve(473);
    Builder b(t.items);
    AddTopBar(b);
    AddGraphAndCrossover(b);
    AddSpeakerMap(b);
    AddStrips(b);
    AddHidden(b);
    return t;
}

} // namespace res
