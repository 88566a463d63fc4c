/*
 * Builds the output equaliser panel's child template: AddBands lays out 31 band columns, each a
 * number label, three edit-and-spin pairs, a gain slider and a bypass button, and AddOthers then
 * appends the side buttons and the crossover, limiter, output gain and bypass-check controls.
 * AddEdit pairs every edit with an up-down control placed at the edit's right edge; those spins
 * are created without WS_VISIBLE. Band control ids are the header's first ids plus the band
 * number.
 */
#include "res/OutputPanelTemplate.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Styles.h"

namespace res::panel
{

namespace
{

constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kEditStyle = ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP | kShown;
constexpr DWORD kSpinStyle = UDS_ARROWKEYS; // created hidden
constexpr DWORD kDropList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | kShown;
constexpr DWORD kOwnerButton = BS_OWNERDRAW | WS_TABSTOP | kShown;

// Offsets a first id by band n; Id(kFirstGainEdit, 3) is 5003.
UINT Id(UINT first, int n)
{
    return first + static_cast<UINT>(n);
}

void AddEdit(std::vector<DialogItemTemplate>& items, UINT edit, UINT spin, int x, int y, int cx)
{
    items.push_back({ edit, "EDIT", x, y, cx, kEditCy, "", kEditStyle });
    items.push_back({ spin, "msctls_updown32", x + cx, y, kSpinCx, kEditCy, "", kSpinStyle });
}

void AddBands(std::vector<DialogItemTemplate>& items)
{
    for (int n = 0; n < kBands; ++n) {
        // ColumnX spreads the columns over 39..808 with integer division; band 1 starts at 64, 25
        // units after band 0.
        const int x = ColumnX(n);
        items.push_back(
            { Id(kFirstLabel, n), "STATIC", x, kLabelY, kEditCx, 8, std::to_string(n + 1), SS_CENTER | kShown });
        AddEdit(items, Id(kFirstFreqEdit, n), Id(kFirstFreqSpin, n), x, kFreqY, kEditCx);
        AddEdit(items, Id(kFirstQEdit, n), Id(kFirstQSpin, n), x, kQY, kEditCx);
        AddEdit(items, Id(kFirstGainEdit, n), Id(kFirstGainSpin, n), x, kGainY, kEditCx);
        // The 20-unit slider is inset 2 units and the 16-unit bypass button 4 units, centring both
        // under the 24-unit edits: (24 - 20) / 2 = 2 and (24 - 16) / 2 = 4.
        items.push_back({ Id(kFirstSlider, n), "STATIC", x + 2, kSliderY, kSliderCx, kSliderCy, "",
            SS_NOTIFY | WS_TABSTOP | kShown });
        items.push_back({ Id(kFirstBypass, n), "BUTTON", x + 4, kBypassY, kBypassCx, kBypassCy, "BY", kOwnerButton });
    }
}

void AddOthers(std::vector<DialogItemTemplate>& items)
{
    items.push_back({ kModeButton, "BUTTON", 958, 19, 46, 20, "", kOwnerButton });
    items.push_back({ kResetButton, "BUTTON", 961, 52, 46, 20, "", kOwnerButton });
    items.push_back({ kAllBypassButton, "BUTTON", 960, 78, 46, 20, "", kOwnerButton });
    items.push_back({ kHpfFamily, "COMBOBOX", 418, 160, 48, 60, "", kDropList });
    items.push_back({ kLpfFamily, "COMBOBOX", 470, 160, 48, 60, "", kDropList });
    AddEdit(items, kHpfFreqEdit, kHpfFreqSpin, 420, 188, 38);
    AddEdit(items, kLpfFreqEdit, kLpfFreqSpin, 472, 188, 38);
    items.push_back({ kHpfSlope, "COMBOBOX", 420, 215, 46, 80, "", kDropList });
    items.push_back({ kLpfSlope, "COMBOBOX", 472, 215, 46, 80, "", kDropList });
    AddEdit(items, kThresholdEdit, kThresholdSpin, 564, 175, 40);
    AddEdit(items, kAttackEdit, kAttackSpin, 564, 203, 40);
    items.push_back({ kReleaseList, "COMBOBOX", 564, 230, 48, 80, "", kDropList });
    AddEdit(items, kGainEdit, kGainSpin, 401, 320, 30);
    items.push_back(
        { kAllBypassCheck, "BUTTON", 59, 201, 60, 10, "All ByPass", BS_AUTOCHECKBOX | WS_TABSTOP | kShown });
}

} // namespace

DialogTemplate OutputPanelTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.cx = kWidthUnits;
    t.cy = kHeightUnits;
    t.style = WS_CHILD;
    t.fontFace = "Arial";
    t.fontPoints = 7;
    AddBands(t.items);
    AddOthers(t.items);
    return t;
}

} // namespace res::panel
