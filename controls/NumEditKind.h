#pragma once
// The value kinds of the numeric edit: how an integer device step becomes the
// field's text, how a typed text becomes a step again, and what the field
// stores when it loses the focus. Pure functions of the kind, the text and a
// small context; numbers are formatted and read in the C locale. Thread-safe.
//
// Reading a text: optional white space, one decimal number (no exponent), then
// optionally the kind's own unit ("ms", "Hz", "dB", "dBu", case-insensitive)
// or the field's unit text. Anything else (letters, "nan", "inf", an empty
// text) is not a number and is refused. "OFF" and "关闭" (either language,
// "OFF" in any case) are words only for kinds 4, 8, 9, 23, 24, 25 and 30.
// A typed number lands on the nearest step, so a text reads back as the step
// it shows, and the parser and the validator agree on every number in range.

#include <optional>
#include <string>
#include <string_view>

enum NumEditKind : int {
    NEK_DELAY_MS = 0, // steps of 1/48 ms, "%0.3f" ms
    NEK_DELAY_CM = 1, // same steps as centimetres of sound travel
    NEK_DELAY_INCH = 2, // same steps as inches
    NEK_SYMMETRIC = 3, // (v - hi/2) * step, "%0.1f"
    NEK_FREQ_UNIT = 4, // "%d" hertz
    NEK_TIME_MS = 5, // 0..6: 0.3..0.9ms, above: 1ms..
    NEK_UNUSED = 6, // writes and reads nothing
    NEK_Q = 7, // v * step + 0.05, "%0.2f"
    NEK_FREQ_HZ = 8, // "%dHz"
    NEK_FREQ_HZ_TOP = 9, // "%dHz", "20000Hz" at the maximum
    NEK_GAIN = 10, // v * step - offset, "%0.1f"
    NEK_Q_TABLE = 11, // Q of the bandwidth index + 0.025, "%0.3f"
    NEK_TEMPERATURE = 12, // code - 50 as "25C(77F)"
    NEK_INT_A = 13, // whole v * step
    NEK_DEC1 = 14, // v * 0.01, "%.2f"
    NEK_DOUBLE_A = 15, // "%d" of v
    NEK_DELAY_MS_FINE = 16, // fine delay in milliseconds
    NEK_DELAY_M = 17, // steps of 0.021 ms as centimetres
    NEK_DELAY_FT = 18, // steps of 0.021 ms as feet
    NEK_DELAY_MS60 = 19, // kind 0 up to 60 ms
    NEK_INT_B = 20, // as kind 13
    NEK_DEC2 = 21, // v * 0.1, "%.1f"
    NEK_DOUBLE_B = 22, // 2 * v
    NEK_THRESHOLD_DBU = 23, // "%0.0fdBu", "OFF" at 0
    NEK_LEVEL_DBU = 24, // "%0.1fdBu"
    NEK_GAIN_DB0 = 25, // "%0.0fdB"
    NEK_GAIN_DB_FREE = 26, // "%0.0fdB" of the clamped step
    NEK_INT_DB = 27, // whole v * step, "dB"
    NEK_FREQ_LOW = 28, // "%dHz", "20Hz" / "1000Hz" at the ends
    NEK_FREQ_HIGH = 29, // "%dHz", "5000Hz" / "20000Hz" at the ends
    NEK_GAIN_DB1_OFF = 30, // "%0.1fdB", "OFF" at the maximum
    NEK_BALANCE = 31, // "R_20%", "OFF", "L_50%"
    NEK_COUNT = 32, // "%d" of v, typed numbers clamped
    NEK_COUNT_OFFSET = 33, // "%d" of v + offset
    NEK_BLANK = 34, // empty text
};
constexpr int kNumEditKinds = 35;

// Everything besides the step that a kind reads. The edit fills it from its
// members; the language comes from g_bChineseUI in the running program.
struct NumEditContext {
    int min = 0; // smallest step
    int max = 0; // largest step
    double step = 0.0; // display units per step (kinds 3, 7, 10, 13, 20, 23..27, 30)
    double offset = 0.0; // display offset (kinds 10, 23..26, 30, 33)
    int tempCode = 75; // air temperature as degrees C + 50, clamped to 0..200 (kinds 1, 2, 17, 18)
    bool chinese = false; // Chinese words ("关闭" in place of "OFF")
    std::string unit; // unit text appended by kinds 13..15, 20..22, 27; empty in every window
};

// The step v held within min..max (min when max < min).
int NumEditClamp(int v, const NumEditContext& ctx);

// The field's text for step v, or nullopt when the text is to be left as it
// is (kind 6 and kinds outside 0..34). Kinds 3, 4, 5, 8, 9, 10, 13, 20 and
// 23..30 show v clamped into min..max, kinds 15 and 22 at most max; kind 11
// shows its index clamped into the Q table and kind 12 its code into 0..200.
// Kind 26 shows the clamped step: its edit stores NumEditClamp(v) first.
std::optional<std::string> NumEditFormat(int kind, int v, const NumEditContext& ctx);

// The step that GetValue reads from a text the user changed, or nullopt when
// the step stays: the text is refused (not a number, out of range, a zero
// step for the kinds that divide by it) or the kind reads nothing (6, 8, 9,
// 12, 31, 33, 34). A returned step is always within min..max.
std::optional<int> NumEditParse(int kind, std::string_view text, const NumEditContext& ctx);

// What the edit does with its text when it loses the focus.
struct NumEditCommit {
    int value; // the step to store (the current one when nothing is taken)
    bool rewrite; // rewrite the text with NumEditFormat(value) and send WM_COMMAND to the owner
};

// The kill-focus validator. current is the stored step, modified the edit's
// m_bModified. A number is clamped into the kind's range and stored, and the
// text is rewritten; a text that is not a number keeps the step and rewrites
// the text to show it. Only when modified, except that kinds 4, 8, 9, 28 and 29
// also store the clamped number of an unchanged text (without rewriting).
// "OFF" in kinds 4, 8 and 9 keeps the step and the text. Kinds 6, 12, 31, 34
// and kinds outside 0..34 do nothing. The value is always within min..max
// unless it is the unchanged current step.
NumEditCommit NumEditValidate(int kind, std::string_view text, int current, bool modified, const NumEditContext& ctx);

// Kinds 4, 8 and 9, whose spin steps through the frequency table.
bool NumEditIsFrequencyKind(int kind);
