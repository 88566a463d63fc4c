#pragma once
// CKTV_OutData: one of the ten output channels. Holds gain, mute, polarity,
// delay, the twelve level bytes, the limiter and the name in device units, its
// 31-band equaliser with high-pass and low-pass (CKTVEQ), its response curve
// in graph pixels and one pending stamp per parameter group. Its group
// senders write a group into the channel's OutputBlock of g_DeviceImage and
// build the frame that carries it.
//
// Threads: setters, getters, texts, LoadRecord, curves and the archive run on
// the user-interface thread, without g_csLink. The group senders run on the
// link worker while it holds g_csLink (they take it too, so FillRecord from
// the user-interface thread is consistent as well) and read the members that
// the setters write; those members and the stamps are atomics, the name has a
// small lock of its own that no one holds for longer than a copy. A setter
// stores its values before it stamps, and the worker clears a stamp before it
// calls the sender, so an edit racing a transfer is sent again, not lost.
//
// Link groups: gain-group and limiter edits are copied to the other outputs
// of this output's group in g_nLinkGroup. The output reaches them through the
// array of the ten outputs that its route hands it with SetOutputs.

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "image/DeviceImage.h"
#include "image/Tables.h"
#include "image/TextFields.h"
#include "model/KTVEQ.h"
#include "platform/core/Geometry.h"
#include "platform/core/Types.h"
#include "protocol/SendData.h"

class CArchive;
class CKTV_OutData;

// The ten outputs of one parameter set in channel order; entry n is output n
// or null. Owned by the route; it must outlive every output that points at it.
using OutputArray = std::array<CKTV_OutData*, image::kOutputCount>;

class CKTV_OutData
{
public:
    static constexpr int kLevelCount = static_cast<int>(image::out::kLevelCount);
    static constexpr int kBandCount = static_cast<int>(image::out::kBandCount);
    static constexpr int kMixCount = 10;
    using Levels = std::array<BYTE, image::out::kLevelCount>;

    CKTV_OutData();
    virtual ~CKTV_OutData() = default;
    CKTV_OutData(const CKTV_OutData&) = delete;
    CKTV_OutData& operator=(const CKTV_OutData&) = delete;

    // ---- Construction by the route (user-interface thread) ----------------
    // The array of the ten outputs the link-group copies reach; null (the
    // start value) copies to no one. Not owned.
    void SetOutputs(const OutputArray* outputs) { m_pOutputs = outputs; }
    // Output number 0..9. Channels 0, 2, 4 also clear mix switch 1 and set
    // mix byte 1 to 1; channels 1, 3, 5 the same for switch and byte 2.
    void SetChannel(BYTE channel);
    void SetColor(COLORREF color) { m_crColor = color; }
    void SetGpColor(ArgbColor color) { m_gpColor = color; }
    // Builds the equaliser: bands 0..lastBand, then high-pass and low-pass in
    // crossoverItem with the drag mode and cut-offs given (CKTVEQ::BuildOutputBands).
    void InitEq(int lastBand, int crossoverItem, int dragMode, int highPassHz, int lowPassHz);

    // ---- Setters: store, copy where named, then stamp from g_bLinkSynced ---
    // Gain step (dB = step - 60); step 0 mutes. Copies the gain group to the link group.
    void SetGain(short step);
    void SetDelay(WORD step);
    void SetEnabled(BYTE on);
    // 1 = inverted. Copies the gain group to the link group.
    void SetPolarity(BYTE polarity);
    // Graphic-EQ mode, handed to bands 0..30 as their graphic-EQ flag. Copies
    // the gain group to the link group.
    void SetAllBypass(BYTE mode);
    // Limiter threshold step (dBu = step * 0.1 - 30), attack step and release
    // index 0..5; each copies the limiter to the link group.
    void SetLimitThreshold(WORD step);
    void SetLimitAttack(BYTE step);
    void SetLimitRelease(BYTE index);
    // Level bytes 0..7 (A) or 8..11 (B) from the whole twelve-byte array.
    void SetLevelsA(const Levels& levels);
    void SetLevelsB(const Levels& levels);
    // Used while the route is built. A name of 8 CP936 bytes or more is kept
    // but refused by SendName.
    void SetName(const std::string& name);

    // Stamp setters (0 clears); any thread.
    void SetNameStamp(int v) { m_nNameStamp = v; }
    void SetLevelsAStamp(int v) { m_nLevelsAStamp = v; }
    void SetGainGroupStamp(int v) { m_nGainGroupStamp = v; }
    void SetLimiterStamp(int v) { m_nLimiterStamp = v; }
    void SetLevelsBStamp(int v) { m_nLevelsBStamp = v; }

    // ---- Model-only settings (user-interface thread; never sent) ----------
    // The mute flag alone (the gain step stays), trim A (80 = off) and trim B
    // (dB = value - 80); each stamps the gain group.
    void SetMute(int mute);
    void SetTrimA(short value);
    void SetTrimB(BYTE value);
    // Mix byte n. Bytes 1, 2, 3, 4 and 7 copy mix bytes 1, 2 and 7 to the link
    // group and stamp levels A there and here; 3 and 4 also set their switch to
    // (value == 0). Bytes 8 and 9 stamp levels A; 0 and 5 stamp nothing.
    // False, with nothing changed, for byte 6 or n outside 0..9.
    bool SetMix(int n, BYTE value);
    // The switch of mix byte n (1, 2, 3, 4 or 7; false otherwise); stamps
    // levels A. Switches 1 and 2 also set their mix byte to (value == 0).
    bool SetMixSwitch(int n, int value);
    // Mix bytes 1, 2, 4 and 7 from four bytes; each switch := (its byte == 0).
    void LoadMixBytes(std::span<const BYTE, 4> mix);
    // Name, on/off, polarity, gain and mute, delay, both trims, the limiter,
    // mix bytes 1, 2, 7, 8 and their switches 1, 2, 7, and the equaliser of
    // src. No stamp; the curve is not recomputed.
    void CopyFrom(const CKTV_OutData& src);

    // ---- Getters (any thread) ---------------------------------------------
    std::string GetName() const;
    BYTE GetChannel() const { return m_byChannel; }
    // 0 while muted, else the gain step.
    short GetDeviceGain() const;
    BOOL IsMuted() const { return m_bMute; }
    WORD GetDelay() const { return m_wDelay; }
    BYTE IsEnabled() const { return m_byOnOff; }
    BYTE GetPolarity() const { return m_byPolarity; }
    BYTE GetAllBypass() const { return m_byGraphicMode; }
    BYTE GetTrimB() const { return m_byTrimB; }
    short GetTrimA() const { return m_nTrimA; }
    // Mix byte or switch n; 0 for n outside 0..9.
    BYTE GetMix(int n) const;
    int GetMixSwitch(int n) const;
    BYTE GetLevel0() const { return m_abyLevels[0]; }
    // Frame item of the high-pass filter; 0 without an equaliser.
    int GetHighPassItem() const { return m_eq.GetBandItem(GetEqCount() - 2); }
    WORD GetLimitThreshold() const { return m_wLimitThreshold; }
    BYTE GetLimitAttack() const { return m_byLimitAttack; }
    BYTE GetLimitRelease() const { return m_byLimitRelease; }
    // A copy of the twelve level bytes.
    Levels GetLevels() const;
    COLORREF GetColor() const { return m_crColor; }
    ArgbColor GetGpColor() const { return m_gpColor; }
    CKTVEQ& GetEq() { return m_eq; }
    const CKTVEQ& GetEq() const { return m_eq; }
    int GetEqCount() const { return m_eq.GetSize(); }
    // Entry n, 0 <= n < GetEqCount() (asserted in debug builds; null outside).
    CFilter* GetEqBand(int n);
    // Count - 2 and count - 1. These and the two below assert in debug builds
    // that the entries are the high-pass and the low-pass.
    int GetHighPassIndex() const;
    int GetLowPassIndex() const;
    CFilter* GetHighPass() { return m_eq.GetHighPass(); }
    CFilter* GetLowPass() { return m_eq.GetLowPass(); }
    int GetNameStamp() const { return m_nNameStamp; }
    int GetLevelsAStamp() const { return m_nLevelsAStamp; }
    int GetGainGroupStamp() const { return m_nGainGroupStamp; }
    int GetLimiterStamp() const { return m_nLimiterStamp; }
    int GetLevelsBStamp() const { return m_nLevelsBStamp; }
    BOOL GetAllBypassed() const { return m_bAllBypassed; }

    // ---- Texts (UTF-8, Chinese where given while g_bChineseUI is set) -----
    std::string GetGainText() const;
    std::string GetPolarityText() const;
    std::string GetEnabledText() const;
    std::string GetDelayText() const;
    std::string GetLimitThresholdText() const;
    std::string GetLimitAttackText() const;
    // Empty for an index above 5.
    std::string GetLimitReleaseText() const;
    std::string GetMixLevelText1() const;
    std::string GetMixLevelText2() const;
    std::string GetMixLevelText7() const;
    std::string GetTrimAText() const;
    std::string GetTrimBText() const;
    // "%d%" of mix byte 3 or 4; "a%:b%" of mix byte 8 and 100 - it; "On" or
    // "OFF" of bit 0..4 of mix byte 9 (empty for another bit); "ON" or "OFF"
    // of mix byte 1 or 2 (nonzero is on).
    std::string GetMixLevelText3() const;
    std::string GetMixLevelText4() const;
    std::string GetMixRatioText8() const;
    std::string GetMixBitText9(int bit) const;
    std::string GetMixOnText1() const;
    std::string GetMixOnText2() const;

    // ---- Image and frames ---------------------------------------------------
    // Each writes its group into this output's block of g_DeviceImage and,
    // when send is nonzero, returns the parameter frame of its item (block 3,
    // this channel) for the caller to queue; otherwise, or when the channel is
    // not 0..9, null. Link worker under g_csLink, or any thread (they take it).
    std::unique_ptr<CSendData> SendGainGroup(BOOL send); // bytes 248..255, item 31
    std::unique_ptr<CSendData> SendCrossover(BOOL send); // bytes 256..263, item 32
    std::unique_ptr<CSendData> SendLevelsA(BOOL send); // bytes 264..275, item 33
    std::unique_ptr<CSendData> SendLevelsB(BOOL send); // bytes 264..275, item 34
    std::unique_ptr<CSendData> SendLimiter(BOOL send); // bytes 282..285, item 35
    // Band `band` (0..30) at byte 8 * band, sent as item `item`; null and
    // nothing written for a band outside 0..30.
    std::unique_ptr<CSendData> SendEqBand(int band, int item);
    // The name into bytes 290..297 and item 36. A name of 8 CP936 bytes or
    // more is refused: the previous bytes stay and are sent; *result (when
    // given) says which, so the caller can show CharLenErrorText().
    std::unique_ptr<CSendData> SendName(FieldResult* result = nullptr);
    // Every group into the image (bands, name, gain group, crossover, limiter,
    // levels), building no frame. Returns the name's result as SendName.
    FieldResult FillRecord();
    // FillRecord with the name cut to the field (StringToField), then a
    // whole-block frame (296 bytes) of this output from the live image.
    std::unique_ptr<CSendData> SendWholeOutput();
    // Reads an OutputBlock into the model (bands, name, crossover, gain group,
    // limiter, levels); sets no stamp but clears the crossover filters' and
    // does not recompute the curve. A name is kept to at most 7 CP936 bytes,
    // so it can be written back. User-interface thread; the caller keeps the
    // block stable (a copy, or g_csLink held for the live image).
    void LoadRecord(std::span<const BYTE, image::kOutputBlockSize> block);

    // ---- Curves (user-interface thread) -------------------------------------
    // Takes the graph rectangle: columns of the 241 points at the plot's
    // frequencies (offset 35), rows at half the height until UpdateCurve.
    void SetPlotArea(int left, int top, int right, int bottom);
    // Rows of both point arrays from the equaliser's summed response.
    void UpdateCurve();
    // Rows of the integer points from entry n's own response alone (the real
    // points keep theirs); nothing for n outside the equaliser.
    void UpdateBandCurve(int n);
    const std::array<CPoint, kFreqPoints>& GetCurvePoints() const { return m_ptCurve; }
    const std::array<PointF, kFreqPoints>& GetCurvePointsF() const { return m_ptfCurve; }
    int GetPlotHeight() const { return m_nPlotHeight; }
    int GetPlotWidth() const { return m_nPlotWidth; }

    // ---- Equaliser state ------------------------------------------------------
    // TRUE when every entry, crossovers included, is bypassed; kept and returned.
    BOOL CheckAllBypassed();
    // SetForceOff(flag) on every entry.
    void ForceAllBandsOff(BOOL flag);
    // All five group stamps := value; CKTVEQ::StepAllDeviceFreq(value) on the
    // equaliser (value 0: nothing left pending).
    void SetAllStamps(int value);
    // Equaliser, gain (and mute) and graphic-EQ mode from src; recomputes the
    // curve. No stamp.
    void CopyEqFrom(const CKTV_OutData& src);

    // The model's own archive form (no file uses it). A failed load
    // (CArchiveException) leaves the output as it was.
    void Serialize(CArchive& ar);

private:
    // Stores the graphic-EQ mode and hands it to bands 0..30.
    void ApplyGraphicMode(BYTE mode);
    void StoreGain(short step);
    void CopyGainGroupToLinkGroup();
    void CopyLimiterToLinkGroup();
    void CopyMixToLinkGroup();
    // Band records, gain group, crossover, limiter and levels into the image.
    void FillGroups(std::span<BYTE> block);
    // Every other output of this output's link group.
    template <typename F> void ForEachGroupPeer(F&& f);
    // This output's block of the live image; empty when the channel is not 0..9.
    std::span<BYTE> ImageBlock() const;
    std::unique_ptr<CSendData> Frame(int item) const;
    void WriteLevels(std::span<BYTE> block) const;

    std::array<CPoint, kFreqPoints> m_ptCurve {};
    std::array<PointF, kFreqPoints> m_ptfCurve {};
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
    mutable std::mutex m_nameLock;
    std::string m_strName;
    CKTVEQ m_eq;
    std::atomic<BYTE> m_byPolarity { 0 };
    std::atomic<BYTE> m_byOnOff { 0 };
    std::atomic<short> m_nGain { 60 };
    std::atomic<int> m_bMute { 0 };
    std::atomic<WORD> m_wDelay { 0 };
    short m_nTrimA = 0; // model only; 80 = off
    std::atomic<BYTE> m_byGraphicMode { 0 };
    std::atomic<BYTE> m_byTrimB { 0 };
    std::atomic<WORD> m_wLimitThreshold { 300 };
    std::atomic<BYTE> m_byLimitAttack { 106 };
    std::atomic<BYTE> m_byLimitRelease { 5 };
    // Model only: mix bytes 0..9, and the switches of mix bytes 1, 2, 3, 4 and 7
    // (a set switch shows its byte as 0%; the other entries are unused).
    std::array<BYTE, kMixCount> m_abyMix { 35, 50, 50, 50, 40, 33, 34, 80, 50, 16 };
    std::array<int, kMixCount> m_abMixSwitch { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0 };
    std::array<std::atomic<BYTE>, image::out::kLevelCount> m_abyLevels {};
    std::atomic<int> m_nNameStamp { 0 };
    std::atomic<int> m_nLevelsAStamp { 0 };
    std::atomic<int> m_nGainGroupStamp { 0 };
    std::atomic<int> m_nLimiterStamp { 0 };
    std::atomic<int> m_nLevelsBStamp { 0 };
    std::atomic<BYTE> m_byChannel { 0 };
    COLORREF m_crColor = 0;
    ArgbColor m_gpColor {};
    BOOL m_bAllBypassed = 0;
    const OutputArray* m_pOutputs = nullptr;
};
