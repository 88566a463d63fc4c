// Batches queued by the user-interface thread: numbered reads and writes with
// the progress display, and single system items.

#include <algorithm>
#include <mutex>
#include <utility>

#include "app/VelmarView.h"
#include "app/VelmarViewLinkIds.h"
#include "controls/GradientProgressCtrl.h"
#include "dialogs/DisplayDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/UsbLink.h"
#include "model/InputData.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/ui/Button.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"

namespace
{
// Presets run from 1 to this count in the loops below; source 0 is queued apart from them.
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
constexpr int kProcessorPresets = 6;
constexpr int kGainGroupItem = 31; // bytes 248..255 of an output: the switch among them
} // namespace

// Edits go out only while a link is up, the USB link object exists and a read-back has loaded the
// model; the resend and silencing methods below return early without this.
bool CVelmarView::CanSendEdits() const
{
    return m_bConnected && m_usbLink && g_bLinkSynced.load() != 0;
}

// Only a gradient bar on the view is reset here; the dialog's bar takes the range as a short, so a
// range above 32767 wraps. The busy flag is set even when no progress dialog exists and is cleared
// by the batch-end and read-back handlers.
void CVelmarView::ShowBatchProgress(int flag, int range)
{
    if (auto* bar = dynamic_cast<CGradientProgressCtrl*>(GetDlgItem(linkids::kTransferBar))) {
        bar->SetRange(0, range);
        bar->SetPos(0);
    }
    g_bBatchBusy = 1;
    if (g_pProgressDlg != nullptr && g_pProgressDlg->GetSafeHwnd() != nullptr) {
        g_pProgressDlg->Bar().SetRange(0, static_cast<short>(range));
        g_pProgressDlg->Bar().SetPos(0);
        g_pProgressDlg->ShowBusy(flag);
    }
}

// Queues the music block and then every output as one numbered read batch, with the last output
// marked as its end.
void CVelmarView::RequestPresetReadback(int source, int)
{
    // The model is no longer the processor's until the read-back has loaded it.
    g_bLinkSynced = 0;
    // The sync flag is already cleared here, so even without a link later system items are
    // deferred rather than sent.
    if (!m_bConnected || !m_usbLink) {
        ReportLinkFailure();
        return;
    }
    // Source 0 continues the caller's numbering under the caller's lock.
    std::lock_guard lock(g_csLink);
    if (source != 0)
        m_usbLink->SetBatchCount(0);
    // A null record is skipped without using up a number, so the numbers stay consecutive.
    auto queueNumbered = [this](std::unique_ptr<CSendData> record, bool last) {
        if (!record)
            return;
        record->SetSequence(m_usbLink->GetBatchCount());
        m_usbLink->SetBatchCount(m_usbLink->GetBatchCount() + 1);
        record->SetCountsProgress(1);
        record->SetLastOfReadBatch(last ? 1 : 0);
        m_command.QueuePacket(std::move(record));
    };
    // Trace with ten outputs and a reset count: music gets number 0 and the outputs 1 to 10. The
    // count ends at 11, so the range shown is 10.
    queueNumbered(BuildRequestFrame(source, BLOCK_MUSIC, CHANNEL_MUSIC, 1, 0), false);
    for (int n = 0; n < kOutputs; ++n)
        queueNumbered(BuildRequestFrame(source, BLOCK_OUTPUT, n, 1, 0), n == kOutputs - 1);
    // The range is the last item's number.
    ShowBatchProgress(source == 0 ? 0 : 1, m_usbLink->GetBatchCount() - 1);
}

void CVelmarView::SendSystemItem(int item, int source)
{
    // Without a link the item is dropped and nothing is reported; it is not kept for a later
    // read-back.
    if (!m_bConnected || !m_usbLink)
        return;
    if (g_bLinkSynced.load() == 0) {
        // Written once the read-back has ended, once however often it changes.
        const std::pair<int, int> key { item, source };
        if (std::find(m_deferredItems.begin(), m_deferredItems.end(), key) == m_deferredItems.end())
            m_deferredItems.push_back(key);
        return;
    }
    std::lock_guard lock(g_csLink);
    m_command.QueuePacket(BuildSystemFrame(item, source));
}

// Sends the system items that SendSystemItem held back while the model was unsynced, in the order
// they were first deferred.
void CVelmarView::SendDeferredItems(bool startReadBack)
{
    // The list is emptied before the check, so a call while edits cannot be sent discards the
    // deferred items instead of keeping them.
    auto items = std::exchange(m_deferredItems, {});
    if (!CanSendEdits())
        return;
    std::lock_guard lock(g_csLink);
    for (const auto& [item, source] : items) {
        // The start read these: the processor's values stand.
        const bool readByStart
            = item == SYS_GENERAL || item == SYS_OUTPUT_ROLES || item == SYS_AUX_LEVELS || item == SYS_PRESET_NAME;
        if (startReadBack && readByStart)
            continue;
        m_command.QueuePacket(BuildSystemFrame(item, source));
    }
}

// ---- Numbered write batches ----

namespace
{
// Numbers and marks the records of one batch and queues them.
class BatchQueue
{
public:
    // Holds references only, so it must not outlive the engine or the link. Callers reset the
    // link's batch count first, so numbering starts at 0.
    BatchQueue(CKTVCommand& engine, CUsbLink& link)
        : m_engine(engine)
        , m_link(link)
    {
    }
    // Numbered: the next number and the counts-progress mark.
    void Numbered(std::unique_ptr<CSendData> record, bool lastOfWrite = false)
    {
        // As in the read lambdas, a null record uses no number.
        if (!record)
            return;
        // The current count becomes the record's number and the count then moves past it; a later
        // Range() reads this count back.
        record->SetSequence(m_link.GetBatchCount());
        m_link.SetBatchCount(m_link.GetBatchCount() + 1);
        record->SetCountsProgress(1);
        record->SetLastOfWriteBatch(lastOfWrite ? 1 : 0);
        m_engine.QueuePacket(std::move(record));
    }
    void Unnumbered(std::unique_ptr<CSendData> record)
    {
        if (record)
            m_engine.QueuePacket(std::move(record));
    }
    // The last item's number.
    int Range() const { return m_link.GetBatchCount() - 1; }

private:
    CKTVCommand& m_engine;
    CUsbLink& m_link;
};

// Every output's live switch off, each gain group queued; answers the switches.
std::array<BYTE, image::kOutputCount> SwitchLiveOutputsOff(BatchQueue& batch)
{
    // Each output's on/off byte is saved, then zeroed in the device image before that output's
    // gain-group frame is queued.
    std::array<BYTE, image::kOutputCount> saved {};
    for (std::size_t n = 0; n < image::kOutputCount; ++n) {
        saved[n] = g_DeviceImage.Output(n)[image::out::kOnOff];
        g_DeviceImage.Output(n)[image::out::kOnOff] = 0;
        batch.Numbered(BuildParamFrame(BLOCK_OUTPUT, static_cast<int>(n), kGainGroupItem));
    }
    return saved;
}

// The switches back, each gain group queued; output 9's ends the batch when lastEnds.
void RestoreLiveOutputs(BatchQueue& batch, const std::array<BYTE, image::kOutputCount>& saved, bool lastEnds)
{
    // The saved byte goes back into the image before each frame is built. Only when lastEnds is
    // true is the final output's frame marked as the end of the write batch.
    for (std::size_t n = 0; n < image::kOutputCount; ++n) {
        g_DeviceImage.Output(n)[image::out::kOnOff] = saved[n];
        batch.Numbered(BuildParamFrame(BLOCK_OUTPUT, static_cast<int>(n), kGainGroupItem),
            lastEnds && n + 1 == image::kOutputCount);
    }
}
} // namespace

// Switches the outputs off, writes the live music and output blocks, then the setup item without a
// number, then restores the outputs. After that it writes each preset's name, music and outputs,
// and only the last output of the last preset ends the batch.
void CVelmarView::DownloadAll()
{
    // Without a link the loaded file stays in the model: nothing to send or report.
    if (!m_bConnected || !m_usbLink)
        return;
    std::lock_guard lock(g_csLink);
    m_usbLink->SetBatchCount(0);
    BatchQueue batch(m_command, *m_usbLink);
    const auto saved = SwitchLiveOutputsOff(batch);
    batch.Numbered(BuildBlockFrame(0, BLOCK_MUSIC, CHANNEL_MUSIC, 1, 0));
    for (int n = 0; n < kOutputs; ++n)
        batch.Numbered(BuildBlockFrame(0, BLOCK_OUTPUT, n, 1, 0));
    // Unnumbered, so it takes no batch number and is not counted by Range().
    batch.Unnumbered(BuildSystemFrame(SYS_SETUP, 0));
    RestoreLiveOutputs(batch, saved, false);
    for (int preset = 1; preset <= kProcessorPresets; ++preset) {
        batch.Numbered(BuildSystemFrame(SYS_PRESET_NAME, preset));
        batch.Numbered(BuildBlockFrame(preset, BLOCK_MUSIC, CHANNEL_MUSIC, 0, 1));
        for (int n = 0; n < kOutputs; ++n)
            batch.Numbered(
                BuildBlockFrame(preset, BLOCK_OUTPUT, n, 0, 1), preset == kProcessorPresets && n == kOutputs - 1);
    }
    NoteWriteBatch(false);
    // Trace with ten outputs: 10 off, 1 music, 10 outputs and 10 restores make 31. Six presets of
    // 12 make 72 more, so 103 numbers and a range of 102.
    ShowBatchProgress(1, batch.Range());
}

// A nonzero fromStore copies the model into the image and writes without switching the outputs
// off. Otherwise the outputs are switched off around the write and their restore ends the batch.
void CVelmarView::DownloadPreset(int source, int fromStore)
{
    const bool toStore = fromStore != 0;
    if (!m_bConnected || !m_usbLink) {
        ReportLinkFailure();
        return;
    }
    std::lock_guard lock(g_csLink);
    m_usbLink->SetBatchCount(0);
    BatchQueue batch(m_command, *m_usbLink);
    std::array<BYTE, image::kOutputCount> saved {};
    if (toStore) {
        if (m_pData != nullptr)
            m_pData->StoreToImage();
    } else {
        // Only this path fills saved; the store path leaves it zeroed and unused.
        saved = SwitchLiveOutputsOff(batch);
    }
    // A store sends the preset's name last and ends with it: a store cut short
    // leaves the processor's preset under its old name.
    if (!toStore)
        batch.Numbered(BuildSystemFrame(SYS_PRESET_NAME, source));
    batch.Numbered(BuildBlockFrame(source, BLOCK_MUSIC, CHANNEL_MUSIC, 1, 0));
    for (int n = 0; n < kOutputs; ++n)
        batch.Numbered(BuildBlockFrame(source, BLOCK_OUTPUT, n, 1, 0));
    if (toStore)
        batch.Numbered(BuildSystemFrame(SYS_PRESET_NAME, source), true);
    else
        RestoreLiveOutputs(batch, saved, true);
    NoteWriteBatch(toStore);
    // Trace with ten outputs: a store queues 1 music, 10 outputs and the name, so the range is 11.
    // A recall queues 10 off, the name, 1 music, 10 outputs and 10 restores, so the range is 31.
    ShowBatchProgress(1, batch.Range());
}

bool CVelmarView::QueueAllPresetsRead()
{
    if (!m_bConnected || !m_usbLink) {
        ReportLinkFailure();
        return false;
    }
    // Reads presets 1 to 6, music and then every output, as one read batch that the last output of
    // preset 6 ends.
    std::lock_guard lock(g_csLink);
    m_usbLink->SetBatchCount(0);
    auto queueRead = [this](std::unique_ptr<CSendData> record, bool last) {
        if (!record)
            return;
        record->SetSequence(m_usbLink->GetBatchCount());
        m_usbLink->SetBatchCount(m_usbLink->GetBatchCount() + 1);
        record->SetCountsProgress(1);
        record->SetLastOfReadBatch(last ? 1 : 0);
        m_command.QueuePacket(std::move(record));
    };
    for (int preset = 1; preset <= kProcessorPresets; ++preset) {
        queueRead(BuildRequestFrame(preset, BLOCK_MUSIC, CHANNEL_MUSIC, 0, 0), false);
        for (int n = 0; n < kOutputs; ++n)
            queueRead(
                BuildRequestFrame(preset, BLOCK_OUTPUT, n, 0, 0), preset == kProcessorPresets && n == kOutputs - 1);
    }
    ShowBatchProgress(1, m_usbLink->GetBatchCount());
    return true;
}

// ---- Bracketed resends and silencing ----

BOOL CVelmarView::IsLastChannelOfMode(int output)
{
    // The link buttons keep their check state in the picture button itself.
    if (m_btnLinkAll.GetCheck())
        return output == 5;
    // The first checked button in this order decides, so with the all-link button checked only
    // output 5 counts. With no button checked no output ends a bracketed resend.
    if (m_btnJointTuning.GetCheck())
        return output == 1;
    if (m_btnLink34.GetCheck())
        return output == 3;
    if (m_btnLink56.GetCheck())
        return output == 5;
    return FALSE;
}

void CVelmarView::ResendOutputBracketed(int output)
{
    ResendOutput(output, true);
}

void CVelmarView::ResendOutputUnmarked(int output)
{
    ResendOutput(output, false);
}

// Queues the gain group switched off, then the output block, then the gain group with the model's
// switch restored. The stamp is cleared before each gain group so both frames go out.
void CVelmarView::ResendOutput(int output, bool mayEnd)
{
    CKTV_OutData* out = CanSendEdits() && m_pData != nullptr ? m_pData->GetOutput(output) : nullptr;
    if (out == nullptr)
        return;
    m_nSavedOnOff = out->IsEnabled();
    out->SetEnabled(0);
    out->SetGainGroupStamp(0);
    m_command.QueuePacket(out->SendGainGroup(TRUE));
    out->FillRecord();
    if (auto block = BuildBlockFrame(0, BLOCK_OUTPUT, output, 1, 0)) {
        // Only the mode's last channel, and only when mayEnd, marks the block as ending the resend
        // and sets the busy flag.
        if (mayEnd && IsLastChannelOfMode(output)) {
            block->SetEndsResend(1);
            g_bBatchBusy = 1;
        }
        m_command.QueuePacket(std::move(block));
    }
    out->SetEnabled(m_nSavedOnOff);
    out->SetGainGroupStamp(0);
    m_command.QueuePacket(out->SendGainGroup(TRUE));
}

// Only the switched-off gain group is sent; the model gets its switch back without a frame, so the
// processor keeps the output off.
void CVelmarView::QueueOutputSwitchedOff(int output)
{
    CKTV_OutData* out = CanSendEdits() && m_pData != nullptr ? m_pData->GetOutput(output) : nullptr;
    if (out == nullptr)
        return;
    const BYTE saved = out->IsEnabled();
    out->SetEnabled(0);
    out->SetGainGroupStamp(0);
    m_command.QueuePacket(out->SendGainGroup(TRUE));
    out->SetEnabled(saved);
    out->SetGainGroupStamp(0);
}

// Uses the same bracket as the output resend, with the input's level group around its record. Only
// the final level group carries the slow-resend mark, which music inputs set and mic inputs do
// not.
void CVelmarView::ResendInput(CInputData* input, bool slowLast)
{
    if (!CanSendEdits() || input == nullptr)
        return;
    const BOOL saved = input->GetOnOff();
    input->SetOnOff(FALSE);
    input->SetGroupAStamp(FALSE);
    m_command.QueuePacket(input->SendLevelGroup(TRUE));
    m_command.QueuePacket(input->SendRecord(0));
    input->SetOnOff(saved);
    input->SetGroupAStamp(FALSE);
    if (auto last = input->SendLevelGroup(TRUE)) {
        last->SetSlowResend(slowLast ? 1 : 0);
        m_command.QueuePacket(std::move(last));
    }
}

void CVelmarView::ResendMicBracketed(int input)
{
    ResendInput(m_pData != nullptr ? m_pData->GetMicInput(input) : nullptr, false);
}

void CVelmarView::ResendMusicBracketed(int input)
{
    ResendInput(m_pData != nullptr ? m_pData->GetMusicInput(input) : nullptr, true);
}

void CVelmarView::ResendEffectBlock()
{
    if (!CanSendEdits() || m_pData == nullptr)
        return;
    // The record is filled from the model before the frame is built.
    m_pData->GetEffect()->FillRecord();
    if (auto block = BuildBlockFrame(0, BLOCK_EFFECT, 0, 1, 0))
        m_command.QueuePacket(std::move(block));
}

void CVelmarView::DownloadLibraryEffect(int entry)
{
    // The library entry is a source offset from the first effect source, so entry 2 is source
    // SOURCE_FIRST_EFFECT + 2. That one record takes number 0 and ends its write batch.
    if (!CanSendEdits() || entry < 0 || entry >= static_cast<int>(image::kEffectLibraryCount))
        return;
    m_usbLink->SetBatchCount(0);
    BatchQueue batch(m_command, *m_usbLink);
    batch.Numbered(BuildBlockFrame(SOURCE_FIRST_EFFECT + entry, BLOCK_EFFECT, 0, 0, 0), true);
}

// Acts on every output in the same link group as the given one, itself included. A call with on
// saves each switch into the member array and turns it off; a later call without on restores from
// that array.
void CVelmarView::SilenceLinkGroup(int output, BOOL on)
{
    if (!CanSendEdits() || m_pData == nullptr || output < 0 || output >= kOutputs)
        return;
    const int group = g_nLinkGroup[static_cast<std::size_t>(output)];
    for (int k = 0; k < kOutputs; ++k) {
        CKTV_OutData* out = m_pData->GetOutput(k);
        if (out == nullptr || g_nLinkGroup[static_cast<std::size_t>(k)] != group)
            continue;
        BYTE& saved = m_abSavedOnOff[static_cast<std::size_t>(k)];
        // The array is written only when on is set, so restoring first brings back whatever an
        // earlier silencing left there.
        if (on)
            saved = out->IsEnabled();
        out->SetEnabled(on ? 0 : saved);
        out->SetGainGroupStamp(0);
        m_command.QueuePacket(out->SendGainGroup(TRUE));
    }
}
