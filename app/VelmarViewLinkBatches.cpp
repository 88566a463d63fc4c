// Batches queued by the user-interface thread: numbered reads and writes with
// the progress display, and single system items.

#include <mutex>

#include "app/VelmarView.h"
#include "app/VelmarViewLinkIds.h"
#include "controls/GradientProgressCtrl.h"
#include "dialogs/DisplayDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/UsbLink.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"

namespace
{
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
} // namespace

bool CVelmarView::CanSendEdits() const
{
    return m_bConnected && m_usbLink && g_bLinkSynced.load() != 0;
}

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

void CVelmarView::RequestPresetReadback(int source, int)
{
    // The model is no longer the processor's until the read-back has loaded it.
    g_bLinkSynced = 0;
    if (!m_bConnected || !m_usbLink) {
        ReportLinkFailure();
        return;
    }
    // Source 0 continues the caller's numbering under the caller's lock.
    std::lock_guard lock(g_csLink);
    if (source != 0)
        m_usbLink->SetBatchCount(0);
    auto queueNumbered = [this](std::unique_ptr<CSendData> record, bool last) {
        if (!record)
            return;
        record->SetSequence(m_usbLink->GetBatchCount());
        m_usbLink->SetBatchCount(m_usbLink->GetBatchCount() + 1);
        record->SetCountsProgress(1);
        record->SetLastOfReadBatch(last ? 1 : 0);
        m_command.QueuePacket(std::move(record));
    };
    queueNumbered(BuildRequestFrame(source, BLOCK_MUSIC, CHANNEL_MUSIC, 1, 0), false);
    for (int n = 0; n < kOutputs; ++n)
        queueNumbered(BuildRequestFrame(source, BLOCK_OUTPUT, n, 1, 0), n == kOutputs - 1);
    // The range is the last item's number.
    ShowBatchProgress(source == 0 ? 0 : 1, m_usbLink->GetBatchCount() - 1);
}

void CVelmarView::SendSystemItem(int item, int source)
{
    if (!CanSendEdits())
        return;
    std::lock_guard lock(g_csLink);
    m_command.QueuePacket(BuildSystemFrame(item, source));
}
