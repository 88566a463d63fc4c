/*
 * Turns the output's settings into display strings. Each getter reads its atomic or mix member,
 * converts the device step to units and formats it with text::FormatC. Polarity, on/off and trim A
 * switch to Chinese while g_bChineseUI is set; the other texts stay in English.
 */
#include "model/KTV_OutData.h"

#include "image/SharedGlobals.h"
#include "platform/core/Text.h"

namespace
{

std::string MixLevelText(int switchSet, BYTE mix)
{
    return switchSet ? std::string("0%") : text::FormatC("%d%%", mix);
}

} // namespace

std::string CKTV_OutData::GetGainText() const
{
    // Muted shows the floor of -60.0 dB whatever the gain step, which matches step 0.
    if (m_bMute)
        return "-60.0dB";
    return text::FormatC("%0.1fdB", static_cast<double>(m_nGain.load() - 60));
}

std::string CKTV_OutData::GetPolarityText() const
{
    if (m_byPolarity == 1)
        return g_bChineseUI ? "反相" : "Pol-";
    return g_bChineseUI ? "正相" : "Pol+";
}

std::string CKTV_OutData::GetEnabledText() const
{
    if (m_byOnOff == 1)
        return g_bChineseUI ? "开音" : "On";
    return g_bChineseUI ? "静音" : "OFF";
}

std::string CKTV_OutData::GetDelayText() const
{
    const int step = m_wDelay;
    // Steps below 100 count 0.1 ms each, and later steps count whole ms: step 50 shows 5.0ms, and
    // step 150 shows 60.0ms.
    const double ms = step < 100 ? step * 0.1 : static_cast<double>(step - 100) + 10.0;
    return text::FormatC("%0.1fms", ms);
}

std::string CKTV_OutData::GetLimitThresholdText() const
{
    return text::FormatC("%0.1fdBu", m_wLimitThreshold.load() * 0.1 - 30.0);
}

std::string CKTV_OutData::GetLimitAttackText() const
{
    const int step = m_byLimitAttack;
    // Steps 0..6 run from 0.3 to 0.9 ms in 0.1 ms steps, and later steps count whole ms: step 106,
    // the start value, shows 100ms.
    if (step <= 6)
        return text::FormatC("%0.1fms", (step + 3) * 0.1);
    return text::FormatC("%dms", step - 6);
}

std::string CKTV_OutData::GetLimitReleaseText() const
{
    static const char* const kTexts[] = { "Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16", "Atk * 32" };
    const std::size_t index = m_byLimitRelease;
    return index < std::size(kTexts) ? std::string(kTexts[index]) : std::string();
}

std::string CKTV_OutData::GetMixLevelText1() const
{
    return MixLevelText(m_abMixSwitch[1], m_abyMix[1]);
}
std::string CKTV_OutData::GetMixLevelText2() const
{
    return MixLevelText(m_abMixSwitch[2], m_abyMix[2]);
}
std::string CKTV_OutData::GetMixLevelText7() const
{
    return MixLevelText(m_abMixSwitch[7], m_abyMix[7]);
}

std::string CKTV_OutData::GetTrimAText() const
{
    if (m_nTrimA == 80)
        return g_bChineseUI ? "关闭" : "OFF";
    return text::FormatC("%0.1fdB", static_cast<double>(m_nTrimA - 80));
}

std::string CKTV_OutData::GetTrimBText() const
{
    // Trim B is offset by 80, so a value of 74 shows -6.0dB.
    return text::FormatC("%0.1fdB", static_cast<double>(m_byTrimB.load() - 80));
}

std::string CKTV_OutData::GetMixLevelText3() const
{
    return text::FormatC("%d%%", m_abyMix[3]);
}
std::string CKTV_OutData::GetMixLevelText4() const
{
    return text::FormatC("%d%%", m_abyMix[4]);
}

std::string CKTV_OutData::GetMixRatioText8() const
{
    const int a = m_abyMix[8];
    // When mix byte 8 holds 30, the text is 30%:70%.
    return text::FormatC("%d%%:%d%%", a, 100 - a);
}

std::string CKTV_OutData::GetMixBitText9(int bit) const
{
    if (bit < 0 || bit > 4)
        return {};
    // A mix byte 9 of 5 (binary 101) shows On for bits 0 and 2 and OFF for bits 1, 3 and 4.
    return (m_abyMix[9] >> bit) & 1 ? "On" : "OFF";
}

std::string CKTV_OutData::GetMixOnText1() const
{
    return m_abyMix[1] ? "ON" : "OFF";
}
std::string CKTV_OutData::GetMixOnText2() const
{
    return m_abyMix[2] ? "ON" : "OFF";
}
