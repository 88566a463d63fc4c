#pragma once
// A stand-in for the main view: a window that records the program's own
// messages posted to it, and the dialogs' calls on the view. SendSystemItem
// builds the item's write frame as the view queues it, only while connected.

#include <QCoreApplication>
#include <string>
#include <vector>

#include "dialogs/MainViewForDialogs.h"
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

    bool connected = true;
    int mixRefreshes = 0;
    int factoryResets = 0;
    CUpgradeTransfer* upgrade = nullptr; // set by the tests that open the update
    std::vector<SentItem> sent;
    std::vector<Posted> posted;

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
    bool IsLinkConnected() const override { return connected; }
    void QueueFactoryReset() override { ++factoryResets; }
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
