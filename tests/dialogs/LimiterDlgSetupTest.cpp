// The level grid's hidden setup controls: bytes 0..2 of the setup item,
// shown when the window opens and sent through the view when they change.

#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/DeviceFrame.h"
#include "tests/dialogs/LevelGridFixture.h"

namespace gridtest
{
namespace
{

// Fixture that drives the hidden setup controls directly: the attack list through its selection
// message, each spin through a command carrying its id.
class LevelGridSetup : public LevelGridFixture
{
protected:
    CComBoxBtn& Attack() { return Control<CComBoxBtn>(grid::kAttackList); }
    void ChooseAttack(int index)
    {
        Attack().SetCurSel(index);
        dlg->SendMessage(WM_COMBOBTN_SELCHANGE, grid::kAttackListId, index);
    }
    void StepSpin(int b, int value)
    {
        // Byte b's spin has id kFirstSetupSpin + b.
        const UINT spin = grid::kFirstSetupSpin + static_cast<UINT>(b);
        Control<CNumSpin>(spin).SetPos(value);
        dlg->SendMessage(WM_COMMAND, spin);
    }
    // The payload of a sent setup frame.
    static std::vector<BYTE> Payload(const std::vector<BYTE>& frame)
    {
        // Keeps the bytes from kPayload up to, but not including, the frame's last two.
        return { frame.begin() + frame::kPayload, frame.end() - 2 };
    }
    static std::vector<BYTE> SetupBytes() { return { g_LimiterSystem.begin(), g_LimiterSystem.end() }; }
};

TEST_F(LevelGridSetup, OpensShowingTheStoredBytes)
{
    g_LimiterSystem[0] = 12;
    g_LimiterSystem[1] = 3;
    g_LimiterSystem[2] = 4;
    Open();
    EXPECT_EQ(Control<CNumEdit>(2390).GetWindowText(), "12");
    EXPECT_EQ(Control<CNumEdit>(2391).GetWindowText(), "8"); // shown as value + 5
    EXPECT_EQ(Control<CNumSpin>(2395).GetPos(), 4);
    // Byte 2 is the list's index: 4 selects "ATK*32", and 3 selects "ATK*16".
    EXPECT_EQ(Attack().GetWindowText(), "ATK*32");
    EXPECT_TRUE(view.sent.empty());

    dlg.reset();
    g_LimiterSystem[2] = 5; // no entry of the list
    Open();
    // The spin still shows 5 while the list shows no text.
    EXPECT_EQ(Control<CNumSpin>(2395).GetPos(), 5);
    EXPECT_EQ(Attack().GetWindowText(), "");
}

TEST_F(LevelGridSetup, AttackChoiceStoresByte2AndSendsTheItemOnce)
{
    g_LimiterSystem[5] = 0x5A; // a byte the grid never writes, sent along
    Open();
    ChooseAttack(3); // "ATK*16"
    EXPECT_EQ(g_LimiterSystem[2], 3);
    ASSERT_EQ(view.sent.size(), 1u);
    EXPECT_EQ(view.sent[0].item, SYS_SETUP);
    EXPECT_EQ(view.sent[0].source, 0);
    // The payload equals all of g_LimiterSystem, so the whole setup item goes out, not only the
    // byte that changed.
    EXPECT_EQ(Payload(view.sent[0].frame), SetupBytes());
    ChooseAttack(3);
    EXPECT_EQ(view.sent.size(), 1u) << "the same choice again sends nothing";
}

TEST_F(LevelGridSetup, SpinStepsStoreTheirByteAndSendOnlyChanges)
{
    Open();
    StepSpin(0, 20);
    StepSpin(1, 18);
    // Repeating 18 changes nothing and sends nothing, which leaves two sends.
    StepSpin(1, 18);
    EXPECT_EQ(g_LimiterSystem[0], 20);
    EXPECT_EQ(g_LimiterSystem[1], 18);
    // Byte 1 is shown plus 5: 18 + 5 = 23.
    EXPECT_EQ(Control<CNumEdit>(2391).GetWindowText(), "23");
    ASSERT_EQ(view.sent.size(), 2u);
    EXPECT_EQ(Payload(view.sent[1].frame), SetupBytes());
}

TEST_F(LevelGridSetup, WithoutAConnectionTheByteIsStoredAndNothingSent)
{
    // Without a connection the byte is still stored; the stored value then counts as current, so
    // the same choice made later sends nothing either.
    view.connected = false;
    Open();
    ChooseAttack(3);
    EXPECT_EQ(g_LimiterSystem[2], 3);
    view.connected = true;
    ChooseAttack(3);
    EXPECT_TRUE(view.sent.empty()) << "a later choice of the same value sends nothing";
}

} // namespace
} // namespace gridtest
