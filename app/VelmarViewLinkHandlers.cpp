// The handlers of the messages the link posts to the view: failures and
// their end state, the read-backs, batch ends and the processor's reports.

#include <mutex>

#include "app/VelmarView.h"
#include "app/VelmarViewLinkIds.h"
#include "controls/ComBoxBtn.h"
#include "controls/FontStatic.h"
#include "controls/PresetDialogs.h"
#include "controls/SurfaceState.h"
#include "controls/XPButton.h"
#include "dialogs/SourceLoadDlg.h"
#include "dialogs/SourceSaveDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/LinkMessages.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "platform/core/Clock.h"
#include "platform/ui/App.h"
#include "platform/ui/UiServices.h"
#include "protocol/LinkGlobals.h"

namespace
{
constexpr std::int64_t kFailurePauseMs = 500;
constexpr WPARAM kLastInputSource = 6;
constexpr BYTE kLastPosition = image::kDelayPositionCount - 1;

std::string FirmwareOutdatedText()
{
    return g_bChineseUI.load() ? "数据回传错误!" : "Please Update the Firmware!";
}
} // namespace

LRESULT CVelmarView::OnLinkFailed(WPARAM generation, LPARAM)
{
    // A link started by another road (an update's search) counts as up.
    SyncLinkState();
    // A second failure, one after the user disconnected, or one from a link
    // the removal notice ended before this one began, does nothing.
    if (!m_bConnected || (generation != 0 && generation != m_nLinkGeneration.load()))
        return 0;
    ++m_nLinkGeneration; // what the ended link's worker posted after this is stale
    StopLink(TRUE);
    clk::SleepMs(kFailurePauseMs);
    g_bUpgrading = 0;
    g_nLastUpgradeItem = 0;
    CloseCurrentLink();
    {
        std::lock_guard lock(g_csLink);
        m_command.ClearQueue();
    }
    ReportLinkFailure();
    NoteLinkEnded();
    return 0;
}

LRESULT CVelmarView::OnFirmwareOutdated(WPARAM, LPARAM)
{
    // The unanswered request stays queued; the next start empties the queue.
    SyncLinkState();
    if (m_bConnected) {
        StopLink(TRUE);
        CloseCurrentLink();
    }
    AfxMessageBox(FirmwareOutdatedText());
    return 0;
}

LRESULT CVelmarView::OnPresetRead(WPARAM source, LPARAM)
{
    const bool startReadBack = m_bStartReadsPending && source == 0;
    if (startReadBack) {
        m_bStartReadsPending = false;
        // What was edited while the start read replaces nothing the
        // processor reported: its system items stand, and no request or
        // stamp made meanwhile goes out.
        std::lock_guard lock(g_csLink);
        m_command.RestoreReportedSystemItems();
        if (m_pData != nullptr)
            m_pData->ClearAllModified();
    }
    if (m_pData != nullptr)
        m_pData->LoadFromImage(&g_DeviceImage, static_cast<int>(source));
    UpdateAllControls(); // the surface shows what the processor holds
    // From now on every edit is stamped and sent.
    g_bLinkSynced = 1;
    g_bBatchBusy = 0;
    SendDeferredItems(startReadBack);
    return 0;
}

LRESULT CVelmarView::OnAllPresetsRead(WPARAM, LPARAM)
{
    WriteAllPresetsFile();
    g_bBatchBusy = 0;
    return 0;
}

LRESULT CVelmarView::OnBatchDone(WPARAM, LPARAM kind)
{
    if (kind == 1) // the last item of a write batch
        NoteWriteBatchDone();
    HideBusy();
    g_bBatchBusy = 0;
    return 0;
}

LRESULT CVelmarView::OnPresetNameRead(WPARAM, LPARAM)
{
    // Only the running preset window, and only while its window exists.
    if (m_nPresetDlgMode == 1) {
        if (auto* recall = dynamic_cast<CSourceLoadDlg*>(g_pSourceLoadWnd))
            recall->CallUpdateSlotNames();
    } else if (m_nPresetDlgMode == 2) {
        if (auto* store = dynamic_cast<CSourceSaveDlg*>(g_pSourceSaveWnd))
            store->CallUpdateSlotNames();
    }
    return 0;
}

LRESULT CVelmarView::OnDeviceStatus(WPARAM source, LPARAM)
{
    if (IsSourceChanging())
        return 0;
    // Remembered whatever it is, so the engine does not report it at every poll.
    g_byReportedSource = static_cast<BYTE>(source);
    // A source the selector does not have is neither shown nor stored.
    if (source > kLastInputSource)
        return 0;
    if (auto* selector = dynamic_cast<CComBoxBtn*>(GetDlgItem(linkids::kSourceSelector)))
        selector->SetCurSel(static_cast<int>(source));
    g_SystemBlock[0] = static_cast<BYTE>(source);
    return 0;
}

LRESULT CVelmarView::OnSetupRead(WPARAM, LPARAM)
{
    BYTE& position = g_DelayPositions[image::kCurrentPositionByte];
    if (position > kLastPosition)
        position = kLastPosition;
    for (int n = 0; n < linkids::kPositionRadios; ++n)
        if (auto* radio = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(linkids::kFirstPositionRadio) + n)))
            radio->SetCheck(0);
    return 0;
}

LRESULT CVelmarView::OnEffectRead(WPARAM, LPARAM)
{
    if (m_pData != nullptr)
        m_pData->GetEffect()->LoadRecord(g_DeviceImage.Effect());
    return 0;
}

LRESULT CVelmarView::OnLibraryRead(WPARAM, LPARAM)
{
    return 0; // the library entry is stored; nothing to show
}

LRESULT CVelmarView::OnLevelRead(WPARAM, LPARAM)
{
    SetLevelMeter(m_nLevel);
    return 0;
}

LRESULT CVelmarView::OnSetViewMode(WPARAM mode, LPARAM)
{
    g_nViewMode = static_cast<int>(mode);
    CWnd* main = AfxGetMainWnd();
    if (g_nViewMode == 1 || g_nViewMode == 2) {
        if (main != nullptr)
            main->SetWindowText(g_strAppTitle);
        if (CWnd* label = GetDlgItem(linkids::kViewCaption)) {
            if (auto* font = dynamic_cast<CFontStatic*>(label))
                font->SetText(g_strAppTitle);
            else
                label->SetWindowText(g_strAppTitle);
            label->Invalidate();
        }
    }
    if (main != nullptr)
        main->UpdateWindow();
    return 0;
}

LRESULT CVelmarView::OnLinkDataError(WPARAM, LPARAM)
{
    AfxMessageBox(kLinkDataErrorText);
    return 0;
}
