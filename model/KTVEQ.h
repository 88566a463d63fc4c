#pragma once
// CKTVEQ: the ordered filters of one channel: its equaliser bands, then its
// high-pass, then its low-pass, so the high-pass is always entry size - 2 and
// the low-pass entry size - 1. Builds the processor's three kinds of sets,
// sums its filters' responses into the channel's curve, converts a filter to
// and from its 8-byte band record and copies a whole set onto another.
//
// Threads: built, edited and summed on the user-interface thread. The link
// worker reads band records (GetBandRecord) while it holds g_csLink; a record
// is returned by value and the filters it reads are atomics, so that needs no
// further lock. The set's length never changes after it is built.
//
// Indices are checked: an index outside 0..size - 1 reads an empty record,
// loads nothing and yields no filter.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "image/DeviceImage.h"
#include "model/Filter.h"
#include "platform/core/Geometry.h"

class CArchive;

// Band frequencies in hertz of the three kinds of sets.
inline constexpr std::array<int, 9> kInputBandFreqs = { 40, 80, 160, 317, 632, 1261, 2515, 5018, 10000 };
inline constexpr std::array<int, 3> kEffectBandFreqs = { 100, 1000, 10000 };
inline constexpr std::array<int, 31> kOutputBandFreqs = { 20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400,
    500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000 };

class CKTVEQ
{
public:
    CKTVEQ() = default;
    virtual ~CKTVEQ() = default;
    CKTVEQ(const CKTVEQ&) = delete;
    CKTVEQ& operator=(const CKTVEQ&) = delete;

    int GetSize() const { return static_cast<int>(m_filters.size()); }
    // Filter n, owned by the set; null when n is outside 0..size - 1.
    CFilter* GetAt(int n);
    const CFilter* GetAt(int n) const;

    // Group operations over the first count entries (all when count < 0).
    void SetForceOff(BOOL forceOff, int count = -1);
    BOOL AllBypassed(int count = -1) const;
    // v set: every entry steps with StepDeviceFreq(v), so all are pending. v
    // clear: every entry settles (SettleDeviceFreq): a ramp cut off by a link
    // that closed is not carried into the next one.
    void StepAllDeviceFreq(BOOL v);
    // Steps the device frequency of a pending high-pass or low-pass (the last
    // two entries) and reports whether either was pending.
    BOOL TakeCrossoverChange();

    // Builders, called once by the channel that owns the set; each replaces
    // whatever the set held. Bands 0..lastBand (at most the table's length)
    // come first, then the high-pass and the low-pass, both in the frame item
    // crossoverItem.
    //
    // Inputs (called with 8, 10, 20000): band 0 a 6 dB/oct low shelf, band
    // lastBand a 6 dB/oct high shelf, the others peaking; Butterworth
    // crossovers with slope 0 in the short slope list, high-pass at 20 Hz.
    void BuildInputBands(int lastBand, int crossoverItem, int lowPassHz);
    // Effect (called with 2, 8, 20000): peaking bands; Butterworth crossovers
    // in the short slope list with drag mode 6, high-pass at 20 Hz.
    void BuildEffectBands(int lastBand, int crossoverItem, int lowPassHz);
    // An output (called with 30, 32, its drag mode, 20, 20000): peaking bands;
    // crossovers as a new filter has them (Butterworth, slope 2, full list).
    void BuildOutputBands(int lastBand, int crossoverItem, int dragMode, int highPassHz, int lowPassHz);

    // Takes the plot size, places the summed curve's columns (its rows at the
    // middle of the plot until summed) and lays out every filter.
    void SetPlotRect(const CRect& plot);
    // The sum of every filter's response, high-pass and low-pass included,
    // as window pixels: rows into GetSumPoints and GetSumPointsF (Y only).
    // Sums the filters' cached curves; computes no filter.
    void SumResponse();
    // Filter n's own response as the rows of GetSumPoints (GetSumPointsF untouched).
    void BandResponse(int n);
    // x from SetPlotRect, y from the last SumResponse or BandResponse.
    const std::array<CPoint, kFreqPoints>& GetSumPoints() const { return m_ptSum; }
    // Only Y is written (by SumResponse); X stays 0 and the channels keep their own.
    const std::array<PointF, kFreqPoints>& GetSumPointsF() const { return m_ptfSum; }
    int GetPlotWidth() const { return m_nPlotWidth; }
    int GetPlotHeight() const { return m_nPlotHeight; }

    // Filter n's record for the processor: its device frequency, 400 + gain
    // index (600 when bypassed), bandwidth index, slope and kind. Any thread
    // that holds g_csLink; an empty record when n is out of range.
    BandRecord GetBandRecord(int n) const;
    // Loads filter n from a record (gain, bandwidth, slope, kind, frequency,
    // then one device-frequency step, which leaves the band pending while its
    // device frequency still differs). The filter clamps every field.
    void SetBandRecord(const BandRecord& rec, int n);
    // Loads the bands from the band records at the start of a block (record n
    // at byte 8n), as many as the set has bands and the block holds, at most
    // maxBands.
    void LoadBandRecords(std::span<const BYTE> block, int maxBands);
    // Filter k := src's filter k for every k both sets have. No stamp.
    void CopyFrom(const CKTVEQ& src);
    // The filter count, then every filter in order. Loading needs a set of the
    // same count (otherwise CArchiveException); a failed load leaves the set
    // as it was.
    void Serialize(CArchive& ar);

    // Entry size - 2 and size - 1; null when the set is too short. Debug
    // builds assert their kinds (high-pass, low-pass).
    CFilter* GetHighPass();
    CFilter* GetLowPass();
    // Low byte of filter n's frame item; 0 when n is out of range.
    int GetBandItem(int n) const;

    // The first entry (bands, then high-pass, then low-pass) whose handle
    // contains pt, or -1: where handles overlap the lowest index wins.
    int HandleAt(CPoint pt) const;

private:
    CFilter& Append();

    std::vector<std::unique_ptr<CFilter>> m_filters;
    std::array<CPoint, kFreqPoints> m_ptSum {};
    std::array<PointF, kFreqPoints> m_ptfSum {};
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
};
