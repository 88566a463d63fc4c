// The surface's All ByPass button through the output equaliser panel against
// the in-process emulator: the frames of the link group's bracketed resends.

#include <algorithm>

#include "ViewLinkFixture.h"

namespace
{

struct Sent {
    int block;
    int channel;
    int item; // the parameter item (gain group 31) or -1 for a whole block
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "block " << s.block << " channel " << s.channel << " item " << s.item;
}

class ViewPanelLinkTest : public ViewLinkFixture
{
protected:
    std::vector<Sent> Writes() const
    {
        std::vector<Sent> sent;
        for (const ParsedFrame& f : Received())
            if (f.Class() == CMD_WRITE)
                sent.push_back({ f.header.block, f.header.channel,
                    f.payload.size() == image::kOutputRecordSize ? -1 : f.header.item });
        return sent;
    }
};

constexpr int kGainItem = 31;

TEST_F(ViewPanelLinkTest, AllByPassQueuesTheGroupSilencedResentAndRestoredInOrder)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    g_nLinkGroup[6] = g_nLinkGroup[1];
    view.SelectOutput(1);
    view.m_pData->GetOutput(1)->GetEqBand(2)->SetGainIndex(240);
    view.OutputPanel().UpdateFromModel();
    // The band's own change goes out first (the worker sends the stamped item).
    ASSERT_TRUE(Run([&] {
        const auto writes = Writes();
        return QueueSize() == 0 && std::find(writes.begin(), writes.end(), Sent { BLOCK_OUTPUT, 1, 2 }) != writes.end();
    }));
    emulator.ClearReceived();

    view.SendMessage(WM_COMMAND, MAKEWPARAM(2388, BN_CLICKED), 0);
    EXPECT_TRUE(dynamic_cast<CBitButton*>(view.GetDlgItem(2388))->GetCheck());
    const std::vector<Sent> expected = {
        { BLOCK_OUTPUT, 1, kGainItem }, { BLOCK_OUTPUT, 6, kGainItem }, // the group off
        { BLOCK_OUTPUT, 1, kGainItem }, { BLOCK_OUTPUT, 1, -1 }, { BLOCK_OUTPUT, 1, kGainItem }, // output 1
        { BLOCK_OUTPUT, 6, kGainItem }, { BLOCK_OUTPUT, 6, -1 }, { BLOCK_OUTPUT, 6, kGainItem }, // output 6
        { BLOCK_OUTPUT, 1, kGainItem }, { BLOCK_OUTPUT, 6, kGainItem }, // the group back
    };
    ASSERT_TRUE(Run([&] { return Writes().size() >= expected.size(); }));
    EXPECT_EQ(Writes(), expected);
    EXPECT_TRUE(view.m_pData->GetOutput(6)->GetEqBand(2)->IsForcedOff());
    g_nLinkGroup[6] = 6;
}

} // namespace
