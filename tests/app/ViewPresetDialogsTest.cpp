// The preset menu's windows run by the view against the in-process
// emulator: recall from a slot while synchronised, the menu's recall queued
// behind a running one, the preset-name notice relabelling the open window,
// and the dialog mode.

#include <QTimer>
#include <cstring>
#include <stdexcept>

#include "ViewLinkFixture.h"
#include "controls/BitButton.h"
#include "controls/PresetDialogs.h"
#include "dialogs/MainViewForDialogs.h"
#include "dialogs/SourceLoadDlg.h"
#include "dialogs/SourceSaveDlg.h"
#include "platform/core/ByteOrder.h"
#include "res/MessageIds.h"
#include "res/PresetRecallTemplate.h"
#include "res/PresetStoreTemplates.h"
#include "res/ResourceIds.h"

namespace
{

// Fixture that opens the view's preset windows and drives them from inside their modal loop.
class ViewPresetDialogs : public ViewLinkFixture
{
protected:
    void SetUp() override { ViewLinkFixture::SetUp(); }
    // Runs the view's command; script runs once the window it opens is up.
    static void RunCommand(CVelmarView& view, UINT command, const std::function<void(CDialog&)>& script)
    {
        bool ran = false;
        // The zero-delay timer fires once the command's window runs its loop, so the script runs
        // while SendMessage below is still blocked; recall and open are found through
        // g_pSourceLoadWnd, the other commands through g_pSourceSaveWnd.
        QTimer::singleShot(0, [&] {
            CWnd* open = command == ID_PRESET_RECALL || command == ID_PRESET_OPEN ? g_pSourceLoadWnd : g_pSourceSaveWnd;
            auto* dialog = dynamic_cast<CDialog*>(open);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            script(*dialog);
            // If the script left the window open without a result, it is cancelled so that
            // SendMessage can return; if no window was found, ASSERT_NE leaves only the lambda,
            // ran stays false and the EXPECT below fails.
            if (dialog->GetSafeHwnd() != nullptr && dialog->GetResult() == 0)
                dialog->EndDialog(IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        EXPECT_TRUE(ran);
    }
    static void Click(CWnd& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The slot's menu and its command, as a right click gives them.
    void ChooseFromMenu(CWnd& dialog, int slot, UINT command)
    {
        // The popup menu's answer is set before the right-click notice, so the menu returns the
        // command at once; the 20 ms run lets whatever that command queues get started.
        m_services.AnswerPopupMenu(command);
        dialog.SendMessage(WM_PRESET_SLOT_RCLICK, static_cast<WPARAM>(slot), 0);
        ::RunUntil([] { return false; }, 20);
    }
    std::vector<ParsedFrame> Reads() const
    {
        // Keeps the read frames outside the system block, which are the frames a preset recall
        // sends.
        std::vector<ParsedFrame> reads;
        for (const ParsedFrame& f : Received())
            if (f.Class() == CMD_READ && f.header.block != BLOCK_SYSTEM)
                reads.push_back(f);
        return reads;
    }
    // Preset n of the emulator with output 3 at gain g.
    void SetPresetGain(int n, int gain)
    {
        // Copies the emulator's preset n, writes the gain into output 3's gain field and stores
        // the copy back, so a recall of n shows up as that gain.
        PresetImage preset = emulator.Preset(n);
        bytes::PutU16(&preset.Output(3)[image::out::kGain], static_cast<std::uint16_t>(gain));
        emulator.SetPreset(n, preset);
    }
};

// The slot at kFirstSlot + 2 recalls preset 3, a click on the next slot during that read-back is
// ignored, and preset 4 chosen from the menu is queued behind it, so there are two read-backs of
// 11 reads each.
TEST_F(ViewPresetDialogs, ASlotRecallsOnlyWhileSynchronisedAndTheMenuQueuesASecond)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    SetPresetGain(3, 23);
    SetPresetGain(4, 24);
    emulator.ClearReceived();
    RunCommand(view, ID_PRESET_RECALL, [&](CDialog& dialog) {
        EXPECT_EQ(view.m_nPresetDlgMode, 1);
        // The click starts the recall at once: before Click returns, the link has left the synced
        // state and the batch is busy.
        Click(dialog, res::recall::kFirstSlot + 2);
        EXPECT_EQ(g_bLinkSynced.load(), 0);
        EXPECT_EQ(g_bBatchBusy.load(), 1) << "the progress window shows";
        Click(dialog, res::recall::kFirstSlot + 3); // during the read-back: nothing
        ChooseFromMenu(dialog, 4, res::preset::kMenuLoad);
        ASSERT_TRUE(Run([&] { return Reads().size() == 22 && g_bLinkSynced.load() && !g_bBatchBusy.load(); }));
        ::RunUntil([] { return false; }, 200); // the second read-back's notices
    });
    const auto reads = Reads();
    ASSERT_EQ(reads.size(), 22u);
    // Each read-back is one read of the music block followed by ten of the output block, all with
    // item 0; k 0 to 10 have preset 3 as source and k 11 to 21 have preset 4.
    for (std::size_t k = 0; k < reads.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(reads[k].header.source, k < 11 ? 3 : 4);
        EXPECT_EQ(reads[k].header.block, k % 11 == 0 ? BLOCK_MUSIC : BLOCK_OUTPUT);
        EXPECT_EQ(reads[k].header.item, 0) << "recalled into the live settings";
    }
    // Preset 4 was read last, so output 3 holds 24 from SetPresetGain(4, 24), not 23.
    EXPECT_EQ(view.m_pData->GetOutput(3)->GetDeviceGain(), 24) << "the model is the emulator's preset 4";
    EXPECT_EQ(view.m_spinLevel[3].GetPos(), 24) << "and the surface shows it";
    EXPECT_EQ(view.m_nPresetDlgMode, 1) << "Cancel leaves the mode";

    // Not synchronised: a slot does nothing at all.
    emulator.ClearReceived();
    // With g_bLinkSynced cleared by hand, a slot click must start no batch, send no reads and show
    // no message.
    g_bLinkSynced = 0;
    RunCommand(view, ID_PRESET_OPEN, [&](CDialog& dialog) {
        Click(dialog, res::recall::kFirstSlot);
        EXPECT_EQ(g_bBatchBusy.load(), 0);
        EXPECT_EQ(g_bLinkSynced.load(), 0);
        // Ending with IDOK, unlike the cancel in the first window, puts m_nPresetDlgMode back to
        // 0.
        dialog.EndDialog(IDOK);
    });
    EXPECT_TRUE(Reads().empty());
    EXPECT_EQ(view.m_nPresetDlgMode, 0) << "IDOK ends the mode";
    EXPECT_TRUE(shown.empty());
}

// The recall window (mode 1) and the store window (mode 2) run in turn; while each is open, a
// posted name notice must relabel its second slot, and a notice handled under the other mode must
// not.
TEST_F(ViewPresetDialogs, ThePresetNameNoticeRelabelsOnlyTheRunningWindow)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    // A slot's name is the first 16 bytes of its header, cleared and then filled with the text;
    // slot numbers start at 1, so slot 2 is g_PresetImages[1].
    auto name = [](int slot, const char* text) {
        auto header = g_PresetImages[static_cast<std::size_t>(slot - 1)].Header();
        std::fill_n(header.begin(), 16, BYTE { 0 });
        std::copy_n(text, std::strlen(text), header.begin());
    };
    const struct {
        UINT command;
        UINT firstSlot;
        int mode;
    } rows[] = {
        { ID_PRESET_RECALL, res::recall::kFirstSlot, 1 },
        { ID_PRESET_STORE, res::preset::kFirstStoreSlot, 2 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        name(2, "Before");
        RunCommand(view, row.command, [&](CDialog& dialog) {
            EXPECT_EQ(view.m_nPresetDlgMode, row.mode);
            // In both windows the second slot's button is firstSlot + 1.
            auto* slot = dynamic_cast<CBitButton*>(dialog.GetDlgItem(static_cast<int>(row.firstSlot + 1)));
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->GetWindowText(), "Before");
            name(2, "After");
            // The notice is posted rather than sent, so the relabel waits for the loop; the run
            // below allows it up to 1000 ms.
            view.PostLinkMessage(WM_LINK_NAME_READ, 0, 0);
            ::RunUntil([&] { return slot->GetWindowText() == "After"; }, 1000);
            EXPECT_EQ(slot->GetWindowText(), "After");
            // A stale mode relabels nothing.
            name(2, "Stale");
            // 3 - mode swaps 1 and 2, so the view takes the other window to be open, and a direct
            // OnPresetNameRead must leave "After" in place.
            view.m_nPresetDlgMode = 3 - row.mode;
            view.OnPresetNameRead(0, 0);
            EXPECT_EQ(slot->GetWindowText(), "After");
        });
    }
    // Both window pointers are null once the windows close, so the final OnPresetNameRead has no
    // window to relabel and must simply return.
    EXPECT_EQ(g_pSourceLoadWnd, nullptr);
    EXPECT_EQ(g_pSourceSaveWnd, nullptr);
    view.OnPresetNameRead(0, 0); // no window: nothing
}

// The master level is committed while the recall of preset 3 is still reading; exactly one
// general-system write carrying 41 must follow, and it must come after that read-back's last
// output read.
TEST_F(ViewPresetDialogs, AMasterLevelEditedWhileARecallReadsGoesOutOnceAfterTheReadBack)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    constexpr int kLevel = 41;
    // The stored level must differ from 41, or a write carrying 41 would prove nothing.
    ASSERT_NE(bytes::GetU16(&g_SystemBlock[image::sys::kMasterLevel]), kLevel);
    emulator.ClearReceived();
    driver.Stop(); // the clock stands until the edit is made
    RunCommand(view, ID_PRESET_RECALL, [&](CDialog& dialog) {
        Click(dialog, res::recall::kFirstSlot + 2);
        dialog.EndDialog(IDOK);
    });
    ASSERT_EQ(g_bLinkSynced.load(), 0);
    ASSERT_EQ(g_bBatchBusy.load(), 1) << "the recall reads";
    view.m_spinMaster.SetPos(kLevel);
    view.SendMessage(WM_COMMAND, 2225); // the master edit's commit
    // Returns the positions in Received() of the writes to the system block's general channel, so
    // their order can be compared with the reads.
    const auto generalWrites = [&] {
        std::vector<std::size_t> at;
        const auto frames = Received();
        for (std::size_t k = 0; k < frames.size(); ++k)
            if (frames[k].Class() == CMD_WRITE && frames[k].header.block == BLOCK_SYSTEM
                && frames[k].header.channel == SYS_GENERAL)
                at.push_back(k);
        return at;
    };
    ASSERT_TRUE(Run([] { return g_bLinkSynced.load() != 0 && g_bBatchBusy.load() == 0; }));
    // One more second after the sync gives a second general write time to arrive if one were
    // queued; exactly one is expected.
    ASSERT_TRUE(RunFor(1000));
    const auto frames = Received();
    const auto writes = generalWrites();
    ASSERT_EQ(writes.size(), 1u);
    const ParsedFrame& write = frames[writes[0]];
    EXPECT_EQ(bytes::GetU16(&write.payload[image::sys::kMasterLevel]), kLevel);
    // lastRead ends as the index of the last output-block read; 11 reads, all from preset 3, show
    // that only the one recall ran.
    std::size_t lastRead = 0;
    for (std::size_t k = 0; k < frames.size(); ++k)
        if (frames[k].Class() == CMD_READ && frames[k].header.block == BLOCK_OUTPUT)
            lastRead = k;
    ASSERT_EQ(Reads().size(), 11u);
    EXPECT_EQ(frames[lastRead].header.source, 3);
    EXPECT_GT(writes[0], lastRead) << "after the read-back";
}

} // namespace
