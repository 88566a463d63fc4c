// The delay units: the three unit buttons with their hidden twins, the
// hidden marks, SetDelayUnit; and the filter set-ups of view modes 1 and 2.

#include "app/VelmarView.h"
#include "controls/NumEditKind.h"
#include "controls/SurfaceState.h"
#include "model/FilterTypes.h"
#include "model/KTV_Data.h"

namespace
{
// The images of a unit mark: normal, hover, pressed.
constexpr UINT kMarkOn[3] = { 461, 462, 460 };
constexpr UINT kMarkOff[3] = { 460, 462, 461 };
// The edit kind for each unit index: 0 is ms, 1 is cm and 2 is inch. These indices are the same
// ones ChooseUnit and m_btnUnit use.
constexpr int kUnitKinds[3] = { NEK_DELAY_MS, NEK_DELAY_CM, NEK_DELAY_INCH };
// Outputs whose slope lists follow the view mode.
constexpr int kModeOutputs = 6;
} // namespace

// Each unit has two command ids: its button and its hidden twin. Both reach the same handler.
std::vector<MessageEntry> CVelmarView::UnitMessages()
{
    return {
        MapCommand(2285, &CVelmarView::OnUnitMs),
        MapCommand(2307, &CVelmarView::OnUnitMs),
        MapCommand(2286, &CVelmarView::OnUnitCm),
        MapCommand(2308, &CVelmarView::OnUnitCm),
        MapCommand(2287, &CVelmarView::OnUnitInch),
        MapCommand(2309, &CVelmarView::OnUnitInch),
    };
}

// A unit outside 0..2 changes nothing. The old button is unchecked only if the stored unit was
// itself in range. Every delay edit is then given the new unit's kind. For example, unit 1 checks
// m_btnUnit[1] and sets NEK_DELAY_CM on all the edits.
void CVelmarView::SetDelayUnit(int unit)
{
    if (unit < 0 || unit > 2)
        return;
    if (g_nDelayUnit >= 0 && g_nDelayUnit <= 2)
        m_btnUnit[g_nDelayUnit].SetCheck(FALSE);
    g_nDelayUnit = unit;
    m_btnUnit[unit].SetCheck(TRUE);
    for (CNumEdit& edit : m_editDelay)
        edit.SetKind(kUnitKinds[unit], "");
}

// The flags are copied before the loop, so the mark setters called inside it do not change what
// the loop reads. The chosen mark is always set. Any other mark is cleared only when its flag is
// exactly 1. For example, unit 2 with flags {1, 0, 0} sets inch, clears ms and leaves cm
// untouched.
void CVelmarView::ChooseUnit(int unit)
{
    SetDelayUnit(unit);
    const int flags[3] = { m_bUnitMarkMs, m_bUnitMarkCm, m_bUnitMarkInch };
    for (int mark = 0; mark < 3; ++mark) {
        // Its own mark set; another one cleared when it is set.
        const int on = mark == unit ? 1 : 0;
        if (on == 0 && flags[mark] != 1)
            continue;
        if (mark == 0)
            SetUnitMarkMs(on);
        else if (mark == 1)
            SetUnitMarkCm(on);
        else
            SetUnitMarkInch(on);
    }
}

void CVelmarView::OnUnitMs()
{
    ChooseUnit(0);
}

void CVelmarView::OnUnitCm()
{
    ChooseUnit(1);
}

void CVelmarView::OnUnitInch()
{
    ChooseUnit(2);
}

namespace
{
// Only the three normal-state images are given. The checked-state slots stay 0.
void SkinMark(CBitButton& mark, int on)
{
    const UINT* images = on ? kMarkOn : kMarkOff;
    mark.SetBitmaps(images[0], images[1], images[2], 0, 0, 0);
}
} // namespace

// The flag is stored before the images change, so ChooseUnit's next snapshot matches what the mark
// shows.
void CVelmarView::SetUnitMarkMs(int on)
{
    m_bUnitMarkMs = on;
    SkinMark(m_btnUnitMark[0], on);
}

void CVelmarView::SetUnitMarkCm(int on)
{
    m_bUnitMarkCm = on;
    SkinMark(m_btnUnitMark[1], on);
}

void CVelmarView::SetUnitMarkInch(int on)
{
    m_bUnitMarkInch = on;
    SkinMark(m_btnUnitMark[2], on);
}

// View mode 1 makes band 6 of music input 0 a peaking band and band 8 a high shelf. It also gives
// the first six outputs' high- and low-pass filters the full slope list.
void CVelmarView::SetupModeFilters1()
{
    if (m_pData == nullptr)
        return;
    if (CMusic_InData* music = m_pData->GetMusicInput(0)) {
        if (CFilter* band = music->GetEqBand(6))
            band->SetKind(kPeaking);
        if (CFilter* band = music->GetEqBand(8))
            band->SetKind(kHighShelf);
    }
    for (int n = 0; n < kModeOutputs; ++n) {
        if (CKTV_OutData* output = m_pData->GetOutput(n))
            for (CFilter* crossover : { output->GetHighPass(), output->GetLowPass() })
                if (crossover != nullptr)
                    crossover->SetSlopeListMode(kFullSlopeList);
    }
}

// View mode 2 makes only band 6 a high shelf and leaves band 8 as it is. The first six outputs get
// the short slope list.
void CVelmarView::SetupModeFilters2()
{
    if (m_pData == nullptr)
        return;
    if (CMusic_InData* music = m_pData->GetMusicInput(0))
        if (CFilter* band = music->GetEqBand(6))
            band->SetKind(kHighShelf);
    for (int n = 0; n < kModeOutputs; ++n) {
        if (CKTV_OutData* output = m_pData->GetOutput(n))
            for (CFilter* crossover : { output->GetHighPass(), output->GetLowPass() })
                if (crossover != nullptr)
                    crossover->SetSlopeListMode(kShortSlopeList);
    }
}
