/*
 * Keeps the model-only mix bytes and their switches. The setters check the index, keep each byte
 * and its switch in step, copy mix bytes 1, 2 and 7 to the link group for any index that has a
 * switch, and stamp levels A so the worker sends again. LoadMixBytes fills four bytes without
 * stamping, and the getters return 0 for an index outside 0..9.
 */
#include "model/KTV_OutData.h"

#include "image/SharedGlobals.h"

namespace
{

void Stamp(std::atomic<int>& stamp)
{
    // The stamp takes the current g_bLinkSynced value, so while that is zero an edit leaves
    // nothing pending.
    stamp = g_bLinkSynced.load();
}

bool IsMixIndex(int n)
{
    return n >= 0 && n < CKTV_OutData::kMixCount;
}

bool HasSwitch(int n)
{
    return n == 1 || n == 2 || n == 3 || n == 4 || n == 7;
}

} // namespace

void CKTV_OutData::SetMute(int mute)
{
    m_bMute = mute;
    Stamp(m_nGainGroupStamp);
}

void CKTV_OutData::SetTrimA(short value)
{
    m_nTrimA = value;
    Stamp(m_nGainGroupStamp);
}

void CKTV_OutData::SetTrimB(BYTE value)
{
    m_byTrimB = value;
    Stamp(m_nGainGroupStamp);
}

bool CKTV_OutData::SetMix(int n, BYTE value)
{
    if (!IsMixIndex(n) || n == 6)
        return false;
    const auto i = static_cast<std::size_t>(n);
    m_abyMix[i] = value;
    // For example, SetMix(3, 0) sets switch 3 to 1, and any nonzero value clears it.
    if (n == 3 || n == 4)
        m_abMixSwitch[i] = value == 0;
    if (HasSwitch(n))
        CopyMixToLinkGroup();
    if (n != 0 && n != 5)
        Stamp(m_nLevelsAStamp);
    return true;
}

bool CKTV_OutData::SetMixSwitch(int n, int value)
{
    if (!HasSwitch(n))
        return false;
    const auto i = static_cast<std::size_t>(n);
    m_abMixSwitch[i] = value;
    if (n == 1 || n == 2)
        m_abyMix[i] = value == 0;
    Stamp(m_nLevelsAStamp);
    return true;
}

void CKTV_OutData::LoadMixBytes(std::span<const BYTE, 4> mix)
{
    const std::size_t targets[] = { 1, 2, 4, 7 };
    for (std::size_t k = 0; k < mix.size(); ++k) {
        m_abyMix[targets[k]] = mix[k];
        m_abMixSwitch[targets[k]] = mix[k] == 0;
    }
}

BYTE CKTV_OutData::GetMix(int n) const
{
    return IsMixIndex(n) ? m_abyMix[static_cast<std::size_t>(n)] : BYTE { 0 };
}

int CKTV_OutData::GetMixSwitch(int n) const
{
    return IsMixIndex(n) ? m_abMixSwitch[static_cast<std::size_t>(n)] : 0;
}
