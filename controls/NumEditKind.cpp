/*
 * Converts between a field's integer step and its display text for each value kind. NumEditFormat
 * turns a step into text. NumEditParse and NumEditValidate both go through Interpret, which trims
 * white space, strips the unit or a kind suffix, reads one number and maps it to a step. The two
 * differ only in the clamp flag: the parser refuses numbers beyond the shown range plus a
 * half-digit tolerance, while the validator clamps them. A Refused reading keeps the current step.
 * An Untouched reading, which the validator gives for the off word of a frequency kind, keeps the
 * step and asks for no rewrite.
 */
#include "controls/NumEditKind.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

#include "image/Tables.h"
#include "platform/core/Text.h"

namespace
{

constexpr double kDelayStep = 1.0 / 48.0; // ms per step of kinds 0, 1, 2 and 19
constexpr double kFineStep = 0.021; // ms per step of kinds 16, 17 and 18
constexpr double kFineShownStep = 0.0104; // ms per shown step of kind 16 below 100 ms
constexpr int kFineKnee = 9616; // kind 16 shows 100 ms at this step
constexpr double kFeetPerMetre = 3.2808;
constexpr double kInchesPerMetre = 3.2808 * 12;
constexpr int kQFirstTyped = 4; // typed Q values reach down to this index only
constexpr double kEps = 1e-9;

const char* const kOffWordEn = "OFF";
const char* const kOffWordZh = "关闭";

// Saturating conversions of a double to int; NaN gives 0.
int Saturate(double y)
{
    // NaN has no integer value, so it becomes 0. Every comparison below is false for NaN, and the
    // cast would be undefined.
    if (std::isnan(y))
        return 0;
    if (y >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (y <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(y);
}
int Nearest(double y)
{
    return Saturate(std::round(y));
}
int Trunc(double y)
{
    return Saturate(std::trunc(y));
}

bool ScaleUsable(double s)
{
    return std::isfinite(s) && s != 0.0;
}

// Speed of sound in metres per second at the context's temperature.
double SoundSpeed(const NumEditContext& ctx, double atZero)
{
    // Example: tempCode 75 is 25 C, so the speed is 331.0 + 0.6 * 25 = 346 m/s. Codes outside
    // 0..200 are held at the ends.
    const int code = std::clamp(ctx.tempCode, 0, 200);
    return atZero + 0.6 * (code - 50);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix)
{
    if (suffix.size() > s.size())
        return false;
    const std::string_view tail = s.substr(s.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

bool IsOffWord(std::string_view text)
{
    const std::string_view t = TrimView(text);
    // After trimming, any three letters that spell off in any case count. The Chinese word must
    // match exactly.
    return t == kOffWordZh || (t.size() == 3 && EndsWithNoCase(t, "off"));
}

// The number of a text: white space, one decimal number, then optionally the
// field's unit text or one of the kind's suffixes (lower case, longest first).
std::optional<double> ReadNumber(
    std::string_view text, std::initializer_list<std::string_view> suffixes, std::string_view unit = {})
{
    std::string_view s = TrimView(text);
    // The unit is compared case-sensitively, and only when some text stands in front of it. A text
    // that is only the unit is left for ParseDouble to refuse.
    if (!unit.empty() && s.size() > unit.size() && s.substr(s.size() - unit.size()) == unit)
        s = TrimView(s.substr(0, s.size() - unit.size()));
    // Only the first suffix that matches is removed, so longer suffixes must come first, such as
    // inch before in and dbu before db.
    for (const std::string_view suffix : suffixes) {
        if (EndsWithNoCase(s, suffix)) {
            s.remove_suffix(suffix.size());
            break;
        }
    }
    return text::ParseDouble(s);
}

enum class Outcome { Value, Refused, Untouched };
struct Reading {
    Outcome outcome;
    int value;
};
constexpr Reading kRefused { Outcome::Refused, 0 };

// A step computed from a text: within min..max it is taken; outside it the
// parser refuses and the validator clamps.
Reading TakeStep(int step, bool clamp, const NumEditContext& ctx)
{
    if (step >= ctx.min && step <= ctx.max)
        return { Outcome::Value, step };
    // With an empty range (min > max) no step can be produced, so even the validator refuses.
    if (clamp && ctx.min <= ctx.max)
        return { Outcome::Value, NumEditClamp(step, ctx) };
    return kRefused;
}

// A number in display units that must lie between a and b. A text that shows
// a value of the range is accepted, so the parser allows tol (half the last
// shown digit) beyond the ends; the validator clamps instead.
template <class ToStep>
Reading Ranged(
    std::optional<double> x, double a, double b, double tol, bool clamp, const NumEditContext& ctx, ToStep toStep)
{
    if (!x || !std::isfinite(a) || !std::isfinite(b))
        return kRefused;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    double v = *x;
    // Example for kind 0: 20.0004 ms passes the parser's 0.0005 tolerance and is held at 20,
    // giving max. 20.001 ms is refused by the parser but clamped to 20 by the validator.
    if (!clamp && (v < lo - tol - kEps || v > hi + tol + kEps))
        return kRefused;
    v = std::clamp(v, lo, hi);
    return TakeStep(toStep(v), clamp, ctx);
}

// Index of the Q table entry nearest q (the first of equal ones).
int NearestQIndex(double q)
{
    int best = 0;
    for (int i = 1; i < kQPoints; ++i)
        if (std::fabs(q - g_QTable[static_cast<std::size_t>(i)])
            < std::fabs(q - g_QTable[static_cast<std::size_t>(best)]))
            best = i;
    return best;
}

// Value of the word "OFF" / "关闭" in display units of kinds 23, 24, 25, 30.
std::optional<double> OffWordValue(int kind)
{
    switch (kind) {
    case NEK_THRESHOLD_DBU:
        return -120.0;
    case NEK_LEVEL_DBU:
        return 20.0;
    case NEK_GAIN_DB0:
        return -60.0;
    case NEK_GAIN_DB1_OFF:
        return 0.0;
    default:
        return std::nullopt;
    }
}

// Kind 5: 0.3..0.9 ms in tenths (steps 0..6), then whole milliseconds from step 7.
Reading ReadTimeMs(std::string_view text, bool clamp, const NumEditContext& ctx)
{
    const std::optional<double> read = ReadNumber(text, { "ms" });
    if (!read)
        return kRefused;
    double x = *read;
    // The validator raises numbers below 0.3 ms to 0.3. It lowers any number whose step x + 6
    // would pass max to max - 6, which maps back to max exactly.
    if (clamp) {
        x = std::max(x, 0.3);
        if (x + 6 > ctx.max)
            x = static_cast<double>(ctx.max) - 6;
    }
    // Example: 0.5 ms gives step (0.5 - 0.3) / 0.1 = 2, and 12 ms gives 12 + 6 = 18. Numbers
    // between 0.9 and 1 or above 106 are refused.
    if (x >= 0.3 - kEps && x <= 0.9 + kEps)
        return TakeStep(Nearest((x - 0.3) / 0.1), clamp, ctx);
    if (x >= 1 - kEps && x <= 106 + kEps)
        return TakeStep(Nearest(x) + 6, clamp, ctx);
    return kRefused;
}

// Reads the text of any kind; clamp selects the validator's handling of
// numbers out of range (clamp) over the parser's (refuse).
Reading Interpret(int kind, std::string_view text, const NumEditContext& ctx, bool clamp)
{
    const double s = ctx.step;
    const double o = ctx.offset;
    const double lo = ctx.min;
    const double hi = ctx.max;
    const std::string_view unit = ctx.unit;
    switch (kind) {
    case NEK_DELAY_MS:
    case NEK_DELAY_MS60: {
        const double limit = kind == NEK_DELAY_MS ? 20.0 : 60.0;
        // Example: 10 ms gives Nearest(10 * 48) = 480. The limit or more gives ctx.max, whatever
        // the step count of the limit would be.
        return Ranged(ReadNumber(text, { "ms" }), 0.0, limit, 0.0005, clamp, ctx,
            [&](double x) { return x >= limit ? ctx.max : Nearest(x / kDelayStep); });
    }
    case NEK_DELAY_CM: {
        const double c = SoundSpeed(ctx, 331.0);
        // The range is the distance sound travels in 20 ms, in centimetres. At 25 C that is 346 /
        // 1000 * 20 * 100 = 692 cm, and 346 cm reads back as 10 ms, step 480.
        return Ranged(ReadNumber(text, { "cm" }), 0.0, c / 1000 * 20 * 100, 0.5, clamp, ctx, [&](double x) {
            const double t = 1000 * (x / 100) / c;
            return t >= 20 ? ctx.max : Nearest(t / kDelayStep);
        });
    }
    case NEK_DELAY_INCH: {
        const double c = SoundSpeed(ctx, 331.0);
        return Ranged(
            ReadNumber(text, { "inch", "in" }), 0.0, c / 1000 * 20 * kInchesPerMetre, 0.5, clamp, ctx, [&](double x) {
                const double t = 1000 * (x / kInchesPerMetre) / c;
                return t >= 20 ? ctx.max : Nearest(t / kDelayStep);
            });
    }
    case NEK_SYMMETRIC: {
        if (!ScaleUsable(s))
            return kRefused;
        // h is the middle step, by integer division. Example with max 200 and step 0.5: text -10
        // gives Nearest(100 - 10 / 0.5) = 80, and step 80 shows (80 - 100) * 0.5 = -10.0.
        const double h = ctx.max / 2;
        return Ranged(ReadNumber(text, {}), (lo - h) * s, (hi - h) * s, 0.05, clamp, ctx,
            [&](double x) { return Nearest(h + x / s); });
    }
    case NEK_FREQ_UNIT:
    case NEK_FREQ_HZ:
    case NEK_FREQ_HZ_TOP:
        // For the validator the off word gives Untouched, which keeps the step without rewriting.
        // The parser refuses it.
        if (IsOffWord(text))
            return clamp ? Reading { Outcome::Untouched, 0 } : kRefused;
        [[fallthrough]];
    case NEK_FREQ_LOW:
    case NEK_FREQ_HIGH: {
        const std::optional<double> x = ReadNumber(text, { "hz" }, unit);
        // Frequencies are whole hertz, so the rounded number is the step itself. For example,
        // 1000.4 Hz gives step 1000.
        return x ? TakeStep(Nearest(*x), clamp, ctx) : kRefused;
    }
    case NEK_TIME_MS:
        return ReadTimeMs(text, clamp, ctx);
    case NEK_Q:
        if (!ScaleUsable(s))
            return kRefused;
        // Example: with step 0.01, Q 1.00 gives Nearest(0.95 / 0.01) = 95, which the formatter
        // shows as 95 * 0.01 + 0.05 = 1.00.
        return Ranged(
            ReadNumber(text, {}), 0.05, 3.0, 0.005, clamp, ctx, [&](double x) { return Nearest((x - 0.05) / s); });
    case NEK_GAIN:
    case NEK_THRESHOLD_DBU:
    case NEK_LEVEL_DBU:
    case NEK_GAIN_DB0:
    case NEK_GAIN_DB_FREE:
    case NEK_GAIN_DB1_OFF: {
        if (!ScaleUsable(s))
            return kRefused;
        std::optional<double> x;
        bool word = false;
        // The off word counts only for kinds that have an OffWordValue. For the other kinds the
        // word goes to ReadNumber and is refused as not a number.
        if (const std::optional<double> off = OffWordValue(kind); off && IsOffWord(text)) {
            x = off;
            word = true;
        } else {
            x = ReadNumber(text, { "dbu", "db" });
        }
        // The tolerance is half a shown digit: 0.5 for kinds printed without decimals, 0.05 for
        // kinds printed with one. Example with step 0.5 and offset 60: -12 dB gives Nearest((-12 +
        // 60) / 0.5) = 96, shown again as 96 * 0.5 - 60 = -12.
        const bool wholeDb = kind == NEK_THRESHOLD_DBU || kind == NEK_GAIN_DB0 || kind == NEK_GAIN_DB_FREE;
        // The word names an end of the range: it is held within the range in the parser too.
        return Ranged(x, lo * s - o, hi * s - o, wholeDb ? 0.5 : 0.05, clamp || word, ctx,
            [&](double v) { return Nearest((v + o) / s); });
    }
    case NEK_Q_TABLE: {
        const std::optional<double> x = ReadNumber(text, {});
        if (!x)
            return kRefused;
        const double qMax = g_QTable[kQFirstTyped];
        const double qMin = g_QTable[kQPoints - 1];
        // Shown Q values carry +0.025, which is taken off first. The number is then held between
        // the entry at kQFirstTyped and the last entry before the nearest entry is looked up.
        const double q = *x - 0.025;
        if (!clamp && (q > qMax + 0.0005 || q < qMin - 0.0005))
            return kRefused;
        return TakeStep(NearestQIndex(std::clamp(q, qMin, qMax)), clamp, ctx);
    }
    case NEK_INT_A:
    case NEK_INT_B:
    case NEK_INT_DB:
        if (!ScaleUsable(s))
            return kRefused;
        return Ranged(ReadNumber(text, { "db" }, unit), lo * s, hi * s, 0.0, clamp, ctx,
            [&](double x) { return Nearest(x / s); });
    case NEK_DEC1:
        // Example: 1.23 gives step 123, which the formatter shows as 1.23 followed by the unit.
        return Ranged(ReadNumber(text, {}, unit), lo * 0.01, hi * 0.01, 0.005, clamp, ctx,
            [](double x) { return Nearest(100 * x); });
    case NEK_DOUBLE_A:
        return Ranged(ReadNumber(text, {}, unit), lo, hi, 0.0, clamp, ctx, [](double x) { return Nearest(x); });
    case NEK_DOUBLE_B: {
        std::optional<double> x = ReadNumber(text, {}, unit);
        // The text shows twice the step, so the number is halved before the range test. For
        // example, 10 gives step 5.
        if (x)
            *x /= 2;
        return Ranged(x, lo, hi, 0.0, clamp, ctx, [](double v) { return Nearest(v); });
    }
    case NEK_DEC2:
        return Ranged(
            ReadNumber(text, {}, unit), lo * 0.1, hi * 0.1, 0.05, clamp, ctx, [](double x) { return Nearest(10 * x); });
    case NEK_DELAY_MS_FINE:
        // Reads the scale the field shows: 0.0104 ms per step below 100 ms, 0.021 ms above.
        return Ranged(ReadNumber(text, { "ms" }), 0.0, 8400.0, 0.0005, clamp, ctx, [](double x) {
            // Below 100 ms each step is read as 0.0104 ms and held below the knee. For example, 50
            // ms gives Nearest(4807.69) = 4808.
            if (x < 100)
                return std::min(Nearest(x / kFineShownStep), kFineKnee - 1);
            // From 100 ms on, each step after the knee is 0.021 ms. For example, 100.021 ms gives
            // 9616 + 1 = 9617, which shows again as 100.021.
            return kFineKnee + Nearest((x - 100) / kFineStep);
        });
    case NEK_DELAY_M: {
        const double c = SoundSpeed(ctx, 331.4);
        return Ranged(ReadNumber(text, { "cm" }), 0.0, c / 1000 * 8400 * 100, 0.0005, clamp, ctx,
            [&](double x) { return Nearest(1000 * (x / 100) / c / kFineStep); });
    }
    case NEK_DELAY_FT: {
        const double c = SoundSpeed(ctx, 331.4);
        return Ranged(ReadNumber(text, { "ft" }), 0.0, c / 1000 * 8400 * kFeetPerMetre, 0.0005, clamp, ctx,
            [&](double x) { return Nearest(1000 * (x / kFeetPerMetre) / c / kFineStep); });
    }
    case NEK_COUNT: {
        const std::optional<double> x = ReadNumber(text, {});
        // This kind passes clamp as true, so even the parser clamps its number into min..max
        // instead of refusing it.
        return x ? TakeStep(Nearest(*x), true, ctx) : kRefused;
    }
    case NEK_COUNT_OFFSET:
        return Ranged(
            ReadNumber(text, {}), lo + o, hi + o, 0.5, clamp, ctx, [&](double x) { return Nearest(Nearest(x) - o); });
    default:
        return kRefused;
    }
}

bool ReadsNothing(int kind)
{
    // The parser gives no step for these kinds, so GetValue keeps the stored step. NEK_FREQ_HZ,
    // NEK_FREQ_HZ_TOP and NEK_COUNT_OFFSET are still validated when the focus leaves.
    switch (kind) {
    case NEK_UNUSED:
    case NEK_FREQ_HZ:
    case NEK_FREQ_HZ_TOP:
    case NEK_TEMPERATURE:
    case NEK_BALANCE:
    case NEK_COUNT_OFFSET:
    case NEK_BLANK:
        return true;
    default:
        return kind < 0 || kind >= kNumEditKinds;
    }
}

bool ValidatesNothing(int kind)
{
    return kind == NEK_UNUSED || kind == NEK_TEMPERATURE || kind == NEK_BALANCE || kind == NEK_BLANK || kind < 0
        || kind >= kNumEditKinds;
}

// For these kinds the text is read back on focus loss even when the user did not change it. The
// step read is stored, but since modified is false the text is not rewritten.
bool StoresUnchangedText(int kind)
{
    return kind == NEK_FREQ_UNIT || kind == NEK_FREQ_HZ || kind == NEK_FREQ_HZ_TOP || kind == NEK_FREQ_LOW
        || kind == NEK_FREQ_HIGH;
}

} // namespace

int NumEditClamp(int v, const NumEditContext& ctx)
{
    // An empty range (max < min) gives min. Example with min 0 and max 10: -3 gives 0, and 12
    // gives 10.
    if (ctx.max < ctx.min || v < ctx.min)
        return ctx.min;
    return std::min(v, ctx.max);
}

bool NumEditIsFrequencyKind(int kind)
{
    return kind == NEK_FREQ_UNIT || kind == NEK_FREQ_HZ || kind == NEK_FREQ_HZ_TOP;
}

std::optional<std::string> NumEditFormat(int kind, int v, const NumEditContext& ctx)
{
    using text::FormatC;
    const double s = ctx.step;
    const double o = ctx.offset;
    const int g = NumEditClamp(v, ctx); // the step of the kinds that show only steps of the range
    const std::string off = ctx.chinese ? kOffWordZh : kOffWordEn;
    switch (kind) {
    case NEK_DELAY_MS:
    case NEK_DELAY_MS60:
        // These delays show the raw step at 1/48 ms, unclamped. For example, step 480 shows
        // 10.000.
        return FormatC("%0.3f", v * kDelayStep);
    case NEK_DELAY_CM:
    case NEK_DELAY_INCH: {
        const double c = SoundSpeed(ctx, 331.0);
        // The top step shows exactly 20 ms of travel, matching the parser, which maps 20 ms and
        // beyond to max.
        const double t = v == ctx.max ? 20.0 : v * kDelayStep;
        if (kind == NEK_DELAY_CM)
            return FormatC("%0.0f", c / 1000 * t * 100);
        return FormatC("%0.0f", c / 1000 * t * 3.2808 * 12);
    }
    case NEK_SYMMETRIC:
        return FormatC("%0.1f", (g - static_cast<double>(ctx.max / 2)) * s);
    case NEK_FREQ_UNIT:
        return FormatC("%d", g);
    case NEK_TIME_MS:
        // Example: step 0 shows 0.3ms, step 6 shows 0.9ms and step 7 shows 1ms.
        return g <= 6 ? FormatC("%0.1fms", (g + 3) * 0.1) : FormatC("%dms", g - 6);
    case NEK_Q:
        return FormatC("%0.2f", v * s + 0.05);
    case NEK_FREQ_HZ:
        return FormatC("%dHz", g);
    case NEK_FREQ_HZ_TOP:
        return g == ctx.max ? std::string("20000Hz") : FormatC("%dHz", g);
    case NEK_GAIN:
        return FormatC("%0.1f", g * s - o);
    case NEK_Q_TABLE:
        // The index is held within the table, so any step shows some entry.
        return FormatC("%0.3f", g_QTable[static_cast<std::size_t>(std::clamp(v, 0, kQPoints - 1))] + 0.025);
    case NEK_TEMPERATURE: {
        const int celsius = std::clamp(v, 0, 200) - 50;
        // Codes 0..200 map to -50..150 C. Fahrenheit is computed by adding 0.5 and truncating, so
        // 25 C shows 25C(77F).
        return FormatC("%dC(%dF)", celsius, Trunc(1.8 * celsius + 32 + 0.5));
    }
    case NEK_INT_A:
    case NEK_INT_B:
        return FormatC("%d", Trunc(g * s)) + ctx.unit;
    case NEK_DEC1:
        return FormatC("%.2f", v * 0.01) + ctx.unit;
    case NEK_DOUBLE_A:
        return FormatC("%d", std::min(v, ctx.max)) + ctx.unit;
    case NEK_DELAY_MS_FINE:
        // Step 0 and the steps below the knee show four decimals at 0.0104 ms a step. The knee and
        // above show three decimals counted from 100 ms at 0.021 ms a step, so step 9617 shows
        // 100.021.
        if (v == 0)
            return FormatC("%0.4f", 0.0);
        if (v < kFineKnee)
            return FormatC("%0.4f", v * kFineShownStep);
        if (v == kFineKnee)
            return FormatC("%0.3f", 100.0);
        return FormatC("%0.3f", (v - kFineKnee) * kFineStep + 100);
    case NEK_DELAY_M:
        return FormatC("%0.3f", SoundSpeed(ctx, 331.4) / 1000 * (v * kFineStep) * 100);
    case NEK_DELAY_FT:
        return FormatC("%0.3f", SoundSpeed(ctx, 331.4) / 1000 * (v * kFineStep) * kFeetPerMetre);
    case NEK_DEC2:
        return FormatC("%.1f", v * 0.1) + ctx.unit;
    case NEK_DOUBLE_B:
        return FormatC("%lld", 2LL * std::min(v, ctx.max)) + ctx.unit;
    case NEK_THRESHOLD_DBU:
        // Step 0 of the threshold shows the off word in the interface language. The parser reads
        // that word back as -120 dBu.
        return g == 0 ? off : FormatC("%0.0fdBu", g * s - o);
    case NEK_LEVEL_DBU:
        return FormatC("%0.1fdBu", g * s - o);
    case NEK_GAIN_DB0:
    case NEK_GAIN_DB_FREE:
        return FormatC("%0.0fdB", g * s - o);
    case NEK_INT_DB:
        return FormatC("%d", Trunc(g * s)) + "dB" + ctx.unit;
    case NEK_FREQ_LOW:
        return g == ctx.min ? std::string("20Hz") : g == ctx.max ? std::string("1000Hz") : FormatC("%dHz", g);
    case NEK_FREQ_HIGH:
        return g == ctx.min ? std::string("5000Hz") : g == ctx.max ? std::string("20000Hz") : FormatC("%dHz", g);
    case NEK_GAIN_DB1_OFF:
        return g == ctx.max ? off : FormatC("%0.1fdB", g * s - o);
    case NEK_BALANCE:
        // Example: step 30 shows R_70%, step 100 shows the English off word, and step 130 shows
        // L_30%. Steps above max show an empty text.
        if (v <= 99)
            return FormatC("R_%lld%%", 100LL - v);
        if (v == 100)
            return std::string(kOffWordEn);
        if (v <= ctx.max)
            return FormatC("L_%lld%%", v - 100LL);
        return std::string();
    case NEK_COUNT:
        return FormatC("%d", v);
    case NEK_COUNT_OFFSET:
        return FormatC("%d", Trunc(v + o));
    case NEK_BLANK:
        return std::string();
    default:
        return std::nullopt; // NEK_UNUSED and unknown kinds leave the text
    }
}

std::optional<int> NumEditParse(int kind, std::string_view text, const NumEditContext& ctx)
{
    if (ReadsNothing(kind))
        return std::nullopt;
    const Reading r = Interpret(kind, text, ctx, false);
    // Untouched counts as no value here, so the parser never turns the off word of a frequency
    // kind into a step.
    if (r.outcome != Outcome::Value)
        return std::nullopt;
    return r.value;
}

NumEditCommit NumEditValidate(int kind, std::string_view text, int current, bool modified, const NumEditContext& ctx)
{
    // For the other kinds, unchanged text returns the current step without reading the text at
    // all.
    if (ValidatesNothing(kind) || (!modified && !StoresUnchangedText(kind)))
        return { current, false };
    const Reading r = Interpret(kind, text, ctx, true);
    switch (r.outcome) {
    case Outcome::Value:
        // Whether the text is rewritten follows modified, so a value read from unchanged text is
        // stored without rewriting the field.
        return { r.value, modified };
    case Outcome::Untouched:
        return { current, false };
    case Outcome::Refused:
        break;
    }
    // Not a number (or a step that cannot be computed): keep the step and show it again.
    return { current, modified };
}
