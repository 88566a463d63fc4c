#pragma once
// The protocol's start-up state, and no progress or status window attached.

#include "link/LinkOwner.h"
#include "tests/protocol/ProtocolFixture.h"

class LinkFixture : public ProtocolFixture
{
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

    static void Restore()
    {
        ProtocolFixture::Restore();
        g_pProgressBar.store(nullptr);
        g_pUpgradeProgress.store(nullptr);
        g_pUpgradeStatus.store(nullptr);
    }
};
