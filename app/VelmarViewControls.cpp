// The surface's control members bound to the controls of its template: each
// bound id once (res/SurfaceControls.h lists them), so that a member and its
// id name the same window. The progress bar 2417 and the button 8807 stay
// unbound.

#include <cstddef>

#include "app/VelmarView.h"

// Entry i is the id of m_editBand[i]; the ids are not consecutive, so this table takes the place
// of a run, and reordering it rebinds the edits. Its ids fall in the ranges that CrossoverMessages
// sends to ApplyBandGain, ApplyBandFreq and ApplyBandQ.
const UINT CVelmarView::kBandEditIds[21] = { 1004, 1005, 1006, 1008, 1009, 1010, 1011, 1012, 2332, 2333, 2334, 2339,
    2341, 2342, 2343, 2344, 2345, 2346, 2347, 2348, 2351 };

namespace
{

// Members first..first + N - 1.
template <class T, std::size_t N> void BindRun(CDataExchange* dx, int first, T (&members)[N])
{
    // N comes from the array's declared size, so members[0] takes first, members[1] takes first +
    // 1, and so on; growing a member array also claims the next id.
    for (std::size_t i = 0; i < N; ++i)
        DDX_Control(dx, first + static_cast<int>(i), members[i]);
}

} // namespace

void CVelmarView::DoDataExchange(CDataExchange* dx)
{
    CFormView::DoDataExchange(dx);

    // CXPButton
    DDX_Control(dx, 1413, m_btnConnect);
    BindRun(dx, 1944, m_btnPolarity);
    BindRun(dx, 2066, m_btnPosition);
    DDX_Control(dx, 2070, m_btnModeOpen);
    DDX_Control(dx, 2071, m_btnModeSave);
    BindRun(dx, 2103, m_btnCurve);
    // Id 2228 reaches OnResetEqButton through CrossoverMessages.
    DDX_Control(dx, 2228, m_btnReset);
    DDX_Control(dx, 2246, m_btnDelayManager);
    DDX_Control(dx, 2247, m_btnJointTuning);
    DDX_Control(dx, 2248, m_btnLink34);
    DDX_Control(dx, 2249, m_btnLink56);
    DDX_Control(dx, 2250, m_btnLinkAll);
    DDX_Control(dx, 2280, m_btnMasterOnOff);
    DDX_Control(dx, 2281, m_btnClose);
    DDX_Control(dx, 2282, m_btnMinimize);
    DDX_Control(dx, 2299, m_btnAllBypassProxy);
    DDX_Control(dx, 2306, m_btnEqModeProxy);
    BindRun(dx, 6050, m_btnOnOff);
    BindRun(dx, 6703, m_btnSelect);
    BindRun(dx, 7001, m_btnMix);
    DDX_Control(dx, 8800, m_btnLanguage);
    DDX_Control(dx, 8801, m_btnScenes);
    DDX_Control(dx, 8802, m_btnLimiter);
    DDX_Control(dx, 8803, m_btnReport);
    DDX_Control(dx, 8804, m_btnHelp);
    BindRun(dx, 8914, m_btnPositionUp);
    BindRun(dx, 8920, m_btnPositionDown);

    // CNumSpin
    DDX_Control(dx, 2226, m_spinMaster);
    // Id 2352 opens the range 2352..2361 that CrossoverMessages sends to ApplyBandFreq.
    BindRun(dx, 2352, m_spinBand);
    BindRun(dx, 2610, m_spinDelay);
    // This spin (5501) and its edit (5500) both run OnHpfFreqChanged, which reads the value from
    // the spin, not the edit.
    DDX_Control(dx, 5501, m_spinHpfFreq);
    DDX_Control(dx, 5503, m_spinLpfFreq);
    DDX_Control(dx, 5518, m_spinPowerOn);
    BindRun(dx, 8610, m_spinLevel);
    BindRun(dx, 8620, m_spinAuxLevel);
    BindRun(dx, 8646, m_spinOutputDelay);

    // CNumEdit
    for (std::size_t i = 0; i < std::size(kBandEditIds); ++i)
        DDX_Control(dx, static_cast<int>(kBandEditIds[i]), m_editBand[i]);
    DDX_Control(dx, 2225, m_editMaster);
    BindRun(dx, 2384, m_editOutputDelay);
    BindRun(dx, 2580, m_editDelay);
    DDX_Control(dx, 5351, m_editPowerOn);
    DDX_Control(dx, 5500, m_editHpfFreq);
    DDX_Control(dx, 5502, m_editLpfFreq);
    BindRun(dx, 8630, m_editLevel);
    BindRun(dx, 8640, m_editAuxLevel);

    // CBitButton
    DDX_Control(dx, 2065, m_btnMenu);
    DDX_Control(dx, 2285, m_btnUnit[0]);
    DDX_Control(dx, 2286, m_btnUnit[1]);
    DDX_Control(dx, 2287, m_btnUnit[2]);
    BindRun(dx, 2307, m_btnUnitMark);
    // The run starting at 2321 lies in the ids 2321..2330 that CrossoverMessages sends to
    // OnBandBypass.
    BindRun(dx, 2321, m_btnBandBypass);
    DDX_Control(dx, 2331, m_btnEqReset);
    // PairPartner reads this check to mirror EQ bands between outputs 0 and 1; the rear button
    // does the same for outputs 2 and 3.
    DDX_Control(dx, 2382, m_btnFrontPair);
    DDX_Control(dx, 2383, m_btnRearPair);
    DDX_Control(dx, 2388, m_btnAllBypass);
    BindRun(dx, 3400, m_btnRole);
    DDX_Control(dx, 3415, m_btnPreset);
    DDX_Control(dx, 3417, m_btnMixToggle);
    DDX_Control(dx, 3418, m_btnLevelGrid);
    DDX_Control(dx, 8805, m_btnQuickPresets);
    DDX_Control(dx, 8806, m_btnLevelGrid2);

    // CFontStatic
    DDX_Control(dx, 1873, m_lblPosMode);
    DDX_Control(dx, 2072, m_lblPosMode2);
    BindRun(dx, 2428, m_lblLegend);
    BindRun(dx, 8960, m_lblPositionDelay);

    BindRun(dx, 2700, m_btnPlace);

    // CBitmapSlider
    DDX_Control(dx, 2227, m_sliderMaster);
    BindRun(dx, 8650, m_sliderLevel);
    BindRun(dx, 8660, m_sliderAuxLevel);

    // CComBoxBtn
    DDX_Control(dx, 2064, m_cbDelayUnit);
    DDX_Control(dx, 2400, m_cbSource);
    DDX_Control(dx, 2874, m_cbNoiseGate);
    DDX_Control(dx, 3416, m_cbCrossoverMode);
    // ShowCrossoverFilter fills these four lists, and a selection notice from 5510..5513 runs the
    // family and slope handlers.
    DDX_Control(dx, 5510, m_cbHpfType);
    DDX_Control(dx, 5511, m_cbHpfSlope);
    DDX_Control(dx, 5512, m_cbLpfType);
    DDX_Control(dx, 5513, m_cbLpfSlope);

    // CSLamp
    BindRun(dx, 1404, m_meter);
    DDX_Control(dx, 2399, m_meterSpare);

    BindRun(dx, 8600, m_listGroup);

    // The single ones.
    DDX_Control(dx, 1483, m_lblPosName);
    // ShowFileCaption and ShowPresetCaption write through this member and m_editName, so they need
    // this binding to have run first.
    DDX_Control(dx, 2284, m_lblCaption);
    DDX_Control(dx, 1970, m_picture);
    DDX_Control(dx, 1002, m_editName);
    DDX_Control(dx, 1414, m_progressTransfer);
    DDX_Control(dx, 2397, m_progressSpare);
    DDX_Control(dx, 1368, m_tabPanel);
    // This is the response graph that the crossover code redraws with item 31, 32 or -1.
    DDX_Control(dx, 1000, m_graph);
}
