#pragma once
// The start-up image, one link group per output, no synchronised processor,
// no system request and English texts around every parameter-set and
// document test, so no test leaves global state behind.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/SharedGlobals.h"
#include "platform/core/Archive.h"

class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_synced = g_bLinkSynced.load();
        m_chinese = g_bChineseUI.load();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        g_bLinkSynced = m_synced;
        g_bChineseUI = m_chinese;
    }

    static void Reset()
    {
        g_bLinkSynced = 0;
        g_bChineseUI = 0;
        ClearSystemRequests();
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
    }

    // Every process-wide block that a file or a load may change, in one vector.
    static std::vector<BYTE> GlobalsSnapshot()
    {
        std::vector<BYTE> v;
        auto add = [&v](const auto& a) { v.insert(v.end(), std::begin(a), std::end(a)); };
        add(g_DeviceImage.bytes);
        for (const PresetImage& p : g_PresetImages)
            add(p.bytes);
        for (const EffectLibraryEntry& e : g_EffectLibrary)
            add(e.bytes);
        add(g_SystemBlock);
        add(g_DelayPositions);
        return v;
    }

    // The model's values as its own archive form writes them.
    static std::vector<BYTE> ModelSnapshot(CKTV_Data& data)
    {
        std::vector<BYTE> v;
        CArchive ar(v, CArchive::store);
        data.Serialize(ar);
        return v;
    }

private:
    int m_synced = 0;
    int m_chinese = 0;
};
