#pragma once
// Start-up state of the image and the link globals for every protocol test, and
// the same state again afterwards, so no test leaves global state behind.

#include <gtest/gtest.h>

#include <numeric>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "protocol/LinkGlobals.h"

class ProtocolFixture : public ::testing::Test
{
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

    static void Restore()
    {
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        g_nDeviceId = 1;
        g_nLinkType = LINK_USB;
        g_abOutReport.fill(0);
        g_abInReport.fill(0);
        g_bHidOpen = 0;
        g_bFirmwareOutdated = 0;
        g_bUpgradeDone = 0;
        g_bMainFirmwareLoaded = 0;
        g_pSerialRecord = nullptr;
        g_bChineseUI = 0;
        ClearLinkFlags();
    }
};
