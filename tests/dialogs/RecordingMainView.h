#pragma once
// A stand-in for the main view: a window that records the program's own
// messages posted to it, and the dialogs' calls on the view. SendSystemItem
// builds the item's write frame as the view queues it, only while connected.
// The link's members record what they were asked; QueuePacket keeps the
// frames. It owns a document of its own.
// The delay and position calls do the model's part of the view's work (the
// output's delay, the current position and its setup item); the surface's
// part is recorded.

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/SurfaceState.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "model/VelmarDoc.h"
#include "platform/core/ByteOrder.h"
#include "platform/ui/Wnd.h"
#include "protocol/DeviceFrame.h"
#include "protocol/FrameBuilders.h"
#include "protocol/SendData.h"

class RecordingMainView : public CWnd, public IMainViewForDialogs
{
public:
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Posted&) const = default;
    };
    struct SentItem {
        int item;
        int source;
        std::vector<BYTE> frame;
    };

    struct Download {
        int source;
        int fromStore;
        bool operator==(const Download&) const = default;
    };
    struct DelaySet {
        int steps;
        int output;
        bool operator==(const DelaySet&) const = default;
    };
    // The surface's position labels at a ShowPositionDelays, with the unit of that moment.
    struct PositionLabels {
        int unit;
        std::vector<std::string> labels;
        bool operator==(const PositionLabels&) const = default;
    };

    bool connected = true;
    int mixRefreshes = 0;
    int factoryResets = 0;
    int eqResets = 0; // ResetGroupEq calls
    int eqModeResets = 0; // ResetGroupEqAfterModeChange calls
    CUpgradeTransfer* upgrade = nullptr; // set by the tests that open the update
    std::vector<SentItem> sent;
    std::vector<Posted> posted;
    int linkFailures = 0;
    std::vector<Download> downloads; // DownloadPreset calls made while connected
    std::vector<int> readbacks; // RequestPresetReadback calls made while connected
    int downloadAlls = 0; // DownloadAll calls made while connected
    int refreshes = 0; // UpdateAllControls calls
    std::vector<std::unique_ptr<CSendData>> queued;
    int batchSequence = 0;
    std::vector<int> progressCounts;
    int presetCaptions = 0;
    std::vector<std::string> fileCaptions;
    CVelmarDoc doc;
    CKTV_Data* data = nullptr; // the outputs SetOutputDelay sets; null sets none
    std::vector<DelaySet> delaysSet;
    std::vector<int> positionsSelected;
    std::vector<PositionLabels> positionLabels;
    std::function<void()> onLoadModeFile; // stands for reading a mode file into g_DelayPositions
    int modeFileLoads = 0;
    int modeFileSaves = 0;

    void SetOutputDelay(int steps, int output) override
    {
        delaysSet.push_back({ steps, output });
        CKTV_OutData* out = data != nullptr ? data->GetOutput(output) : nullptr;
        if (out != nullptr && steps != out->GetDelay())
            out->SetDelay(static_cast<WORD>(steps));
    }
    void SelectDelayPosition(int position) override
    {
        positionsSelected.push_back(position);
        g_DelayPositions[image::kCurrentPositionByte] = static_cast<BYTE>(position);
        SendSystemItem(SYS_SETUP, 0);
    }
    void ShowPositionDelays() override
    {
        const std::size_t p = std::min<std::size_t>(g_DelayPositions[image::kCurrentPositionByte], 3);
        PositionLabels shown { g_nDelayUnit, {} };
        for (std::size_t k = 0; k < 6; ++k)
            shown.labels.push_back(FormatDelay(bytes::GetI16(&g_DelayPositions[12 * p + 2 * k])));
        positionLabels.push_back(shown);
    }
    void CallLoadModeFile() override
    {
        ++modeFileLoads;
        if (onLoadModeFile)
            onLoadModeFile();
    }
    void CallSaveModeFile() override { ++modeFileSaves; }
    // The parameter-file commands: each counts its call and answers fileResult;
    // onLoadAllPresetsFile stands for what a successful bank open loads.
    int CallSavePresetFile() override { return FileCommand("save preset"); }
    int CallLoadPresetFile() override { return FileCommand("load preset"); }
    int CallLoadAllPresetsFile() override
    {
        const int result = FileCommand("load all presets");
        if (result == 1 && onLoadAllPresetsFile)
            onLoadAllPresetsFile();
        return result;
    }
    int ReadAllPresetsToFile() override { return FileCommand("read all presets"); }
    int FileCommand(const std::string& name)
    {
        fileCommands.push_back(name);
        return fileResult;
    }
    std::vector<std::string> fileCommands;
    int fileResult = 1;
    std::function<void()> onLoadAllPresetsFile;

    // The delay text names the steps it was given.
    std::string FormatDelay(int steps) const override { return "delay " + std::to_string(steps); }
    void UpdateMixButtons() override { ++mixRefreshes; }
    void SendSystemItem(int item, int source) override
    {
        if (!connected)
            return;
        const auto record = BuildSystemFrame(item, source);
        const auto bytes = record->GetBuffer();
        sent.push_back({ item, source, { bytes.begin(), bytes.end() } });
    }
    CUpgradeTransfer& FirmwareUpgrade() override { return *upgrade; }
    bool QueueFactoryReset() override
    {
        if (!connected)
            return false;
        ++factoryResets;
        return true;
    }
    void ResetGroupEq() override { ++eqResets; }
    void ResetGroupEqAfterModeChange() override { ++eqModeResets; }
    bool IsConnected() const override { return connected; }
    void ReportLinkFailure() override { ++linkFailures; }
    void DownloadPreset(int source, int fromStore) override
    {
        if (!connected)
            ReportLinkFailure();
        else
            downloads.push_back({ source, fromStore });
    }
    void RequestPresetReadback(int source) override
    {
        if (!connected)
            ReportLinkFailure();
        else
            readbacks.push_back(source);
    }
    void DownloadAll() override
    {
        if (connected)
            ++downloadAlls;
    }
    void UpdateAllControls() override { ++refreshes; }
    void QueuePacket(std::unique_ptr<CSendData> frame) override { queued.push_back(std::move(frame)); }
    int GetBatchSequence() const override { return batchSequence; }
    void SetBatchSequence(int next) override { batchSequence = next; }
    void ShowBatchProgress(int count) override { progressCounts.push_back(count); }
    void ShowPresetCaption() override { ++presetCaptions; }
    void ShowFileCaption(const std::string& title) override { fileCaptions.push_back(title); }
    CVelmarDoc& GetVelmarDoc() override { return doc; }

    // Delivers what was posted so far and returns it.
    std::vector<Posted> TakePosted()
    {
        QCoreApplication::sendPostedEvents();
        return std::exchange(posted, {});
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER)
            posted.push_back({ message, wParam, lParam });
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
