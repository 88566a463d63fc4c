/*
 * Checks the numeric-edit kind functions without any window. NumEditFormat turns a stored step
 * into the text a field shows, NumEditParse reads typed text back into a step or refuses it, and
 * NumEditValidate decides what step a field stores when it loses focus and whether its text is
 * rewritten. Each test builds NumEditContext values with Ctx and runs a table of cases through one
 * function. The round-trip tests instead walk a whole range through all three functions, so a
 * change to one kind's formula must be matched in its parser and validator.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "controls/NumEditKind.h"

namespace
{

// Sets only the range and the two scaling fields; unit, chinese and tempCode keep whatever
// NumEditContext gives them, so a case needing those sets them on the copy.
NumEditContext Ctx(int min, int max, double step = 0.0, double offset = 0.0)
{
    NumEditContext c;
    c.min = min;
    c.max = max;
    c.step = step;
    c.offset = offset;
    return c;
}

// Takes the context by value, so a named constant such as kThresholdOff stays in the default
// language and only the returned copy switches.
NumEditContext Chinese(NumEditContext c)
{
    c.chinese = true;
    return c;
}

// The settings the windows give their fields.
const NumEditContext kDelay = Ctx(0, 960);
const NumEditContext kFreq = Ctx(20, 20000);
const NumEditContext kAttack = Ctx(0, 106);
// With step 0.1 and offset 20, the format cases below show 0 as "-20.0", 200 as "0.0" and 400 as
// "20.0".
const NumEditContext kBandGain = Ctx(0, 400, 0.1, 20.0);
const NumEditContext kQIndex = Ctx(0, 295);
const NumEditContext kGridLevel = Ctx(0, 100, 1.0, 60.0);
const NumEditContext kPowerOn = Ctx(5, 50);
// The format cases pin 0 to "-30.0dBu" and 360 to "6.0dBu".
const NumEditContext kThreshold = Ctx(0, 360, 0.1, 30.0);
const NumEditContext kOutGain = Ctx(0, 60, 1.0, 60.0);
const NumEditContext kMaster = Ctx(0, 66, 1.0, 60.0);
const NumEditContext kSetupCount = Ctx(0, 48, 1.0);
// The offset is added to the shown count: the format cases show step 3 as "8", and validation of
// "10" stores 5.
const NumEditContext kSetupOffset = Ctx(0, 18, 0.0, 5.0);
// Settings for kinds that no window sets.
const NumEditContext kThresholdOff = Ctx(0, 100, 1.0, 100.0);
const NumEditContext kGainOffTop = Ctx(0, 200, 0.1, 20.0);

// By value like Chinese. It is used to show that NEK_FREQ_UNIT ignores the unit while NEK_INT_A
// appends it.
NumEditContext WithUnit(NumEditContext ctx, std::string unit)
{
    ctx.unit = std::move(unit);
    return ctx;
}

// text is nullopt where the kind yields no text at all, which differs from the empty text that
// NEK_BALANCE at 201 and NEK_BLANK return.
struct FormatCase {
    int kind;
    NumEditContext ctx;
    int v;
    std::optional<std::string> text;
};

// Besides in-range steps, the table feeds values outside the context's range. NEK_FREQ_UNIT shows
// 30000 as its max, NEK_FREQ_HZ shows -5 as its min, and NEK_Q_TABLE shows -1 and anything above
// 295 as the first and last table entries. NEK_DOUBLE_B shows INT_MAX as 4294967294, twice the
// value without int overflow. NEK_BALANCE at INT_MIN still yields a text. Kind -1 and
// kNumEditKinds lie outside the enum and give no text.
TEST(NumEditFormat, ShowsEveryKind)
{
    // A local copy, so kGridLevel itself keeps no unit for the NEK_INT_A case at 37 without "%".
    NumEditContext withUnit = kGridLevel;
    withUnit.unit = "%";
    const std::vector<FormatCase> cases = {
        { NEK_DELAY_MS, kDelay, 95, "1.979" },
        { NEK_DELAY_MS, kDelay, 960, "20.000" },
        { NEK_DELAY_CM, kDelay, 102, "74" },
        { NEK_DELAY_CM, kDelay, 960, "692" },
        { NEK_DELAY_INCH, kDelay, 100, "28" },
        { NEK_SYMMETRIC, Ctx(0, 40, 0.5), 0, "-10.0" },
        { NEK_SYMMETRIC, Ctx(0, 40, 0.5), 21, "0.5" },
        { NEK_FREQ_UNIT, kFreq, 1000, "1000" },
        { NEK_FREQ_UNIT, kFreq, 30000, "20000" },
        { NEK_FREQ_UNIT, WithUnit(kFreq, "Hz"), 1000, "1000" }, // the unit text is not shown
        { NEK_TIME_MS, kAttack, 0, "0.3ms" },
        { NEK_TIME_MS, kAttack, 6, "0.9ms" },
        { NEK_TIME_MS, kAttack, 7, "1ms" },
        { NEK_TIME_MS, kAttack, 106, "100ms" },
        { NEK_UNUSED, kDelay, 5, std::nullopt },
        { NEK_Q, Ctx(0, 295, 0.01), 95, "1.00" },
        { NEK_FREQ_HZ, kFreq, 1000, "1000Hz" },
        { NEK_FREQ_HZ, kFreq, -5, "20Hz" },
        { NEK_FREQ_HZ_TOP, Ctx(20, 16000), 16000, "20000Hz" },
        { NEK_FREQ_HZ_TOP, Ctx(20, 16000), 15999, "15999Hz" },
        { NEK_GAIN, kBandGain, 200, "0.0" },
        { NEK_GAIN, kBandGain, 0, "-20.0" },
        { NEK_GAIN, kBandGain, 400, "20.0" },
        { NEK_Q_TABLE, kQIndex, 95, "1.439" },
        { NEK_Q_TABLE, kQIndex, 295, "0.429" },
        { NEK_Q_TABLE, kQIndex, -1, "28.877" },
        { NEK_Q_TABLE, kQIndex, 296, "0.429" },
        { NEK_Q_TABLE, kQIndex, INT_MAX, "0.429" },
        { NEK_TEMPERATURE, kDelay, 75, "25C(77F)" },
        { NEK_TEMPERATURE, kDelay, 0, "-50C(-57F)" },
        { NEK_INT_A, kGridLevel, 37, "37" },
        { NEK_INT_A, withUnit, 37, "37%" },
        { NEK_DEC1, Ctx(0, 500), 150, "1.50" },
        { NEK_DOUBLE_A, kPowerOn, 5, "5" },
        { NEK_DOUBLE_A, kPowerOn, 60, "50" },
        { NEK_DELAY_MS_FINE, Ctx(0, 20000), 0, "0.0000" },
        { NEK_DELAY_MS_FINE, Ctx(0, 20000), 9615, "99.9960" },
        { NEK_DELAY_MS_FINE, Ctx(0, 20000), 9616, "100.000" },
        { NEK_DELAY_MS_FINE, Ctx(0, 20000), 9617, "100.021" },
        { NEK_DELAY_M, Ctx(0, 2000), 1000, "727.440" },
        { NEK_DELAY_FT, Ctx(0, 2000), 1000, "23.866" },
        { NEK_DELAY_MS60, Ctx(0, 2880), 2880, "60.000" },
        { NEK_INT_B, kGridLevel, 12, "12" },
        { NEK_DEC2, Ctx(0, 100), 15, "1.5" },
        { NEK_DOUBLE_B, Ctx(0, 50), 7, "14" },
        { NEK_DOUBLE_B, Ctx(0, INT_MAX), INT_MAX, "4294967294" },
        { NEK_THRESHOLD_DBU, kThresholdOff, 0, "OFF" },
        { NEK_THRESHOLD_DBU, Chinese(kThresholdOff), 0, "关闭" },
        { NEK_THRESHOLD_DBU, kThresholdOff, 50, "-50dBu" },
        { NEK_LEVEL_DBU, kThreshold, 0, "-30.0dBu" },
        { NEK_LEVEL_DBU, kThreshold, 360, "6.0dBu" },
        { NEK_GAIN_DB0, kOutGain, 0, "-60dB" },
        { NEK_GAIN_DB0, kMaster, 66, "6dB" },
        { NEK_GAIN_DB_FREE, kOutGain, 70, "0dB" },
        { NEK_INT_DB, Ctx(0, 60, 1.0), 12, "12dB" },
        { NEK_FREQ_LOW, Ctx(20, 1000), 20, "20Hz" },
        { NEK_FREQ_LOW, Ctx(20, 1000), 1000, "1000Hz" },
        { NEK_FREQ_LOW, Ctx(20, 1000), 500, "500Hz" },
        { NEK_FREQ_HIGH, Ctx(5000, 20000), 5000, "5000Hz" },
        { NEK_FREQ_HIGH, Ctx(5000, 20000), 20000, "20000Hz" },
        { NEK_GAIN_DB1_OFF, kGainOffTop, 200, "OFF" },
        { NEK_GAIN_DB1_OFF, Chinese(kGainOffTop), 200, "关闭" },
        { NEK_GAIN_DB1_OFF, kGainOffTop, 0, "-20.0dB" },
        { NEK_BALANCE, Ctx(0, 200), 80, "R_20%" },
        { NEK_BALANCE, Ctx(0, 200), 100, "OFF" },
        { NEK_BALANCE, Chinese(Ctx(0, 200)), 100, "OFF" },
        { NEK_BALANCE, Ctx(0, 200), 150, "L_50%" },
        { NEK_BALANCE, Ctx(0, 200), 201, "" },
        { NEK_BALANCE, Ctx(0, 200), INT_MIN, "R_2147483748%" },
        { NEK_COUNT, kSetupCount, 7, "7" },
        { NEK_COUNT_OFFSET, kSetupOffset, 3, "8" },
        { NEK_BLANK, Ctx(0, 5), 3, "" },
        { -1, kDelay, 3, std::nullopt },
        { kNumEditKinds, kDelay, 3, std::nullopt },
    };
    // Comparing optionals lets one check cover both "no text" and the exact characters.
    for (const FormatCase& c : cases)
        EXPECT_EQ(NumEditFormat(c.kind, c.v, c.ctx), c.text) << "kind " << c.kind << " v " << c.v;
}

// tempCode scales the distance kinds. The same 960 steps show "692" cm with kDelay's own tempCode,
// and fewer centimetres with a colder code.
TEST(NumEditFormat, DistanceKindsFollowTheTemperature)
{
    NumEditContext cold = kDelay;
    cold.tempCode = 50; // 0 degrees C: 331 m/s
    EXPECT_EQ(NumEditFormat(NEK_DELAY_CM, 960, cold), "662");
    // A code far below the table's end gives the same text as its lowest temperature rather than
    // failing.
    cold.tempCode = -1000; // held at -50 degrees C
    EXPECT_EQ(NumEditFormat(NEK_DELAY_CM, 960, cold), "602");
}

// v is nullopt where the text must be refused.
struct ParseCase {
    int kind;
    NumEditContext ctx;
    const char* text;
    std::optional<int> v;
};

// Unlike validation, parsing does not clamp: a number past either end of the field is refused,
// except for NEK_COUNT. Spaces and a unit suffix around the number are accepted, as is a
// lower-case suffix such as "hz". The off word maps to a different end per kind: min for
// NEK_THRESHOLD_DBU and NEK_GAIN_DB0, max for NEK_LEVEL_DBU and NEK_GAIN_DB1_OFF. It is read in
// both languages whichever one the context selects. "74" cm reads as 103 rather than 102, the step
// the distance test below shows to format back to the same text.
TEST(NumEditParse, ReadsTypedTextOrRefusesIt)
{
    const std::vector<ParseCase> cases = {
        // Typed exactly as shown, a value reads back as itself (not one step low).
        { NEK_DELAY_MS, kDelay, "1.979", 95 },
        { NEK_DELAY_MS, kDelay, " 1.979 ms", 95 },
        { NEK_DELAY_MS, kDelay, "20", 960 },
        { NEK_DELAY_MS, kDelay, "25", std::nullopt },
        { NEK_DELAY_MS, kDelay, "-0.1", std::nullopt },
        { NEK_DELAY_MS, Ctx(0, 500), "15", std::nullopt },
        { NEK_DELAY_CM, kDelay, "74", 103 },
        { NEK_DELAY_CM, kDelay, "692", 960 },
        { NEK_DELAY_CM, kDelay, "693", std::nullopt },
        { NEK_DELAY_INCH, kDelay, "28", 99 },
        { NEK_FREQ_UNIT, kFreq, "1500", 1500 },
        { NEK_FREQ_UNIT, kFreq, "1500hz", 1500 },
        { NEK_FREQ_UNIT, kFreq, "19", std::nullopt },
        { NEK_FREQ_UNIT, kFreq, "20001", std::nullopt },
        { NEK_FREQ_UNIT, kFreq, "OFF", std::nullopt },
        { NEK_TIME_MS, kAttack, "0.6", 3 },
        { NEK_TIME_MS, kAttack, "0.7ms", 4 },
        { NEK_TIME_MS, kAttack, "0.95", std::nullopt },
        { NEK_TIME_MS, kAttack, "100", 106 },
        { NEK_TIME_MS, kAttack, "101", std::nullopt },
        { NEK_GAIN, kBandGain, "-19.8", 2 },
        { NEK_GAIN, kBandGain, "0", 200 },
        { NEK_GAIN, kBandGain, "20.1", std::nullopt },
        { NEK_GAIN, kBandGain, "OFF", std::nullopt },
        { NEK_Q_TABLE, kQIndex, "1.439", 95 },
        { NEK_Q_TABLE, kQIndex, "0.429", 295 },
        { NEK_Q_TABLE, kQIndex, "16.052", 4 },
        { NEK_Q_TABLE, kQIndex, "17", std::nullopt },
        { NEK_Q_TABLE, kQIndex, "0.3", std::nullopt },
        { NEK_DOUBLE_A, kPowerOn, "4", std::nullopt },
        { NEK_SYMMETRIC, Ctx(0, 40, 0.5), "-10", 0 },
        { NEK_SYMMETRIC, Ctx(0, 40, 0.5), "2.5", 25 },
        { NEK_SYMMETRIC, Ctx(0, 40, 0.5), "10.5", std::nullopt },
        { NEK_Q, Ctx(0, 295, 0.01), "3", 295 },
        { NEK_Q, Ctx(0, 295, 0.01), "0.04", std::nullopt },
        { NEK_INT_A, kGridLevel, "100", 100 },
        { NEK_INT_A, kGridLevel, "101", std::nullopt },
        { NEK_INT_A, kGridLevel, "-1", std::nullopt },
        { NEK_DEC1, Ctx(0, 500), "5", 500 },
        { NEK_DEC1, Ctx(0, 500), "5.01", std::nullopt },
        { NEK_DOUBLE_A, kPowerOn, "51", std::nullopt },
        { NEK_DOUBLE_B, Ctx(0, 50), "14", 7 },
        { NEK_DELAY_MS_FINE, Ctx(0, 500000), "100.000", 9616 },
        { NEK_DELAY_MS_FINE, Ctx(0, 500000), "99.9960", 9615 },
        { NEK_DELAY_MS_FINE, Ctx(0, 500000), "8401", std::nullopt },
        { NEK_DELAY_M, Ctx(0, 2000), "727.440", 1000 },
        { NEK_DELAY_FT, Ctx(0, 2000), "23.866", 1000 },
        { NEK_DELAY_MS60, Ctx(0, 2880), "60", 2880 },
        { NEK_DELAY_MS60, Ctx(0, 2880), "60.1", std::nullopt },
        { NEK_INT_B, Ctx(0, 100, 1.0), "-1", std::nullopt },
        { NEK_DEC2, Ctx(0, 100), "10.1", std::nullopt },
        { NEK_GAIN_DB_FREE, kOutGain, "-30dB", 30 },
        { NEK_GAIN_DB_FREE, kOutGain, "-61", std::nullopt },
        { NEK_GAIN_DB_FREE, kOutGain, "OFF", std::nullopt },
        { NEK_INT_DB, Ctx(0, 60, 1.0), "61dB", std::nullopt },
        { NEK_FREQ_LOW, Ctx(20, 1000), "20Hz", 20 },
        { NEK_FREQ_LOW, Ctx(20, 1000), "1001", std::nullopt },
        { NEK_FREQ_HIGH, Ctx(5000, 20000), "4999", std::nullopt },
        { NEK_GAIN_DB1_OFF, kGainOffTop, "0.1", std::nullopt },
        // The words read where the kind shows them, in either language.
        { NEK_THRESHOLD_DBU, kThresholdOff, "OFF", 0 },
        { NEK_THRESHOLD_DBU, kThresholdOff, "关闭", 0 },
        { NEK_THRESHOLD_DBU, kThresholdOff, "-50dBu", 50 },
        { NEK_LEVEL_DBU, kThreshold, "off", 360 },
        { NEK_LEVEL_DBU, kThreshold, "7", std::nullopt },
        { NEK_GAIN_DB0, kOutGain, "关闭", 0 },
        { NEK_GAIN_DB0, kOutGain, "1", std::nullopt },
        { NEK_GAIN_DB1_OFF, kGainOffTop, "OFF", 200 },
        { NEK_GAIN_DB1_OFF, Chinese(kGainOffTop), "关闭", 200 },
        { NEK_THRESHOLD_DBU, Chinese(kThresholdOff), "OFF", 0 },
        // Kind 32 clamps in place of refusing, also a number too large for int.
        { NEK_COUNT, kSetupCount, "100", 48 },
        { NEK_COUNT, kSetupCount, "-5", 0 },
        { NEK_COUNT, kSetupCount, "99999999999999999999", 48 },
        // Kinds that read nothing.
        { NEK_FREQ_HZ, kFreq, "100", std::nullopt },
        { NEK_FREQ_HZ_TOP, kFreq, "100", std::nullopt },
        { NEK_COUNT_OFFSET, kSetupOffset, "8", std::nullopt },
        { NEK_TEMPERATURE, kDelay, "25", std::nullopt },
        { NEK_BALANCE, Ctx(0, 200), "OFF", std::nullopt },
        { NEK_UNUSED, kDelay, "5", std::nullopt },
        { NEK_BLANK, Ctx(0, 5), "1", std::nullopt },
        // Kinds that divide by the step refuse while it is 0.
        { NEK_SYMMETRIC, Ctx(0, 40), "1", std::nullopt },
        { NEK_Q, Ctx(0, 295), "1", std::nullopt },
        { NEK_GAIN, Ctx(0, 400, 0.0, 20.0), "0", std::nullopt },
        { NEK_INT_A, Ctx(0, 100), "0", std::nullopt },
    };
    // The message names kind and text so a failing row can be found in the table.
    for (const ParseCase& c : cases)
        EXPECT_EQ(NumEditParse(c.kind, c.text, c.ctx), c.v) << "kind " << c.kind << " text '" << c.text << "'";
}

// The list holds forms that strtod would accept, such as exponents, hex, nan and inf, which must
// still be refused. It also holds a value beyond double range, a comma decimal, doubled signs and
// a word with trailing digits.
TEST(NumEditParse, RefusesTextThatIsNotANumber)
{
    const std::vector<const char*> malformed
        = { "", "  ", "abc", "12abc", "1,979", "nan", "inf", "-inf", "1e3", "0x10", "--1", "1.2.3", "OFF1", "1e400" };
    // The fields span the parsing styles, including NEK_COUNT, which clamps numbers but must still
    // refuse text that is not a number.
    const std::vector<std::pair<int, NumEditContext>> fields = {
        { NEK_DELAY_MS, kDelay },
        { NEK_DELAY_CM, kDelay },
        { NEK_FREQ_UNIT, kFreq },
        { NEK_TIME_MS, kAttack },
        { NEK_GAIN, kBandGain },
        { NEK_Q_TABLE, kQIndex },
        { NEK_INT_A, kGridLevel },
        { NEK_DOUBLE_A, kPowerOn },
        { NEK_LEVEL_DBU, kThreshold },
        { NEK_GAIN_DB0, kOutGain },
        { NEK_COUNT, kSetupCount },
        { NEK_DELAY_MS_FINE, Ctx(0, 500000) },
    };
    // 12 fields times 14 texts gives 168 checks, each expecting a refusal.
    for (const auto& [kind, ctx] : fields)
        for (const char* text : malformed)
            EXPECT_EQ(NumEditParse(kind, text, ctx), std::nullopt) << "kind " << kind << " text '" << text << "'";
}

// current is the step stored before the edit and modified says whether the text was changed. v is
// the step expected back, and rewrite says whether the field's text is to be replaced with the
// stored step's text.
struct ValidateCase {
    int kind;
    NumEditContext ctx;
    const char* text;
    int current;
    bool modified;
    int v;
    bool rewrite;
};

// Validation clamps numbers out of range to min or max: "25" ms gives 960 and "-3" gives 0. When
// the text is not a number, or the step is 0, current is kept and a rewrite requested so the old
// value shows again. For most kinds unmodified text keeps current without rewrite, but frequency
// kinds still store the clamped parsed value silently: "100" with NEK_FREQ_HIGH stores 5000. "OFF"
// on a frequency kind keeps current with no rewrite, while on NEK_GAIN it keeps current but
// rewrites.
TEST(NumEditValidate, ClampsStoresAndRewrites)
{
    // NEK_Q_TABLE runs backwards: "40" becomes index 4 and "0.1" becomes 295, so a large Q clamps
    // to the low index.
    const std::vector<ValidateCase> cases = {
        { NEK_DELAY_MS, kDelay, "1.979", 0, true, 95, true },
        { NEK_DELAY_MS, kDelay, "25", 0, true, 960, true },
        { NEK_DELAY_MS, kDelay, "-3", 50, true, 0, true },
        { NEK_DELAY_MS, kDelay, "1.979", 5, false, 5, false },
        { NEK_DELAY_CM, kDelay, "74", 0, true, 103, true },
        { NEK_DELAY_CM, kDelay, "5000", 0, true, 960, true },
        { NEK_DELAY_INCH, kDelay, "-1", 9, true, 0, true },
        // Frequency kinds: "OFF" leaves step and text; an unchanged text is stored without notice.
        { NEK_FREQ_UNIT, kFreq, "OFF", 1000, true, 1000, false },
        { NEK_FREQ_UNIT, kFreq, "30000", 1000, true, 20000, true },
        { NEK_FREQ_UNIT, kFreq, "5", 1000, true, 20, true },
        { NEK_FREQ_UNIT, kFreq, "1500", 1000, false, 1500, false },
        { NEK_FREQ_UNIT, kFreq, "99999999999999999999", 1000, true, 20000, true },
        { NEK_FREQ_HZ, kFreq, "1500Hz", 1000, true, 1500, true },
        { NEK_FREQ_HZ, kFreq, "1500Hz", 1000, false, 1500, false },
        { NEK_FREQ_HZ_TOP, kFreq, "关闭", 1000, true, 1000, false },
        { NEK_FREQ_LOW, Ctx(20, 1000), "2000", 50, true, 1000, true },
        { NEK_TIME_MS, kAttack, "0.6", 0, true, 3, true },
        { NEK_TIME_MS, kAttack, "0.95", 10, true, 10, true },
        { NEK_TIME_MS, kAttack, "200", 10, true, 106, true },
        { NEK_TIME_MS, kAttack, "0.1", 10, true, 0, true },
        { NEK_GAIN, kBandGain, "-19.8", 0, true, 2, true },
        { NEK_GAIN, kBandGain, "30", 0, true, 400, true },
        { NEK_GAIN, kBandGain, "OFF", 7, true, 7, true },
        { NEK_Q_TABLE, kQIndex, "1.439", 0, true, 95, true },
        { NEK_Q_TABLE, kQIndex, "40", 0, true, 4, true },
        { NEK_Q_TABLE, kQIndex, "0.1", 0, true, 295, true },
        { NEK_THRESHOLD_DBU, kThresholdOff, "关闭", 50, true, 0, true },
        { NEK_LEVEL_DBU, kThreshold, "OFF", 0, true, 360, true },
        { NEK_GAIN_DB0, kOutGain, "off", 30, true, 0, true },
        { NEK_GAIN_DB1_OFF, kGainOffTop, "OFF", 0, true, 200, true },
        { NEK_DOUBLE_B, Ctx(0, 50), "1000", 3, true, 50, true },
        { NEK_SYMMETRIC, Ctx(0, 40, 0.5), "99", 0, true, 40, true },
        { NEK_Q, Ctx(0, 295, 0.01), "0", 50, true, 0, true },
        { NEK_INT_A, kGridLevel, "150", 0, true, 100, true },
        { NEK_DEC1, Ctx(0, 500), "-2", 9, true, 0, true },
        { NEK_DOUBLE_A, kPowerOn, "1", 20, true, 5, true },
        { NEK_DELAY_MS_FINE, Ctx(0, 500000), "9000", 0, true, 404854, true },
        { NEK_DELAY_M, Ctx(0, 2000), "5000", 0, true, 2000, true },
        { NEK_DELAY_FT, Ctx(0, 2000), "-1", 7, true, 0, true },
        { NEK_DELAY_MS60, Ctx(0, 2880), "61", 0, true, 2880, true },
        { NEK_INT_B, Ctx(0, 100, 1.0), "-5", 3, true, 0, true },
        { NEK_DEC2, Ctx(0, 100), "50", 0, true, 100, true },
        { NEK_GAIN_DB_FREE, kOutGain, "5", 0, true, 60, true },
        { NEK_GAIN_DB_FREE, kOutGain, "OFF", 10, true, 10, true },
        { NEK_INT_DB, Ctx(0, 60, 1.0), "70dB", 0, true, 60, true },
        { NEK_FREQ_HIGH, Ctx(5000, 20000), "100", 6000, false, 5000, false },
        { NEK_THRESHOLD_DBU, kThresholdOff, "-200", 50, true, 0, true },
        { NEK_LEVEL_DBU, Chinese(kThreshold), "关闭", 0, true, 360, true },
        { NEK_GAIN_DB1_OFF, Chinese(kGainOffTop), "关闭", 0, true, 200, true },
        { NEK_COUNT, kSetupCount, "100", 0, true, 48, true },
        { NEK_COUNT_OFFSET, kSetupOffset, "100", 0, true, 18, true },
        { NEK_COUNT_OFFSET, kSetupOffset, "2", 9, true, 0, true },
        { NEK_COUNT_OFFSET, kSetupOffset, "10", 0, true, 5, true },
        // Not a number: the step stays and the text shows it again.
        { NEK_DELAY_MS, kDelay, "abc", 95, true, 95, true },
        { NEK_COUNT, kSetupCount, "nan", 4, true, 4, true },
        { NEK_FREQ_UNIT, kFreq, "", 1000, true, 1000, true },
        { NEK_FREQ_UNIT, kFreq, "abc", 1000, false, 1000, false },
        // A zero step cannot be divided by.
        { NEK_SYMMETRIC, Ctx(0, 40), "1", 4, true, 4, true },
        { NEK_INT_A, Ctx(0, 100), "50", 4, true, 4, true },
        // Kinds that do nothing on kill focus.
        { NEK_UNUSED, kDelay, "30", 75, true, 75, false },
        { NEK_TEMPERATURE, kDelay, "30", 75, true, 75, false },
        { NEK_BALANCE, Ctx(0, 200), "30", 75, true, 75, false },
        { NEK_BLANK, Ctx(0, 5), "3", 1, true, 1, false },
        { kNumEditKinds, kDelay, "3", 1, true, 1, false },
    };
    for (const ValidateCase& c : cases) {
        // value and rewrite are checked separately so a failure shows which half of the result is
        // wrong.
        const NumEditCommit r = NumEditValidate(c.kind, c.text, c.current, c.modified, c.ctx);
        EXPECT_EQ(r.value, c.v) << "kind " << c.kind << " text '" << c.text << "'";
        EXPECT_EQ(r.rewrite, c.rewrite) << "kind " << c.kind << " text '" << c.text << "'";
    }
}

// Kinds whose parser reads nothing still take part, but only the validator half of the round trip
// is checked for them.
struct Field {
    int kind;
    NumEditContext ctx;
    bool parserReads; // false for the kinds whose GetValue reads nothing
};

// Every step of a field reads back from its own text, through the parser and
// the validator alike.
TEST(NumEditRoundTrip, EveryStepReadsBackAsItself)
{
    // NEK_Q_TABLE starts at 4 here because the texts of indices 0 to 3 lie above the typed range
    // and cannot round-trip, as the next test shows.
    const std::vector<Field> fields = {
        // The fields of the windows.
        { NEK_DELAY_MS, kDelay, true },
        { NEK_FREQ_UNIT, kFreq, true },
        { NEK_TIME_MS, kAttack, true },
        { NEK_FREQ_HZ, kFreq, false },
        { NEK_GAIN, kBandGain, true },
        { NEK_Q_TABLE, Ctx(4, 295), true },
        { NEK_INT_A, kGridLevel, true },
        { NEK_DOUBLE_A, kPowerOn, true },
        { NEK_LEVEL_DBU, kThreshold, true },
        { NEK_GAIN_DB0, kOutGain, true },
        { NEK_GAIN_DB0, kMaster, true },
        { NEK_COUNT, kSetupCount, true },
        { NEK_COUNT_OFFSET, kSetupOffset, false },
        // Kinds that no window sets, with settings that fit them.
        { NEK_SYMMETRIC, Ctx(0, 40, 0.5), true },
        { NEK_Q, Ctx(0, 295, 0.01), true },
        { NEK_FREQ_HZ_TOP, Ctx(20, 20000), false },
        { NEK_DEC1, Ctx(0, 500), true },
        { NEK_DELAY_MS_FINE, Ctx(0, 20000), true },
        { NEK_DELAY_M, Ctx(0, 2000), true },
        { NEK_DELAY_FT, Ctx(0, 2000), true },
        { NEK_DELAY_MS60, Ctx(0, 2880), true },
        { NEK_INT_B, Ctx(0, 100, 1.0), true },
        { NEK_DEC2, Ctx(0, 100), true },
        { NEK_DOUBLE_B, Ctx(0, 50), true },
        { NEK_THRESHOLD_DBU, kThresholdOff, true },
        { NEK_THRESHOLD_DBU, Chinese(kThresholdOff), true },
        { NEK_GAIN_DB_FREE, kOutGain, true },
        { NEK_INT_DB, Ctx(0, 60, 1.0), true },
        { NEK_FREQ_LOW, Ctx(20, 1000), true },
        { NEK_FREQ_HIGH, Ctx(5000, 20000), true },
        { NEK_GAIN_DB1_OFF, kGainOffTop, true },
        { NEK_GAIN_DB1_OFF, Chinese(kGainOffTop), true },
    };
    for (const Field& f : fields) {
        int failures = 0;
        // Every step from min to max inclusive is tried; after three failures the field stops, so
        // one broken kind cannot flood the output.
        for (int v = f.ctx.min; v <= f.ctx.max && failures < 3; ++v) {
            // A kind that yields no text still passes a string on, so it fails visibly in the
            // parser or validator rather than being skipped.
            const std::string text = NumEditFormat(f.kind, v, f.ctx).value_or("<none>");
            if (f.parserReads && NumEditParse(f.kind, text, f.ctx) != std::optional<int>(v)) {
                ADD_FAILURE() << "kind " << f.kind << ": " << v << " shows '" << text << "', parsed differently";
                ++failures;
            }
            // current is set to the opposite end of the range, so a validator that merely kept
            // current cannot pass by accident; for v at min it is max.
            const int other = v == f.ctx.min ? f.ctx.max : f.ctx.min;
            // modified is true so the validator must actually read the text.
            const NumEditCommit r = NumEditValidate(f.kind, text, other, true, f.ctx);
            // A correct value without a rewrite also fails, since the field would keep showing the
            // typed text.
            if (r.value != v || !r.rewrite) {
                ADD_FAILURE() << "kind " << f.kind << ": " << v << " shows '" << text << "', validated " << r.value;
                ++failures;
            }
        }
    }
}

// Below index 4 the Q texts lie above the typed range: they keep the step in
// the parser and become index 4 in the validator.
TEST(NumEditRoundTrip, QIndicesBelowFourClampToFour)
{
    for (int v = 0; v < 4; ++v) {
        // Dereferencing is fine here because the format cases show NEK_Q_TABLE gives text for any
        // index.
        const std::string text = *NumEditFormat(NEK_Q_TABLE, v, kQIndex);
        EXPECT_EQ(NumEditParse(NEK_Q_TABLE, text, kQIndex), std::nullopt) << text;
        // current is v itself, so a result of 4 can only come from clamping the read value, not
        // from keeping current.
        EXPECT_EQ(NumEditValidate(NEK_Q_TABLE, text, v, true, kQIndex).value, 4) << text;
    }
}

// Whole centimetres and inches are coarser than a delay step: a text reads as
// the step nearest it, which shows the same text again.
TEST(NumEditRoundTrip, DistanceTextsAreStable)
{
    // Every delay step of kDelay is formatted in centimetres and in inches.
    for (const int kind : { NEK_DELAY_CM, NEK_DELAY_INCH }) {
        for (int v = kDelay.min; v <= kDelay.max; ++v) {
            const std::string text = *NumEditFormat(kind, v, kDelay);
            const std::optional<int> read = NumEditParse(kind, text, kDelay);
            ASSERT_TRUE(read.has_value()) << "kind " << kind << " text " << text;
            // A whole centimetre or inch spans more than one step, so the read step may differ
            // from v by at most 2.
            EXPECT_LE(std::abs(*read - v), 2) << "kind " << kind << " v " << v;
            // The step that was read must show the very same text, so repeated edits do not drift.
            EXPECT_EQ(NumEditFormat(kind, *read, kDelay), text) << "kind " << kind << " v " << v;
            // The validator must agree with the parser; current 0 keeps the check from passing by
            // retaining current.
            EXPECT_EQ(NumEditValidate(kind, text, 0, true, kDelay).value, *read) << "kind " << kind << " v " << v;
        }
    }
}

} // namespace
