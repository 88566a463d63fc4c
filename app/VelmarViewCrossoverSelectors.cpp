// The surface's combo-button lists and the power-on delay: the crossover's
// family and slope lists go to their handlers; the general settings are
// stored in the system block and sent as system item 144.

#include "app/VelmarView.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "protocol/DeviceFrame.h"

namespace
{
constexpr UINT kDelayUnitList = 2060, kSourceList = 3965, kCrossoverModeList = 3966, kGradeList = 3967,
               kHpfTypeList = 5514, kHpfSlopeList = 5515, kLpfTypeList = 5516, kLpfSlopeList = 5517;

// A list's selection as a general-settings byte; false for no selection.
bool StoreSelection(const CComBoxBtn& list, std::size_t byte)
{
    const int selection = list.GetCurSel();
    if (selection < 0 || selection > 0xFF)
        return false;
    g_SystemBlock[byte] = static_cast<BYTE>(selection);
    return true;
}
} // namespace

LRESULT CVelmarView::OnComboSelChange(WPARAM listId, LPARAM)
{
    switch (listId) {
    case kHpfTypeList:
        OnHpfFamilyChanged();
        break;
    case kHpfSlopeList:
        OnHpfSlopeChanged();
        break;
    case kLpfTypeList:
        OnLpfFamilyChanged();
        break;
    case kLpfSlopeList:
        OnLpfSlopeChanged();
        break;
    case kSourceList:
        SetSourceChanging(TRUE);
        if (StoreSelection(m_cbSource, image::sys::kInputSource))
            SendSystemItem(SYS_GENERAL, 0);
        SetSourceChanging(FALSE);
        break;
    case kGradeList:
        if (StoreSelection(m_cbNoiseGate, image::sys::kGrade))
            SendSystemItem(SYS_GENERAL, 0);
        break;
    case kCrossoverModeList:
        if (StoreSelection(m_cbCrossoverMode, image::sys::kModeAndMix)) {
            SendSystemItem(SYS_GENERAL, 0);
            ApplyCrossoverMode(g_SystemBlock[image::sys::kModeAndMix]);
        }
        break;
    case kDelayUnitList:
        if (const int unit = m_cbDelayUnit.GetCurSel(); unit >= 0)
            SetDelayUnit(unit);
        break;
    default:
        break;
    }
    return 0;
}

void CVelmarView::OnPowerOnDelayChanged()
{
    g_SystemBlock[image::sys::kPowerOnDelay] = static_cast<BYTE>(m_editPowerOn.GetValue());
    SendSystemItem(SYS_GENERAL, 0);
}
