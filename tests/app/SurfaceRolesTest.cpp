// Speaker roles on the surface: which output a place's CH button finds, the
// role presets, the role menu and its commands, the curve overlay toggles
// and the hidden mix toggle grid.

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <map>

#include "SurfaceFixture.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "res/ResourceIds.h"

namespace
{

using Roles = std::array<BYTE, 10>;

class SurfaceRolesTest : public SurfaceFixture
{
protected:
    void SetUp() override
    {
        m_system = g_SystemBlock;
        m_curves = g_bShowOutputCurve;
        SurfaceFixture::SetUp();
        g_bLinkSynced = 1; // the setters stamp
    }
    void TearDown() override
    {
        SurfaceFixture::TearDown();
        g_SystemBlock = m_system;
        g_bShowOutputCurve = m_curves;
        g_bLinkSynced = 0;
    }
    static void SetRoles(const Roles& roles)
    {
        std::copy(roles.begin(), roles.end(), g_SystemBlock.begin() + image::sys::kRoles);
    }
    static int Role(int output) { return g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(output)]; }
    CKTV_OutData& Output(int n) { return *view->m_pData->GetOutput(n); }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }

private:
    std::array<BYTE, image::kSystemBlockSize> m_system {};
    std::array<int, image::kOutputCount> m_curves {};
};

TEST_F(SurfaceRolesTest, FamiliesTakeTheirFirstOutputPlainRolesTheirLastAndAPlaceNobodyPlaysIsDisabled)
{
    struct Row {
        const char* name;
        Roles roles;
        int role;
        int expected;
    };
    const Row rows[] = {
        { "family: the first output, by any of its roles", { 0, 4, 1, 0, 0, 0, 0, 0, 0, 0 }, 1, 1 },
        { "family of three", { 0, 0, 0, 6, 5, 3, 0, 0, 0, 0 }, 3, 3 },
        { "family of the rear right", { 0, 0, 0, 0, 0, 0, 0, 0, 18, 17 }, 17, 8 },
        { "plain role: the last output", { 2, 0, 2, 0, 0, 0, 2, 0, 0, 0 }, 2, 6 },
        { "plain role that a family holds", { 0, 0, 0, 0, 4, 0, 0, 0, 0, 4 }, 4, 9 },
        { "nobody plays it", { 1, 7, 2, 8, 3, 9, 15, 18, 21, 24 }, 13, CVelmarView::kNoOutput },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetRoles(row.roles);
        EXPECT_EQ(view->FindOutputForRole(row.role), row.expected);
    }

    // The CH buttons after a refresh: rear left high (13) and rear left low (14) nobody plays.
    SetRoles({ 2, 1, 4, 24, 0, 0, 14, 0, 0, 2 });
    view->UpdateAllControls();
    struct Press {
        UINT button;
        bool enabled;
        int selects;
    };
    const Press presses[] = {
        { 2700, true, 1 }, // CH1: roles 1 and 4, the first
        { 2702, true, 9 }, // CH2: role 2, the last
        { 2713, true, 3 }, // CH14: the subwoofer
        { 2708, true, 6 }, // CH9: roles 14 and 15
        { 2706, false, 6 }, // CH7: role 13, nobody: nothing selected
        { 2707, false, 5 }, // CH8: output 5 directly
        { 2710, false, 5 }, // CH11: no handler
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.button);
        EXPECT_EQ(view->m_btnPlace[press.button - 2700].IsWindowEnabled() != FALSE, press.enabled);
        Command(press.button);
        EXPECT_EQ(view->m_nCurOut, press.selects);
        EXPECT_EQ(g_nCurChannel, press.selects);
    }
}

// A place's delay edit shows on its dark field while a role uses the place;
// once none does, the edit goes and its field with it.
TEST_F(SurfaceRolesTest, ADelayEditsFieldComesAndGoesWithItsPlace)
{
    CNumEdit& rearLeftHigh = view->m_editDelay[6]; // 2586, role 13
    const auto ground = [&] {
        QCoreApplication::processEvents();
        view->UpdateWindow();
        CRect box;
        rearLeftHigh.GetWindowRect(&box);
        view->ScreenToClient(&box);
        const QImage shown = view->GetWidget()->grab().toImage();
        std::map<QRgb, int> count;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ++count[shown.pixel(x, y)];
        return qGray(std::ranges::max_element(count, {}, [](const auto& c) { return c.second; })->first);
    };
    for (const bool used : { true, false, true }) {
        SCOPED_TRACE(used);
        SetRoles(used ? Roles { 13, 2, 3, 0, 0, 0, 0, 0, 0, 0 } : Roles { 1, 2, 3, 0, 0, 0, 0, 0, 0, 0 });
        view->UpdateAllControls();
        EXPECT_EQ(rearLeftHigh.IsWindowVisible() != FALSE, used);
        if (used)
            EXPECT_LT(ground(), 80) << "the edit shows without its field";
        else
            EXPECT_GT(ground(), 150) << "the hidden edit left its field";
    }
}

TEST_F(SurfaceRolesTest, ARolePresetSetsTheCrossoverAndTheMixAndAnUnknownCodeOnlyZeroesTheMix)
{
    using Levels = CKTV_OutData::Levels;
    struct Row {
        int code;
        int lowPass, highPass;
        Levels levels;
    };
    const Row rows[] = {
        { 0, 20000, 20, { 25, 25, 25, 25 } },
        { 4, 20000, 600, { 100 } },
        { 10, 20000, 600, { 0, 50 } },
        { 6, 20000, 20, { 100 } },
        { 12, 20000, 20, { 0, 50 } },
        { 8, 1500, 500, { 0, 100 } },
        { 17, 500, 20, { 0, 0, 0, 100 } },
        { 19, 20000, 2200, { 50, 50 } },
        { 23, 150, 20, { 0, 50 } },
        { 25, 150, 20, {} }, // the filters of the row before stay
        { 255, 150, 20, {} },
    };
    CKTV_OutData& out = Output(4);
    Levels all {};
    all.fill(7);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        out.SetLevelsA(all);
        out.SetLevelsB(all);
        out.SetLevelsAStamp(0);
        out.SetLevelsBStamp(0);
        view->ApplySpeakerRolePreset(row.code, 4);
        EXPECT_EQ(out.GetLowPass()->GetFreq(), row.lowPass);
        EXPECT_EQ(out.GetHighPass()->GetFreq(), row.highPass);
        EXPECT_EQ(out.GetLevels(), row.levels);
        EXPECT_EQ(out.GetLevelsAStamp(), 1);
        EXPECT_EQ(out.GetLevelsBStamp(), 1);
    }
    // An output out of range changes nothing.
    const Levels before = Output(3).GetLevels();
    view->ApplySpeakerRolePreset(0, 10); // no such output
    view->ApplySpeakerRolePreset(0, -1);
    EXPECT_EQ(Output(3).GetLevels(), before);
}

// The flags of command `id` in a menu's entries, searched through its popups.
UINT FlagsOf(const std::vector<MenuItem>& items, UINT id)
{
    for (const MenuItem& item : items) {
        if (!item.popup.empty()) {
            if (const UINT flags = FlagsOf(item.popup, id); flags != 0xFFFFFFFF)
                return flags;
        } else if (item.id == id) {
            return item.flags;
        }
    }
    return 0xFFFFFFFF;
}

// Per role code 0..24: "C" checked, "G" greyed, "-" neither.
std::vector<std::string> Marks(const std::vector<MenuItem>& items)
{
    std::vector<std::string> marks;
    for (UINT code = 0; code <= 24; ++code) {
        const UINT flags = FlagsOf(items, ID_ROLE_NONE + code);
        std::string mark = (flags & MF_CHECKED) ? "C" : "";
        mark += (flags & MF_GRAYED) ? "G" : "";
        marks.push_back(flags == 0xFFFFFFFF ? "?" : mark.empty() ? "-" : mark);
    }
    return marks;
}

TEST_F(SurfaceRolesTest, TheRoleMenuChecksAndGreysTheRolesOfOutputsZeroToSevenAndTheirConflictsForTheOthers)
{
    // Outputs 0..7 play 15, 7, 22, 0, 0, 0, 0, 0; outputs 8 and 9 play 19 and 13, not looked at.
    SetRoles({ 15, 7, 22, 0, 0, 0, 0, 0, 19, 13 });
    struct Row {
        int button;
        std::vector<std::string> marks; // codes 0..24
    };
    const Row rows[] = {
        // Output 0: its own role 15 checked and greyed, its conflicts 13, 14, 16, 17 free;
        // 7 with 4, 6, 10, 12 and 22 with 24 ruled out by outputs 1 and 2.
        { 0,
            { "-", "-", "-", "-", "G", "-", "G", "CG", "-", "-", "G", "-", "G", "-", "-", "CG", "-", "-", "-", "-", "-",
                "-", "CG", "-", "G" } },
        // Output 1: now output 0's role rules out 13, 14, 16 and 17, and its own 7 leaves 4, 6, 10, 12 free.
        { 1,
            { "-", "-", "-", "-", "-", "-", "-", "CG", "-", "-", "-", "-", "-", "G", "G", "CG", "G", "G", "-", "-", "-",
                "-", "CG", "-", "G" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        const std::size_t popups = m_services.Popups().size();
        Command(3400 + static_cast<UINT>(row.button));
        ASSERT_EQ(m_services.Popups().size(), popups + 1);
        const ScriptedUiServices::Popup& popup = m_services.Popups().back();
        EXPECT_EQ(Marks(popup.items), row.marks);
        EXPECT_EQ(view->m_nCurOut, row.button);
        CRect rc;
        view->m_btnRole[row.button].GetWindowRect(&rc);
        EXPECT_EQ(popup.x, rc.left);
        EXPECT_EQ(popup.y, rc.bottom);
        EXPECT_EQ(popup.flags & TPM_RIGHTBUTTON, TPM_RIGHTBUTTON);
        EXPECT_EQ(popup.owner, view->GetSafeHwnd());
    }
    // The hidden eleventh and twelfth role buttons have no output.
    const std::size_t popups = m_services.Popups().size();
    Command(3410);
    Command(3411);
    EXPECT_EQ(m_services.Popups().size(), popups);
}

TEST_F(SurfaceRolesTest, ChoosingARoleStoresSendsAndLoadsItForTheSelectedOutputAndRefreshesThePlaces)
{
    const auto queued = [&] {
        std::lock_guard lock(g_csLink);
        return view->m_command.GetQueueSize();
    };
    view->m_bConnected = 1;
    const int before = queued();
    SetRoles({ 1, 7, 2, 8, 3, 9, 15, 18, 21, 24 });
    view->UpdateAllControls();
    ASSERT_TRUE(view->m_btnPlace[2716 - 2700].IsWindowEnabled()); // centre full range, output 8

    // A greyed entry (output 0's role) cannot be chosen: nothing happens.
    m_services.AnswerPopupMenu(ID_ROLE_NONE + 1);
    Command(3408);
    EXPECT_EQ(Role(8), 21);
    EXPECT_EQ(m_services.Mismatches(), 1);
    EXPECT_EQ(queued(), before);

    // "空" for output 8: its role cleared, 20 Hz to 20 kHz, 25 on the first four level bytes, its place dark.
    m_services.AnswerPopupMenu(ID_ROLE_NONE);
    Command(3408);
    ASSERT_TRUE(RunUntil([] { return Role(8) == 0; }));
    EXPECT_EQ(Output(8).GetLowPass()->GetFreq(), 20000);
    EXPECT_EQ(Output(8).GetHighPass()->GetFreq(), 20);
    EXPECT_EQ(Output(8).GetLevels(), (CKTV_OutData::Levels { 25, 25, 25, 25 }));
    EXPECT_FALSE(view->m_btnPlace[2716 - 2700].IsWindowEnabled());
    EXPECT_EQ(view->m_btnRole[8].GetWindowText(), g_strChannelTypes[0]);
    EXPECT_EQ(queued(), before + 1); // the role table

    // The subwoofer role by command for output 2.
    view->SelectOutput(2);
    Command(ID_ROLE_NONE + 24);
    EXPECT_EQ(Role(2), 24);
    EXPECT_EQ(Output(2).GetLowPass()->GetFreq(), 150);
    EXPECT_TRUE(view->m_btnPlace[2713 - 2700].IsWindowEnabled());
    EXPECT_EQ(view->m_nCurOut, 2);
    EXPECT_EQ(queued(), before + 2);
    view->m_bConnected = 0;
    std::lock_guard lock(g_csLink);
    view->m_command.ClearQueue();
}

// Whether anything is painted on the window's surface.
bool AnyPainted(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST_F(SurfaceRolesTest, ACurveToggleFlipsAnotherOutputsOverlayAndRedrawsTheSelectedOutputsDoesNothing)
{
    view->SelectOutput(3);
    g_bShowOutputCurve.fill(0);
    QImage& surface = view->m_graph.Surface();
    struct Row {
        UINT button;
        int overlay; // of output button - 2103 afterwards; -1: none
        bool redrawn;
    };
    const Row rows[] = {
        { 2106, 0, false }, // the selected output's
        { 2105, 1, true }, { 2105, 0, true }, { 2112, 1, true }, { 2113, -1, false }, // no output
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        surface.fill(Qt::transparent);
        const bool checkedBefore = view->m_btnCurve[row.button - 2103].GetCheck() != FALSE;
        Command(row.button);
        EXPECT_EQ(AnyPainted(surface), row.redrawn);
        if (row.overlay < 0)
            continue;
        const int n = static_cast<int>(row.button - 2103);
        if (n == view->m_nCurOut) {
            EXPECT_EQ(g_bShowOutputCurve[static_cast<std::size_t>(n)], 0);
            EXPECT_EQ(view->m_btnCurve[n].GetCheck() != FALSE, checkedBefore);
        } else {
            EXPECT_EQ(g_bShowOutputCurve[static_cast<std::size_t>(n)], row.overlay);
            EXPECT_EQ(view->m_btnCurve[n].GetCheck() != FALSE, row.overlay != 0);
        }
    }
    EXPECT_EQ(std::count(g_bShowOutputCurve.begin(), g_bShowOutputCurve.end(), 1), 1);
}

TEST_F(SurfaceRolesTest, AMixToggleFlipsItsOneLevelByteAndStampsTheLevelGroupOfItsColumn)
{
    using Levels = CKTV_OutData::Levels;
    CKTV_OutData& out = Output(3);
    const Levels start { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 };
    out.SetLevelsA(start);
    out.SetLevelsB(start);
    struct Row {
        int column;
        BYTE value;
        bool stampsA, stampsB;
    };
    const Row rows[] = {
        { 9, 100, false, true },
        { 9, 0, false, true },
        { 2, 100, true, false },
        { 11, 100, false, true },
        { 7, 100, true, false },
    };
    Levels expected = start;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        out.SetLevelsAStamp(0);
        out.SetLevelsBStamp(0);
        CXPButton& button = view->m_btnMix[12 * 3 + row.column];
        if (row.value != 0)
            button.SetCheck(FALSE);
        Command(7001 + 12 * 3 + static_cast<UINT>(row.column));
        expected[static_cast<std::size_t>(row.column)] = row.value;
        EXPECT_EQ(out.GetLevels(), expected);
        EXPECT_EQ(button.GetCheck() != FALSE, row.value != 0);
        EXPECT_EQ(out.GetLevelsAStamp(), row.stampsA ? 1 : 0);
        EXPECT_EQ(out.GetLevelsBStamp(), row.stampsB ? 1 : 0);
    }
    // Rows 10 and 11 have no output.
    const Levels last = Output(9).GetLevels();
    Command(7001 + 12 * 10 + 2);
    Command(7144);
    EXPECT_EQ(Output(9).GetLevels(), last);
    EXPECT_FALSE(view->m_btnMix[12 * 10 + 2].GetCheck());
}

} // namespace
