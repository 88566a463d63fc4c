#pragma once
// What the dialogs ask of the main view. The view implements it; a dialog
// holds a pointer it was given and never owns the view. User-interface
// thread only.

#include <memory>
#include <string>

class CUpgradeTransfer;
class CSendData;
class CVelmarDoc;

class IMainViewForDialogs
{
public:
    virtual ~IMainViewForDialogs() = default;
    // A delay of this many steps as text in the current delay unit and language.
    virtual std::string FormatDelay(int steps) const = 0;

    // Shows the outputs' mix toggle buttons again from their level bytes.
    virtual void UpdateMixButtons() = 0;
    // Queues the write of system item `item` (frame byte 6 = source) while the
    // view is connected to a synchronised processor; otherwise sends nothing.
    virtual void SendSystemItem(int item, int source) = 0;

    // ---- the link, for the preset dialogs ----
    // True while the view's link to a processor is open.
    virtual bool IsConnected() const = 0;
    // Tells the user that no link is up ("无法连接设备" / "unable to connect").
    virtual void ReportLinkFailure() = 0;
    // Not connected: ReportLinkFailure only. Otherwise, under g_csLink, the
    // preset name (item 134 for source), the music input and the ten outputs
    // of the live image go to preset `source` (0: the live settings) as one
    // numbered batch with the progress window; with fromStore nonzero the
    // model is first written into the live image.
    virtual void DownloadPreset(int source, int fromStore) = 0;
    // Clears g_bLinkSynced; not connected: ReportLinkFailure. Otherwise queues
    // the eleven reads of preset `source` (1..6) into the live image with the
    // progress window; their last reply reloads the model and sets
    // g_bLinkSynced again.
    virtual void RequestPresetReadback(int source) = 0;
    // Not connected: nothing (and nothing shown). Otherwise, under g_csLink,
    // the live image (its outputs silenced around it), the setup item and
    // presets 1 to 6 with their names from their stores, as one numbered
    // batch with the progress window.
    virtual void DownloadAll() = 0;
    // Appends a frame to the view's command queue, which owns it from then
    // on. The caller holds g_csLink.
    virtual void QueuePacket(std::unique_ptr<CSendData> frame) = 0;
    // The number the next item of a numbered batch gets (set under g_csLink).
    virtual int GetBatchSequence() const = 0;
    virtual void SetBatchSequence(int next) = 0;
    // Both progress bars (the view's transfer bar and the progress window's)
    // to the range 0..count at 0, g_bBatchBusy := 1, and the progress window
    // shown over the open modal dialog (CDisplayDlg::ShowBusy(1)).
    virtual void ShowBatchProgress(int count) = 0;

    // ---- captions and the document ----
    // The caption shows the live image's preset name.
    virtual void ShowPresetCaption() = 0;
    // The caption shows this file title.
    virtual void ShowFileCaption(const std::string& title) = 0;
    // Every control of the surface shows the model again.
    virtual void UpdateAllControls() = 0;
    // The view's document (its parameter set and files).
    virtual CVelmarDoc& GetVelmarDoc() = 0;
    // The listening positions and delays (the delay manager).
    // Output `output` (0..9) takes a delay of `steps` (0..960): the surface's
    // delay control of its role shows it, and the output stores and stamps it
    // unless it holds that delay already.
    virtual void SetOutputDelay(int steps, int output) = 0;
    // Makes `position` (0..3) the current listening position: stores it in
    // g_DelayPositions, sends the setup item (64) and shows the position's
    // delays and button on the surface.
    virtual void SelectDelayPosition(int position) = 0;
    // The current position's six delays into the surface's position labels,
    // in the current delay unit.
    virtual void ShowPositionDelays() = 0;
    // Opens a mode file (a listening position with its six delays) into
    // g_DelayPositions and sends the setup item; saves the current position
    // to one. Each asks for the file and reports its own errors.
    virtual void CallLoadModeFile() = 0;
    virtual void CallSaveModeFile() = 0;
    // The parameter files (the scene manager's file commands): each asks for
    // the file, reports its own errors and answers 1 on success, 0 otherwise.
    virtual int CallSavePresetFile() = 0;
    virtual int CallLoadPresetFile() = 0;
    virtual int CallLoadAllPresetsFile() = 0;
    // Not connected: the failure report and 0. Otherwise asks for the bank
    // file's name and has presets 1 to 6 read back into the stores; the view
    // writes the file when the last block has arrived. 1 once queued.
    virtual int ReadAllPresetsToFile() = 0;
    // The view's firmware update, next to its USB link (link/UpgradeTransfer.h).
    virtual CUpgradeTransfer& FirmwareUpgrade() = 0;
    // While a synchronised processor is linked, under one hold of g_csLink:
    // queues the write of the factory reset (system item 137, source 0) and
    // then the reads a link start queues, so the surface shows the
    // processor's values again; true. Otherwise nothing is queued: false.
    virtual bool QueueFactoryReset() = 0;

    // ---- the equaliser resets, for the output equaliser panel ----
    // Under g_csLink: the equaliser of every output of the current output's
    // link group back to its defaults and resent while connected (the group
    // silenced around it), the panel reloaded, the graph redrawn; the
    // second releases the lock before the reload.
    virtual void ResetGroupEq() = 0;
    virtual void ResetGroupEqAfterModeChange() = 0;
};
