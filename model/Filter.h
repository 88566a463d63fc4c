#pragma once
// CFilter: one equaliser band or crossover filter of a channel. Holds its
// parameters in engineering units (hertz, decibels, octaves), converts them to
// and from the processor's steps, keeps the frequency that the band record
// carries to the processor, its pending stamp, its texts, its 241-point
// response curve and its geometry on the response graph.
//
// Threads: the setters, texts, curve and geometry belong to the user-interface
// thread. The link worker reads the parameters (IsPending, GetDeviceFreq,
// GetGainIndex, GetQIndex, GetKind, GetFamily, GetSlope, GetItem) and calls
// StepDeviceFreq without the filter taking a lock; those values and the stamp
// are atomics. A setter stores its values before it stamps, and StepDeviceFreq
// clears the stamp before it reads them, so an edit racing a transfer is sent
// again rather than lost.
//
// Values that come from the device or a file are clamped where the filter
// takes them: frequencies to 20..20000 Hz, gain indices to 0..400, bandwidth
// indices to 0..295, slopes to 0..8, families to 0..2.

#include <array>
#include <atomic>
#include <string>

#include "model/FilterResponse.h"
#include "model/FilterTypes.h"
#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CArchive;

// What a slider linked to a filter must offer. The controls layer's bitmap
// slider implements it; the filter does not own it.
class IFilterSlider
{
public:
    virtual void SetFreqValue(int hz) = 0;
    virtual void SetValue(int value) = 0;

protected:
    ~IFilterSlider() = default;
};

// Offsets of the plot area inside the graph window.
constexpr int kPlotLeft = 35;
constexpr int kPlotTop = 10;
constexpr int kCurvePoints = kFreqPoints + 2;

class CFilter
{
public:
    CFilter() = default;
    virtual ~CFilter() = default;
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    // Getters (no side effects; any thread).
    int GetFreq() const { return m_nFreq; }
    int GetDeviceFreq() const { return m_nDeviceFreq; }
    int GetKind() const { return m_nKind; }
    int GetFamily() const { return m_nFamily; }
    int GetSlope() const { return m_nSlope; }
    int GetItem() const { return m_nItem; }
    int GetDragMode() const { return m_nDragMode; }
    int GetSlopeListMode() const { return m_nSlopeListMode; }
    BOOL IsBypassed() const;
    BOOL IsForcedOff() const { return m_bForcedOff; }
    BOOL IsPending() const { return m_bPending; }
    BOOL IsGraphicEq() const { return m_bGraphicEq; }
    BOOL IsEqBand() const { return m_bEqBand; }
    // 200 (0 dB) when forced off or bypassed; else the gain in 0.1 dB steps from -20 dB.
    int GetGainIndex() const;
    // Bandwidth in 0.01-octave steps from 0.05 octave.
    int GetQIndex() const;
    double GetGain() const { return m_dGain; }
    double GetBandwidth() const { return m_dBandwidth; }
    // 0 peaking, 1 + slope low shelf, 3 + slope high shelf; 0 for a crossover.
    int GetShelfMode() const;

    // Texts, in the language of g_bChineseUI (UTF-8).
    std::string GetFreqText() const;
    std::string GetGainText() const;
    std::string GetBandwidthText() const;
    std::string GetQText() const;
    std::string GetFamilyText() const;
    std::string GetShortSlopeText() const;
    std::string GetSlopeText() const;
    std::string GetKindText() const;
    // The graph's label text; kept in the filter and returned. A kind outside
    // 0..4 returns the previous text.
    const std::string& GetTipText();

    // Setters (user-interface thread). "Stamp" means the pending stamp takes
    // g_bLinkSynced, so that edits made while no processor is synchronised are
    // never sent.

    // bStamp 0 (loading): frequency and device frequency both take hz. bStamp
    // set (an edit): the device frequency follows at once while unsynchronised,
    // or for a move down or up by less than an octave; otherwise it stays
    // behind for StepDeviceFreq. Recomputes; stamps when bStamp.
    void SetFreq(int hz, BOOL bStamp);
    void SetDeviceFreq(int hz);
    // Called by the link worker right before the band is written into the
    // device image. When the device frequency equals the frequency the stamp
    // takes bStampIfEqual; otherwise the device frequency moves one step (a
    // doubling up, a halving down or the frequency itself within an octave)
    // and the stamp is set, so the band is sent again with the next step.
    void StepDeviceFreq(BOOL bStampIfEqual);
    // Ends any ramp: the device frequency takes the frequency and the stamp is
    // cleared, so nothing of the filter is left to send.
    void SettleDeviceFreq();
    void SetSlope(int slope, BOOL bStamp);
    void SetFamily(int family, BOOL bStamp);
    // Kind 4 (low-pass) also sets the device frequency to 20000. Stamps.
    void SetKind(int kind);
    void SetSlopeListMode(int mode) { m_nSlopeListMode = mode; }
    // 0..400; a gain of exactly 0.0 dB bypasses the band, any other clears
    // bypass and forced-off. Stamps.
    void SetGainIndex(int g);
    // 0..295; indices below 4 give 0.09 octave. Stamps.
    void SetQIndex(int i);
    // Bypass on or off; a 0.0 dB band stays bypassed; clears forced-off first.
    void SetBypass(BOOL b);
    // Switches the band off from outside, or restores the forced-off flag that
    // the last forcing saved. No stamp.
    void SetForceOff(BOOL b);
    // A flat band at hz, 0.2 octave. No stamp (the caller resends).
    void ResetBand(int hz);
    void SetLinkedSlider(IFilterSlider* p) { m_pLinkedSlider = p; }
    void SetGraphicEq(BOOL b) { m_bGraphicEq = b; }
    void SetEqBand(BOOL b) { m_bEqBand = b; }
    void SetItem(int item) { m_nItem = item; }
    void SetDragMode(int mode) { m_nDragMode = mode; }
    // Gain in dB held within -20..+20 and bandwidth in octaves within
    // 0.05..3.0; the bypass flag is not touched. Stamp.
    void SetGain(double dB);
    void SetBandwidth(double oct);
    // 0 peaking; 1 / 2 low shelf 6 / 12 dB/oct at or below 2000 Hz; 3 / 4 high
    // shelf 6 / 12 dB/oct at or above 2000 Hz. Stamps.
    void SetShelfMode(int mode);
    void SetLowShelf(int slope);
    void SetHighShelf(int slope);
    // Parameters of src (its frequency as device frequency too); the item,
    // modes, graphic flag, slider and saved forced-off stay. No stamp.
    void CopyFrom(const CFilter& src);
    // Kind, frequency, device frequency, gain, forced-off, bypass, bandwidth,
    // family, slope and item. Loading reads everything before it changes the
    // filter, so a failed load (CArchiveException) leaves it as it was.
    void Serialize(CArchive& ar);

    // Response curve.
    // Recomputes the response for the current parameters, unless they are the
    // ones it was last computed for, and the curve's pixel rows.
    void UpdateResponse();
    // Takes the plot size, places the handle and the curve's columns.
    void SetPlotRect(const CRect& plot);
    const response::Curve& GetResponse() const { return m_dResponse; }
    const std::array<CPoint, kCurvePoints>& GetCurvePoints() const { return m_ptCurve; }
    int GetPlotWidth() const { return m_nPlotWidth; }
    int GetPlotHeight() const { return m_nPlotHeight; }

    // Handle geometry on the graph, in window pixels.
    void PlaceBandHandle();
    void PlaceEdgeHandles();
    void PlaceCrossoverHandle();
    const CRect& GetHandleRect() const { return m_rcHandle; }
    const CRect& GetLeftEdgeRect() const { return m_rcLeftEdge; }
    const CRect& GetRightEdgeRect() const { return m_rcRightEdge; }
    const CRect& GetLabelRect() const { return m_rcLabel; }

    // Dragging on the graph (user-interface thread). Points are in the graph
    // window's client pixels; the plot starts at (kPlotLeft, kPlotTop).

    // Button down on the band or crossover handle: remembers the cursor's
    // offset from the handle centre, so the handle does not jump to the cursor.
    void BeginHandleDrag(CPoint pt);
    // Button down on a bandwidth edge: remembers the cursor's offset from that
    // edge's centre. The edge drag follows the cursor column itself, so no
    // later step reads it.
    void BeginEdgeDrag(CPoint pt);
    // Moves a band (kinds 0..2) to the cursor: frequency from the column
    // (unless a graphic-EQ band), gain from the row on the 0.1 dB grid, within
    // -20..+20 dB. A row of exactly 0 dB bypasses the band. Shelves are held at
    // 2000 Hz (low shelf at or below, high shelf at or above). A linked slider
    // shows the new gain index. Nonzero when the frequency or gain index
    // changed, and always on the plot's top row; changes are stamped.
    // Crossovers return 0 and do not move.
    BOOL OnDragHandle(CPoint pt);
    // Sets the bandwidth from the cursor column to the dragged edge (the drag
    // flags say which), within 0.09..3.00 octaves on the 0.01 grid, and stamps.
    // Without a dragged edge nothing changes. Always returns 1.
    BOOL DragBandwidthEdge(CPoint pt);
    // Moves a high-pass or low-pass cut-off to the cursor column within the
    // limits of its drag mode; otherHz is the other crossover's frequency.
    // Returns nonzero when the filter moved and was stamped, 0 when the column
    // gives the current frequency or the filter is no crossover; a locked
    // filter (mode 5) does not move and returns otherHz.
    int DragCutoffHandle(CPoint pt, int otherHz);

    // Hover and drag flags, written by the graph.
    BOOL m_bOverHandle = 0;
    BOOL m_bOverLeftEdge = 0;
    BOOL m_bOverRightEdge = 0;
    BOOL m_bDragHandle = 0;
    BOOL m_bDragLeftEdge = 0;
    BOOL m_bDragRightEdge = 0;

private:
    void CalcPeakResponse();
    void CalcShelfResponse();
    void CalcHighPassResponse();
    void CalcLowPassResponse();
    // Slope whose curve is drawn: in the short list, slope 2 is labelled
    // 24 dB/oct and draws that curve.
    int DrawnSlope() const;
    // Steps 2 to 4 of SetFreq for an edit: the frequency and the device-frequency rule.
    void ApplyEditedFreq(int hz);
    void PlaceHandles();
    void Recompute();
    void Stamp();

    // Parameters that the last response was computed for.
    struct ResponseKey {
        int kind = -1, slope = 0, family = 0, freq = 0;
        double gain = 0.0, bandwidth = 0.0;
        bool operator==(const ResponseKey&) const = default;
    };
    ResponseKey CurrentKey() const;

    response::Curve m_dResponse {};
    CPoint m_ptGrabOffset;
    CRect m_rcHandle;
    CRect m_rcLeftEdge;
    CRect m_rcRightEdge;
    IFilterSlider* m_pLinkedSlider = nullptr;
    std::atomic<int> m_nKind { kPeaking };
    std::atomic<int> m_nFreq { 1000 };
    std::atomic<int> m_nDeviceFreq { 20 };
    int m_nDragMode = kDragDefault;
    std::atomic<double> m_dGain { 0.0 };
    std::atomic<BOOL> m_bBypass { 1 };
    std::atomic<BOOL> m_bForcedOff { 0 };
    BOOL m_bSavedForcedOff = 0;
    std::atomic<double> m_dBandwidth { 0.2 };
    std::atomic<int> m_nFamily { kButterworth };
    std::atomic<int> m_nSlope { 2 };
    std::atomic<int> m_nItem { 0 };
    int m_nPlotWidth = 0;
    int m_nPlotHeight = 0;
    BOOL m_bEqBand = 1;
    std::atomic<BOOL> m_bPending { 0 };
    int m_nSlopeListMode = kFullSlopeList;
    BOOL m_bGraphicEq = 0;
    std::array<CPoint, kCurvePoints> m_ptCurve {};
    CRect m_rcLabel;
    std::string m_strLabel;

    ResponseKey m_lastKey;
    int m_nCurveHeight = -1; // plot height the curve's rows were placed for
};
