#pragma once
// The channel tests' start-up state (ChannelFixture) with no system request
// around every parameter-set and document test, so no test leaves global
// state behind.

#include <vector>

#include "model/KTV_Data.h"
#include "tests/model/ChannelFixture.h"
#include "tests/model/DocFileCheck.h"

class ModelFixture : public ChannelFixture
{
protected:
    void SetUp() override
    {
        ChannelFixture::SetUp();
        ClearSystemRequests();
    }
    void TearDown() override
    {
        ClearSystemRequests();
        ChannelFixture::TearDown();
    }
    static void Reset()
    {
        ChannelFixture::Reset();
        ClearSystemRequests();
    }

    static std::vector<BYTE> GlobalsSnapshot() { return doccheck::GlobalsSnapshot(); }
    static std::vector<BYTE> ModelSnapshot(CKTV_Data& data) { return doccheck::ModelSnapshot(data); }
};
