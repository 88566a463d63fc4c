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
#include "tests/model/DocFileCheck.h"

class ModelFixture : public ::testing::Test
{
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

    static std::vector<BYTE> GlobalsSnapshot() { return doccheck::GlobalsSnapshot(); }
    static std::vector<BYTE> ModelSnapshot(CKTV_Data& data) { return doccheck::ModelSnapshot(data); }

private:
    int m_synced = 0;
    int m_chinese = 0;
};
