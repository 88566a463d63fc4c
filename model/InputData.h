#pragma once
// CInputData: what the microphone input (CMIC_InData) and the music input
// (CMusic_InData) share: on/off, polarity, gain with mute, delay, threshold,
// the dynamics group, the nine-band equaliser with its high-pass and low-pass,
// the curve for the response graph, the frame items, the channel and the four
// pending stamps; the mapping of the 112-byte InputBlock and the group senders.
//
// Values are in device units: gain in steps (dB = gain - 80), delay in steps
// (0.1 ms below 100, then delay - 90 ms), threshold (0 = off, else dBu =
// threshold - 120), dynamics level (shown as level * 0.1 - 30).
//
// Threads: setters, loaders, texts and curves run on the user-interface
// thread and never take g_csLink. The link worker reads the stamps, values,
// items, channel and name and runs the group senders while it holds g_csLink;
// every value and stamp is an atomic and the name has a lock of its own, held
// only to copy it. A setter stores its value before it stamps, so a worker that
// clears a stamp and then reads the group sends the new value or sees the stamp
// set again.
//
// Block mapping: the microphone owns the live image's microphone block only on
// channel 0, the music input the music block only on channel 2. On any other
// channel the image writers write nothing and the senders return null.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "image/Tables.h"
#include "model/KTVEQ.h"
#include "platform/core/Geometry.h"
#include "platform/core/Types.h"
#include "protocol/SendData.h"

using InputBlockBytes = std::span<const BYTE, image::kInputBlockSize>;
using SlotBytes = std::span<const BYTE, image::kItemSize>;

class CInputData
{
public:
    virtual ~CInputData() = default;
    CInputData(const CInputData&) = delete;
    CInputData& operator=(const CInputData&) = delete;

    // ---- Curve (user-interface thread) -----------------------------------

    // Keeps the plot size, places the points' columns (FreqToX + 35) at the
    // middle row, hands the rectangle to the equaliser and updates the curve.
    void InitCurve(int left, int top, int right, int bottom);
    // The equaliser's summed curve into the points' rows. The gain does not
    // shift the curve.
    void UpdateCurve();
    // Band n's own response into the integer points' rows (the floating points
    // keep the sum); nothing for an n outside the equaliser.
    void UpdateCurveForBand(int n);
    const std::array<CPoint, kFreqPoints>& GetCurvePoints() const { return m_ptCurve; }
    const std::array<PointF, kFreqPoints>& GetCurvePointsF() const { return m_ptfCurve; }
    // GainToY(0 dB, plot height) + 10, kept by every curve update.
    int GetCurveOffset() const { return m_nCurveOffset; }
    int GetPlotHeight() const { return m_nPlotHeight; }
    int GetPlotWidth() const { return m_nPlotWidth; }
    COLORREF GetColor() const { return m_crColor; }
    void SetColor(COLORREF c) { m_crColor = c; }
    ArgbColor GetGpColor() const { return m_gpColor; }
    void SetGpColor(ArgbColor c) { m_gpColor = c; }

    // ---- Equaliser ---------------------------------------------------------

    CKTVEQ& GetEq() { return m_eq; }
    const CKTVEQ& GetEq() const { return m_eq; }
    // Entry n (bands 0..8, then the high-pass, then the low-pass); null outside.
    CFilter* GetEqBand(int n) { return m_eq.GetAt(n); }
    // Entries 9 and 10; debug builds assert their kinds.
    CFilter* GetHighPass() { return m_eq.GetHighPass(); }
    CFilter* GetLowPass() { return m_eq.GetLowPass(); }

    // ---- Values (setters: user-interface thread; each stamps its group) ----

    void SetOnOff(BOOL b);
    BOOL GetOnOff() const { return m_bOnOff; }
    void SetPolarity(BOOL b);
    BOOL GetPolarity() const { return m_bPolarity; }
    void SetDelay(int step);
    int GetDelay() const { return m_nDelay; }
    int GetGain() const { return m_nGain; }
    // 0 while muted, else the gain.
    int GetDeviceGain() const { return m_bMute ? 0 : m_nGain.load(); }
    void SetThreshold(int v);
    int GetThreshold() const { return m_nThreshold; }
    // Dynamics group.
    void SetDynA(int v);
    int GetDynA() const { return m_nDynA; }
    void SetDynB(int v);
    int GetDynB() const { return m_nDynB; }
    int GetDynLevel() const { return m_nDynLevel; }

    // Frame items (no stamp).
    int GetNameItem() const { return m_nNameItem; }
    int GetLevelItem() const { return m_nLevelItem; }
    int GetDynItem() const { return m_nDynItem; }

    void SetChannel(int channel) { m_nChannel = channel; }
    int GetChannel() const { return m_nChannel; }

    // ---- Pending stamps (any thread) ---------------------------------------

    // Level group (slot 9), name (13), threshold (11), dynamics group (12).
    void SetGroupAStamp(BOOL v) { m_bLevelStamp = v; }
    BOOL GetGroupAStamp() const { return m_bLevelStamp; }
    void SetNameStamp(BOOL v) { m_bNameStamp = v; }
    BOOL GetNameStamp() const { return m_bNameStamp; }
    void SetThresholdStamp(BOOL v) { m_bThresholdStamp = v; }
    BOOL GetThresholdStamp() const { return m_bThresholdStamp; }
    void SetGroupCStamp(BOOL v) { m_bDynStamp = v; }
    BOOL GetGroupCStamp() const { return m_bDynStamp; }

    // The four stamps := v; the equaliser's entries with
    // CKTVEQ::StepAllDeviceFreq(v): all pending for v set, all settled and
    // clear for v clear.
    void SetAllModified(BOOL v);
    // CFilter::SetForceOff(b) on the considered entries (the microphone: all
    // eleven; the music: the nine bands).
    void SetAllForceOff(BOOL b);
    // All-bypassed flag := every considered entry reports IsBypassed; returns it.
    BOOL UpdateAllBypassed();
    BOOL GetAllBypassed() const { return m_bAllBypassed; }
    // Steps the high-pass and then the low-pass with 0 where its stamp is set;
    // 1 when either stamp was set before its step.
    BOOL TakeFilterChange();

    // ---- Device image ------------------------------------------------------

    // Loads the whole input from a block (the live image's or a store's; it is
    // copied under g_csLink first): bands 0..8, name, level group, filters,
    // threshold, dynamics. Bytes are read as unsigned, 16-bit fields as signed.
    // No stamp of the input changes.
    void LoadRecord(InputBlockBytes block);
    // One slot each (bytes 72..79, 80..87, 88..95, 96..103 of the block).
    virtual void LoadLevelGroup(SlotBytes slot) = 0;
    // High-pass from bytes 0..3, low-pass from 4..7 (frequency, family, slope),
    // without stamping; each then takes one device-frequency step with 0.
    void LoadFilters(SlotBytes slot);
    void LoadThreshold(SlotBytes slot);
    void LoadDynamics(SlotBytes slot);

    // Writes the whole input into its block of the live image and sends
    // nothing: bands, name (cut to 7 bytes), level group, filters, dynamics,
    // threshold. Bytes 89..95 and 100..103 (and, for the music, 72 and 74) keep
    // their values. Takes g_csLink.
    void FillRecord();
    // FillRecord, then a whole-block frame of the live block with the given
    // source (BuildBlockFrame); null when the channel addresses no block or
    // the source is out of range.
    std::unique_ptr<CSendData> SendRecord(int source);

    // Group senders: each writes its slot into the live block and, when send is
    // nonzero, returns a new parameter frame of the group's item (block 1 or 2,
    // the input's channel, link byte 0), owned by the caller until it queues
    // it; else null. The frame carries the item's slot of the live block, so
    // it carries the written group only while the item is the group's slot.
    // None reads or clears a stamp. Called by the link worker under g_csLink
    // (they take it too, so another caller is still consistent).
    std::unique_ptr<CSendData> SendLevelGroup(BOOL send);
    std::unique_ptr<CSendData> SendFilters(BOOL send); // item 10, fixed
    std::unique_ptr<CSendData> SendThreshold(BOOL send);
    std::unique_ptr<CSendData> SendGroupC(BOOL send);
    std::unique_ptr<CSendData> SendName(BOOL send);
    // Band n's record into bytes 8n..8n+7 and a frame with the given item;
    // null, writing nothing, for an n that is no band (0..8). An item that
    // addresses no slot (0..13) gives null after the record is written.
    std::unique_ptr<CSendData> SendBand(int n, int item);

    // ---- Texts (g_bChineseUI selects the language) -------------------------

    std::string GetGainText() const; // "%d" of gain - 80, "dB"
    std::string GetPolarityText() const; // "Pol-"/"Pol+", "反相"/"正相"
    std::string GetOnOffText() const; // "On"/"OFF"
    std::string GetDelayText() const; // "%0.1fms"
    std::string GetDynText() const; // "%0.1f" of level * 0.1 - 30
    std::string GetThresholdText() const; // "OFF" or "%0.1fdBu" of v - 120

protected:
    // block: BLOCK_MIC or BLOCK_MUSIC; blockChannel: the only channel that
    // addresses the block; offset: the block's offset in a PresetImage.
    // bandsOnly: SetAllForceOff and UpdateAllBypassed consider the bands only.
    CInputData(int block, int blockChannel, std::size_t offset, BOOL bandsOnly);

    // Gain without stamping; mute := (gain == 0) when setMute.
    void StoreGain(int gain, bool setMute);
    void StoreDynLevel(int v) { m_nDynLevel = v; }
    // Copies what both classes' CopyFrom take.
    void CopyCommonFrom(const CInputData& src);

    // The input's block of the live image, or null; caller holds g_csLink.
    BYTE* LiveBlock();
    // Level group into block bytes 72..79, as the input's kind writes it.
    virtual void WriteLevelGroup(BYTE* block) const = 0;
    // The name as text, for the name field.
    virtual std::string NameForField() const = 0;
    virtual void LoadName(std::span<const BYTE, image::in::kNameSize> field) = 0;

    void Stamp(std::atomic<int>& stamp) { stamp = g_bLinkSynced.load(); }

    std::atomic<int> m_bOnOff { 0 };
    std::atomic<int> m_bPolarity { 0 };
    std::atomic<int> m_nDelay { 0 };
    std::atomic<int> m_nGain { 0 };
    std::atomic<int> m_bMute { 0 };
    std::atomic<int> m_nThreshold { 40 };
    std::atomic<int> m_nDynLevel { 500 };
    std::atomic<int> m_nDynA { 0 };
    std::atomic<int> m_nDynB { 0 };
    std::atomic<int> m_nNameItem { image::in::kSlotName };
    std::atomic<int> m_nLevelItem { image::in::kSlotLevel };
    std::atomic<int> m_nThresholdItem { image::in::kSlotThreshold };
    std::atomic<int> m_nDynItem { image::in::kSlotDynamics };
    std::atomic<int> m_nChannel { 0 };
    std::atomic<int> m_bLevelStamp { 0 };
    std::atomic<int> m_bNameStamp { 0 };
    std::atomic<int> m_bThresholdStamp { 0 };
    std::atomic<int> m_bDynStamp { 0 };
    BOOL m_bAllBypassed = 0;
    mutable std::mutex m_nameLock; // guards the derived class's name

private:
    // Writers of the slots that both kinds write alike; caller holds g_csLink.
    void WriteBand(BYTE* block, int n) const;
    void WriteFilters(BYTE* block) const;
    void WriteThreshold(BYTE* block) const;
    void WriteDynamics(BYTE* block) const;
    void WriteName(BYTE* block) const;
    // Entries that SetAllForceOff and UpdateAllBypassed consider.
    int ConsideredEntries() const;
    std::unique_ptr<CSendData> Frame(BOOL send, int item) const;

    const int m_nBlock;
    const int m_nBlockChannel;
    const std::size_t m_nOffset;
    const BOOL m_bBandsOnly;

    CKTVEQ m_eq;
    std::array<CPoint, kFreqPoints> m_ptCurve {};
    std::array<PointF, kFreqPoints> m_ptfCurve {};
    int m_nCurveOffset = 0;
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
    COLORREF m_crColor = 0;
    ArgbColor m_gpColor {};
};
