#pragma once
// Start-up image, unsynchronised link and English texts for every channel test,
// and the same state again afterwards, so no test leaves global state behind.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <vector>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "protocol/DeviceFrame.h"
#include "protocol/SendData.h"

class ChannelFixture : public ::testing::Test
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
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
    }

    // The frame bytes of a record; empty for null.
    static std::vector<BYTE> FrameBytes(const std::unique_ptr<CSendData>& r)
    {
        if (!r)
            return {};
        const auto b = r->GetBuffer();
        return { b.begin(), b.end() };
    }

    // Payload of a frame (between the length field and the checksum).
    static std::vector<BYTE> Payload(const std::vector<BYTE>& f)
    {
        if (f.size() < frame::kOverhead)
            return {};
        return { f.begin() + frame::kPayload, f.end() - 2 };
    }

private:
    int m_synced = 0;
    int m_chinese = 0;
};
