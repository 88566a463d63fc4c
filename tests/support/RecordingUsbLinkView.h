/*
 * Records every IUsbLinkView call as one line of text, appended in call order under one mutex, so
 * link threads may call in while a test drains the lines with Take.
 */
#pragma once
// The main view's part in the USB link, recorded: each call as one line of
// text, in order. Thread-safe.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/UsbLinkView.h"

class RecordingView final : public IUsbLinkView
{
public:
    void KillServiceTimer() override { Add("kill timer 1"); }
    void SetTransferBarPos(int pos) override { Add("bar " + std::to_string(pos)); }
    void SetPresetNameText(const std::string& text) override { Add("name '" + text + "'"); }
    void SetCaptionText(const std::string& text) override { Add("caption '" + text + "'"); }
    void SetLevelMeter(int level) override { Add("meter " + std::to_string(level)); }
    void HideBusy() override { Add("hide busy"); }
    void SetConnectButtonImage(bool connected) override { Add(connected ? "connect on" : "connect off"); }
    void ShowMessage(const std::string& text) override { Add("message '" + text + "'"); }

    // Returns the lines so far and leaves the record empty, so each Take sees only the calls made
    // since the last one; e.g. after SetTransferBarPos(40) it yields just "bar 40".
    std::vector<std::string> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_calls, {});
    }

private:
    void Add(std::string call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};
