/*
 * Builds the limiter settings dialog's template: the visible source label and list, then for each
 * of the six outputs a hidden group box holding threshold and attack edits with spins and a
 * release list, then six hidden labels. Groups lie three across in two rows, so output k's origin
 * is column k % 3, row k / 3.
 */
#include "res/LimiterSettingsTemplate.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Styles.h"

namespace res::limiter
{

namespace
{
constexpr DWORD kDropList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kBox = WS_TABSTOP | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kSpin = UDS_ARROWKEYS | UDS_ALIGNRIGHT;
constexpr const char* kLabelTexts[kLabels] = { "DBu", "At.Time", "Re.Time", "DBu", "At.Time", "Re.Time" };

// The hidden groups: three across, two rows, each row with its labels at the left.
constexpr int kGroupX = 40, kGroupY = 80, kGroupCx = 78, kGroupCy = 58, kLabelX = 4;
} // namespace

DialogTemplate LimiterSettingsTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.cx = 171;
    t.cy = 68;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.fontFace = "Arial";
    t.fontPoints = 10;
    auto& items = t.items;
    items.push_back({ kSourceLabel, "STATIC", 12, 24, 40, 12, "Source", WS_VISIBLE | SS_LEFT });
    items.push_back({ kSourceList, "COMBOBOX", 58, 24, 100, 12, "", WS_VISIBLE | kDropList });
    for (int k = 0; k < kOutputs; ++k) {
        const UINT n = static_cast<UINT>(k);
        // For example, k = 4 gives x = 40 + 78 = 118 and y = 80 + 58 = 138.
        const int x = kGroupX + kGroupCx * (k % 3), y = kGroupY + kGroupCy * (k / 3);
        items.push_back({ kFirstGroup + n, "BUTTON", x, y, kGroupCx - 4, kGroupCy - 4, "", BS_GROUPBOX });
        items.push_back({ kFirstThresholdBox + n, "EDIT", x + 6, y + 12, 48, 12, "", kBox });
        items.push_back({ kFirstThresholdSpin + n, "msctls_updown32", x + 54, y + 12, 10, 12, "", kSpin });
        items.push_back({ kFirstAttackBox + n, "EDIT", x + 6, y + 26, 48, 12, "", kBox });
        items.push_back({ kFirstAttackSpin + n, "msctls_updown32", x + 54, y + 26, 10, 12, "", kSpin });
        items.push_back({ kFirstReleaseList + n, "COMBOBOX", x + 6, y + 40, 58, 12, "", kDropList });
    }
    for (int i = 0; i < kLabels; ++i) {
        // Label i goes to group row i / 3 and then 14 units further per step of i % 3, two units
        // below the threshold, attack or release control at y + 12, y + 26 or y + 40; e.g. i = 5
        // gives 80 + 58 + 14 + 28 = 180, against the release list at 178.
        const int y = kGroupY + kGroupCy * (i / 3) + 14 + 14 * (i % 3);
        items.push_back({ kFirstLabel + static_cast<UINT>(i), "STATIC", kLabelX, y, 34, 10, kLabelTexts[i], SS_LEFT });
    }
    return t;
}

} // namespace res::limiter
