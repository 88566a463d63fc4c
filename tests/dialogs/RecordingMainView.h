#pragma once
// A stand-in for the main view: a window that records the program's own
// messages posted to it, and the dialogs' calls on the view. SendSystemItem
// builds the item's write frame as the view queues it, only while connected.
// The link's members record what they were asked; QueuePacket keeps the
// frames. It owns a document of its own.

#include <QCoreApplication>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/MainViewForDialogs.h"
#include "model/VelmarDoc.h"
#include "platform/ui/Wnd.h"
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

    bool connected = true;
    int mixRefreshes = 0;
    std::vector<SentItem> sent;
    std::vector<Posted> posted;
    int linkFailures = 0;
    std::vector<Download> downloads; // DownloadPreset calls made while connected
    std::vector<int> readbacks; // RequestPresetReadback calls made while connected
    std::vector<std::unique_ptr<CSendData>> queued;
    int batchSequence = 0;
    std::vector<int> progressCounts;
    int presetCaptions = 0;
    std::vector<std::string> fileCaptions;
    CVelmarDoc doc;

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
