#pragma once
// Ten outputs built as their route builds them, over the start-up image, with
// the link groups, the synchronised flag and the language put back after
// every test.

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_OutData.h"

class OutputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_synced = g_bLinkSynced.load();
        m_chinese = g_bChineseUI.load();
        Rebuild();
    }
    void TearDown() override
    {
        g_bLinkSynced = m_synced;
        g_bChineseUI = m_chinese;
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
    }

    // Start-up image, one group per output, unsynchronised English, and ten
    // fresh outputs loaded from the image.
    void Rebuild()
    {
        g_bLinkSynced = 0;
        g_bChineseUI = 0;
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        for (std::size_t n = 0; n < m_outputs.size(); ++n) {
            m_owned[n] = std::make_unique<CKTV_OutData>();
            m_outputs[n] = m_owned[n].get();
            CKTV_OutData& o = *m_owned[n];
            o.SetChannel(static_cast<BYTE>(n));
            o.InitEq(30, 32, 7, 20, 20000);
            o.SetOutputs(&m_outputs);
            o.LoadRecord(g_DeviceImage.Output(n));
        }
    }

    CKTV_OutData& Out(std::size_t n) { return *m_owned[n]; }

private:
    std::array<std::unique_ptr<CKTV_OutData>, image::kOutputCount> m_owned;
    OutputArray m_outputs {};
    int m_synced = 0;
    int m_chinese = 0;
};
