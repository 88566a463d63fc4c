// The crossover modes against the in-process emulator: each mode's role
// table, the one role-table frame it sends, the role presets it loads and
// the refresh of the surface's places.

#include "ViewLinkFixture.h"
#include "model/Filter.h"

namespace
{

using ViewRolesTest = ViewLinkFixture;
using RoleBytes = std::array<BYTE, 12>;

RoleBytes RoleTable()
{
    RoleBytes roles {};
    std::copy_n(g_SystemBlock.begin() + image::sys::kRoles, roles.size(), roles.begin());
    return roles;
}

bool IsRoleWrite(const ParsedFrame& f)
{
    return f.Class() == CMD_WRITE && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_OUTPUT_ROLES;
}

TEST_F(ViewRolesTest, EachCrossoverModeSetsItsRoleTableSendsItOnceLoadsTheRolesPresetsAndRefreshesThePlaces)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    struct Row {
        int mode;
        RoleBytes roles;
        // Output 6's crossover and first level bytes afterwards.
        int lowPass, highPass;
        std::array<BYTE, 4> levels;
    };
    const Row rows[] = {
        { 0, { 6, 12, 15, 18, 21, 24, 0, 0, 0, 0, 0, 0 }, 20000, 20, { 25, 25, 25, 25 } },
        { 1, { 1, 7, 2, 8, 3, 9, 15, 18, 0, 0, 0, 0 }, 20000, 20, { 0, 0, 100, 0 } },
        { 2, { 1, 7, 5, 11, 13, 16, 14, 17, 0, 0, 0, 0 }, 500, 20, { 0, 0, 100, 0 } },
        { 3, { 1, 7, 5, 11, 15, 18, 22, 23, 0, 0, 0, 0 }, 150, 20, { 50, 0, 0, 0 } },
        { 4, { 1, 7, 5, 11, 15, 18, 21, 24, 0, 0, 0, 0 }, 20000, 20, { 50, 50, 0, 0 } },
        { 5, { 6, 12, 15, 18, 19, 20, 22, 23, 0, 0, 0, 0 }, 150, 20, { 50, 0, 0, 0 } },
        { 6, { 6, 12, 15, 18, 21, 22, 23, 0, 0, 0, 0, 0 }, 150, 20, { 0, 50, 0, 0 } },
        // Another mode keeps the table and still sends it and loads the presets again.
        { 7, { 6, 12, 15, 18, 21, 22, 23, 0, 0, 0, 0, 0 }, 150, 20, { 0, 50, 0, 0 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        CKTV_OutData& out = *view.m_pData->GetOutput(6);
        out.GetLowPass()->SetFreq(1000, FALSE);
        out.SetLevelsA({});
        emulator.ClearReceived();

        view.ApplyCrossoverMode(row.mode);

        EXPECT_EQ(RoleTable(), row.roles);
        EXPECT_EQ(out.GetLowPass()->GetFreq(), row.lowPass);
        EXPECT_EQ(out.GetHighPass()->GetFreq(), row.highPass);
        const CKTV_OutData::Levels levels = out.GetLevels();
        EXPECT_TRUE(std::equal(row.levels.begin(), row.levels.end(), levels.begin()));
        // The places follow the new table: a place is usable exactly when one of outputs 0..9 plays it.
        for (int button = 2700; button <= 2717; ++button) {
            bool used = false;
            for (int i = 0; i < 10; ++i)
                used = used || CVelmarView::RoleToChButton(row.roles[static_cast<std::size_t>(i)]) == button;
            EXPECT_EQ(view.m_btnPlace[button - 2700].IsWindowEnabled() != FALSE, used) << button;
        }
        EXPECT_EQ(view.m_btnRole[6].GetWindowText(), g_strChannelTypes[row.roles[6]]);

        const auto roleWrites = [&] {
            std::vector<ParsedFrame> writes;
            for (const ParsedFrame& f : Received())
                if (IsRoleWrite(f))
                    writes.push_back(f);
            return writes;
        };
        // A second frame would also show in the next row, which starts with the received frames cleared.
        ASSERT_TRUE(Run([&] { return !roleWrites().empty(); }));
        const std::vector<ParsedFrame> writes = roleWrites();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].payload, std::vector<BYTE>(row.roles.begin(), row.roles.end()));
    }
}

} // namespace
