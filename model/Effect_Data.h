#pragma once
// CEffect_Data: the microphone effect: a name, eleven parameters in device
// units (one byte each on the processor, named after the EffectBlock byte that
// holds it), a three-band equaliser with a high-pass and a low-pass, its curve
// for the response graph and three pending stamps.
//
// A parameter keeps the value given to it; the image carries its low 8 bits.
// Group A: parameters 128, 129, 130, 131, 134; group B: 136, 137, 138, 139,
// 140, 143. EffectBlock bytes: bands 0..2 at 0..23, high-pass 120..123,
// low-pass 124..127, parameters 128..143 (132, 133, 135, 141, 142 belong to no
// field and are never touched), name 144..151.
//
// The effect builds no frames: the processor's effect record is not the
// EffectBlock's layout, so a frame of an 8-byte slice of the block would carry
// the wrong bytes, and nothing sends the effect's groups. The effect travels
// in the image only (FillRecord, LoadRecord).
//
// Threads: the user-interface thread only; FillRecord and LoadRecord take
// g_csLink around the image.

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "image/DeviceImage.h"
#include "image/Tables.h"
#include "model/KTVEQ.h"
#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CArchive;

using EffectBlockBytes = std::span<const BYTE, image::kEffectBlockSize>;

class CEffect_Data
{
public:
    // Name "Effect", parameters 128: 20, 129: 84, 130: 50, 131: 68, 134: 0,
    // 136: 18, 137: 50, 138: 0, 139: 40, 140: 50, 143: 0; peaking bands at 100,
    // 1000 and 10000 Hz, high-pass 20 Hz, low-pass 20000 Hz; colour RGB(255,0,0).
    CEffect_Data();
    virtual ~CEffect_Data() = default;
    CEffect_Data(const CEffect_Data&) = delete;
    CEffect_Data& operator=(const CEffect_Data&) = delete;

    // Name, parameters 128, 129, 130, 131, 134, 136, 137, 138, 139, 143 and the
    // all-bypassed flag (32-bit each), then the equaliser. Parameter 140 is not
    // archived. Loading reads everything before it changes the effect, so a
    // failed load (CArchiveException) leaves it as it was. No stamp.
    void Serialize(CArchive& ar);

    // ---- Curve -----------------------------------------------------------------
    // Keeps the plot size, places the points' columns (FreqToX + 35) at the
    // middle row, hands the rectangle to the equaliser and updates the curve.
    void InitCurve(int left, int top, int right, int bottom);
    // The equaliser's summed curve into the points' rows.
    void UpdateCurve();
    const std::array<CPoint, kFreqPoints>& GetCurvePoints() const { return m_ptCurve; }
    const std::array<PointF, kFreqPoints>& GetCurvePointsF() const { return m_ptfCurve; }
    int GetPlotHeight() const { return m_nPlotHeight; }
    int GetPlotWidth() const { return m_nPlotWidth; }
    COLORREF GetColor() const { return m_crColor; }
    void SetColor(COLORREF c) { m_crColor = c; }
    ArgbColor GetGpColor() const { return m_gpColor; }
    void SetGpColor(ArgbColor c) { m_gpColor = c; }

    // ---- Equaliser ---------------------------------------------------------------
    CKTVEQ& GetEq() { return m_eq; }
    const CKTVEQ& GetEq() const { return m_eq; }
    int GetEqCount() const { return m_eq.GetSize(); }
    // Entry n (bands 0..2, high-pass 3, low-pass 4); null outside.
    CFilter* GetEqBand(int n) { return m_eq.GetAt(n); }
    CFilter* GetHighPass() { return m_eq.GetHighPass(); }
    CFilter* GetLowPass() { return m_eq.GetLowPass(); }

    // ---- Name and parameters (each setter stamps its group) -------------------------
    std::string GetName() const { return m_strName; }
    void SetName(const std::string& name);
    int GetParam128() const { return m_nParam128; }
    void SetParam128(int v);
    int GetParam129() const { return m_nParam129; }
    void SetParam129(int v);
    int GetParam130() const { return m_nParam130; }
    void SetParam130(int v);
    int GetParam131() const { return m_nParam131; }
    void SetParam131(int v);
    int GetParam134() const { return m_nParam134; }
    void SetParam134(int v);
    int GetParam136() const { return m_nParam136; }
    void SetParam136(int v);
    int GetParam137() const { return m_nParam137; }
    void SetParam137(int v);
    int GetParam138() const { return m_nParam138; }
    void SetParam138(int v);
    int GetParam139() const { return m_nParam139; }
    void SetParam139(int v);
    int GetParam140() const { return m_nParam140; }
    void SetParam140(int v);
    int GetParam143() const { return m_nParam143; }
    void SetParam143(int v);

    // ---- Pending stamps ---------------------------------------------------------------
    BOOL GetNameStamp() const { return m_bNameStamp; }
    void SetNameStamp(BOOL v) { m_bNameStamp = v; }
    BOOL GetGroupAStamp() const { return m_bGroupAStamp; }
    void SetGroupAStamp(BOOL v) { m_bGroupAStamp = v; }
    BOOL GetGroupBStamp() const { return m_bGroupBStamp; }
    void SetGroupBStamp(BOOL v) { m_bGroupBStamp = v; }
    // The three stamps := v; the equaliser's entries with
    // CKTVEQ::StepAllDeviceFreq(v) (v clear: nothing left pending).
    void SetAllModified(BOOL v);
    // CFilter::SetForceOff(b) on every entry.
    void SetAllForceOff(BOOL b);
    // All-bypassed flag := every entry reports IsBypassed; returns it.
    BOOL UpdateAllBypassed();
    BOOL GetAllBypassed() const { return m_bAllBypassed; }
    // Steps the high-pass and then the low-pass with 0 where its stamp is set;
    // 1 when either stamp was set before its step.
    BOOL TakeFilterChange();

    // ---- Device image -------------------------------------------------------------------
    // Loads name (at most seven bytes, trimmed), parameters, filters and bands
    // 0..2 from an EffectBlock (copied under g_csLink first). No stamp changes.
    void LoadRecord(EffectBlockBytes block);
    // High-pass from bytes 0..3, low-pass from 4..7 of the filter bytes
    // (frequency, family, slope) without stamping, then one device-frequency
    // step with 0 each.
    void LoadFilters(std::span<const BYTE, image::kItemSize> filters);
    // Writes name (cut to seven bytes), parameters (low bytes), bands 0..2 and
    // the filters' device frequencies, families and slopes into the live
    // image's EffectBlock, under g_csLink. Other bytes keep their values.
    void FillRecord();

    // ---- Texts ----------------------------------------------------------------------------
    // 128: "R_%d%" of 100 - v up to 99, "OFF" at 100, "L_%d%" of v - 100 up to 195, else empty.
    std::string GetParamText128() const;
    std::string GetParamText129() const; // "%dms" of 2v
    std::string GetParamText130() const; // "%d%"
    std::string GetParamText131() const; // "%d%"
    std::string GetParamText134() const; // "%d"
    std::string GetParamText136() const; // "%0.1fs" of v * 0.1
    std::string GetParamText137() const; // "%d%"
    std::string GetParamText138() const; // "%d"
    std::string GetParamText139() const; // "%d%"
    std::string GetParamText140() const; // "%d%"
    std::string GetParamText143() const; // "%dms"

private:
    void StampGroupA();
    void StampGroupB();
    // Each parameter with the EffectBlock byte that holds it.
    struct ParamField {
        int* value;
        std::size_t offset;
    };
    std::array<ParamField, 11> ParamFields();

    std::string m_strName = "Effect";
    int m_nParam128 = 20;
    int m_nParam129 = 84;
    int m_nParam131 = 68;
    int m_nParam134 = 0;
    int m_nParam130 = 50;
    int m_nParam140 = 50;
    int m_nParam136 = 18;
    int m_nParam137 = 50;
    int m_nParam138 = 0;
    int m_nParam139 = 40;
    int m_nParam143 = 0;
    CKTVEQ m_eq;
    std::array<CPoint, kFreqPoints> m_ptCurve {};
    std::array<PointF, kFreqPoints> m_ptfCurve {};
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
    COLORREF m_crColor = RGB(255, 0, 0);
    ArgbColor m_gpColor;
    BOOL m_bAllBypassed = 0;
    BOOL m_bNameStamp = 0;
    BOOL m_bGroupAStamp = 0;
    BOOL m_bGroupBStamp = 0;
};
