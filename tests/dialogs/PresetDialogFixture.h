#pragma once
// The preset dialogs over a recording view or over a view whose link is a
// command engine talking to the in-process processor emulator, pumped on the
// user-interface thread; start-up globals before and after every test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "controls/PresetDialogs.h"
#include "controls/SharedDrawing.h"
#include "dialogs/DisplayDlg.h"
#include "dialogs/InputSourceNameDlg.h"
#include "dialogs/SourceSaveDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/LinkOwner.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"
#include "res/UiResources.h"
#include "tests/dialogs/RecordingMainView.h"
#include "tests/support/EmulatorHidDevice.h"
#include "tests/support/ProcessorEmulator.h"
#include "tests/support/WindowHarness.h"

namespace presettest
{
namespace preset = res::preset;

// A view whose link is a command engine over the emulator. Frames queue on
// the engine; Pump sends them head first on this thread, as the link worker
// does, and the engine posts its messages to this window. The view's
// handlers: batch end hides the progress window, all presets read writes the
// bank file to g_strPresetFilePath, a preset name read relabels the open
// store window, a link failure empties the queue.
class EmulatedLinkView : public RecordingMainView, public ILinkOwner
{
public:
    ProcessorEmulator emulator;
    EmulatorHidDevice device { emulator };
    CKTVCommand engine;
    int bankWrites = 0;
    int failures = 0;

    EmulatedLinkView() { engine.SetOwner(this); }
    ~EmulatedLinkView() override { engine.ClearQueue(); }

    void PostLinkMessage(UINT message, WPARAM wParam, LPARAM lParam) override { PostMessage(message, wParam, lParam); }
    void QueuePacket(std::unique_ptr<CSendData> frame) override { engine.QueuePacket(std::move(frame)); }
    // The store's batch as the view queues it: the model into the live image,
    // the name of store `source`, the music input and the ten outputs.
    void DownloadPreset(int source, int fromStore) override
    {
        RecordingMainView::DownloadPreset(source, fromStore);
        if (!connected)
            return;
        std::lock_guard lock(g_csLink);
        doc.GetData().StoreToImage();
        std::vector<std::unique_ptr<CSendData>> batch;
        batch.push_back(BuildSystemFrame(SYS_PRESET_NAME, source));
        batch.push_back(BuildBlockFrame(source, BLOCK_MUSIC, 2, 1, 0));
        for (int c = 0; c < 10; ++c)
            batch.push_back(BuildBlockFrame(source, BLOCK_OUTPUT, c, 1, 0));
        int sequence = 0;
        for (auto& frame : batch) {
            frame->SetSequence(sequence++);
            frame->SetCountsProgress(1);
        }
        batch.back()->SetLastOfWriteBatch(1);
        for (auto& frame : batch)
            engine.QueuePacket(std::move(frame));
        ShowBatchProgress(sequence);
    }
    void ShowBatchProgress(int count) override
    {
        RecordingMainView::ShowBatchProgress(count);
        g_bBatchBusy = 1;
        if (g_pProgressDlg != nullptr) {
            g_pProgressDlg->Bar().SetRange(0, count);
            g_pProgressDlg->ShowBusy(1);
        }
    }
    // Sends the queue to the emulator until it is empty (or maxFrames have
    // been answered); a frame that gets no complete reply within a few reads
    // fails the link (WM_LINK_FAILED posted, the queue emptied). False on a
    // failure.
    bool Pump(int maxFrames = 1000)
    {
        g_bHidOpen = 1;
        for (CSendData* head = engine.GetHead(); head != nullptr && maxFrames-- > 0; head = engine.GetHead()) {
            HidReport out;
            while (head->NextUsbChunk(out))
                device.SetOutputReport(out);
            bool complete = false;
            for (int read = 0; read < 4 && !complete; ++read) {
                HidReport in {};
                if (!device.GetInputReport(in))
                    break;
                g_abInReport = in;
                complete = engine.RxFromHid(static_cast<int>(HID_REPORT_SIZE)) != 0;
            }
            if (!complete) {
                PostLinkMessage(WM_LINK_FAILED, 0, 0);
                engine.ClearQueue();
                return false;
            }
        }
        return true;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_LINK_BATCH_DONE:
            g_bBatchBusy = 0;
            if (g_pProgressDlg != nullptr)
                g_pProgressDlg->HideBusy();
            break;
        case WM_LINK_ALL_PRESETS_READ:
            ++bankWrites;
            doc.SaveFile(DocFileKind::Bank, g_strPresetFilePath);
            g_bBatchBusy = 0;
            break;
        case WM_LINK_NAME_READ:
            if (auto* dlg = dynamic_cast<CSourceSaveDlg*>(g_pSourceSaveWnd))
                dlg->CallUpdateSlotNames();
            break;
        case WM_LINK_FAILED:
            ++failures;
            engine.ClearQueue();
            break;
        default:
            break;
        }
        return RecordingMainView::WindowProc(message, wParam, lParam);
    }
};

class PresetDialogFixture : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        res::RegisterUiResources();
        CreateSharedDrawingObjects();
        ResetGlobals();
    }
    void TearDown() override
    {
        EXPECT_EQ(g_pSourceSaveWnd, nullptr);
        ResetGlobals();
    }
    static void ResetGlobals()
    {
        InitDefaultData();
        g_bLinkSynced = 0;
        g_bBatchBusy = 0;
        g_bHidOpen = 0;
        g_bChineseUI = 0;
        g_bChineseMsg = 0;
        g_strPresetFilePath.clear();
        g_strPresetFileTitle.clear();
    }

    // The name field of store n.
    static std::vector<BYTE> StoreName(int slot)
    {
        const auto header = g_PresetImages[static_cast<std::size_t>(slot - 1)].Header();
        return { header.begin(), header.begin() + static_cast<std::ptrdiff_t>(image::kPresetNameSize) };
    }
    static void SetStoreName(int slot, const std::vector<BYTE>& bytes)
    {
        auto header = g_PresetImages[static_cast<std::size_t>(slot - 1)].Header();
        std::fill_n(header.begin(), image::kPresetNameSize, BYTE { 0 });
        std::copy(bytes.begin(), bytes.end(), header.begin());
    }
    // 16 bytes: the text's bytes, then zeros.
    static std::vector<BYTE> Field(const std::string& bytes)
    {
        std::vector<BYTE> field(image::kPresetNameSize, 0);
        std::copy(bytes.begin(), bytes.end(), field.begin());
        return field;
    }

    // Runs the store window for view with script inside its modal loop, then
    // closes it if the script left it open; the run's result.
    int RunStore(RecordingMainView& view, const std::function<void(CSourceSaveDlg&)>& script)
    {
        CSourceSaveDlg dlg(&view);
        dlg.SetView(&view);
        return harness::RunModal(dlg, [&] {
            script(dlg);
            if (dlg.GetSafeHwnd() != nullptr && dlg.GetResult() == 0)
                dlg.EndDialog(IDCANCEL);
        });
    }

    template <class T> static T& Item(CWnd& dlg, UINT id)
    {
        T* item = dynamic_cast<T*>(dlg.GetDlgItem(static_cast<int>(id)));
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
    static CBitButton& Slot(CWnd& dlg, int slot)
    {
        return Item<CBitButton>(dlg, preset::kFirstStoreSlot + static_cast<UINT>(slot - 1));
    }
    static std::string SlotText(CWnd& dlg, int slot) { return Slot(dlg, slot).GetWindowText(); }
    static void ClickSlot(CWnd& dlg, int slot) { harness::Click(Slot(dlg, slot), QPoint(4, 4)); }
    // A right click on the slot and its menu's command.
    void ChooseFromSlotMenu(CWnd& dlg, int slot, UINT command)
    {
        Services().AnswerPopupMenu(command);
        harness::Click(Slot(dlg, slot), QPoint(4, 4), Qt::RightButton);
        harness::DeliverPosted();
    }

    // The name entry, when it opens, has its edit emptied (clear) and text
    // typed, then OK (ok) or Cancel pressed; the edit's text when it opened
    // goes to *initial, before OK to *shown.
    static void AnswerNameEntry(const QString& typed, bool ok = true, bool clear = true, std::string* shown = nullptr,
        std::string* initial = nullptr)
    {
        auto attempts = std::make_shared<int>(0);
        auto answer = std::make_shared<std::function<void()>>();
        *answer = [=] {
            CInputSourceNameDlg* entry = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<CInputSourceNameDlg*>(CWnd::FromWidget(w)); d && w->isVisible())
                    entry = d;
            if (entry == nullptr) {
                // It opens once the posted command that asks for it arrives.
                if (++*attempts < 100)
                    QTimer::singleShot(0, *answer);
                else
                    ADD_FAILURE() << "no name entry open";
                return;
            }
            CEdit& edit = Item<CEdit>(*entry, preset::kNameEdit);
            if (initial != nullptr)
                *initial = edit.GetWindowText();
            if (clear)
                edit.SetWindowText("");
            harness::TypeText(edit, typed);
            if (shown != nullptr)
                *shown = edit.GetWindowText();
            entry->SendMessage(WM_COMMAND, MAKEWPARAM(ok ? IDOK : IDCANCEL, BN_CLICKED), 0);
            *answer = nullptr; // ends the cycle the function holds on itself
        };
        QTimer::singleShot(0, *answer);
    }
};

} // namespace presettest
