#pragma once
// Recording stand-ins for the windows the link reaches: the owner window that
// receives link messages, a progress bar and a status text. Every member is
// thread-safe, as the link's callers require.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/LinkOwner.h"

struct LinkMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const LinkMessage&) const = default;
};

class RecordingLinkOwner final : public ILinkOwner
{
public:
    void PostLinkMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({ message, wParam, lParam });
    }
    std::vector<LinkMessage> Messages() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    // The messages so far, forgetting them.
    std::vector<LinkMessage> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_messages, {});
    }

private:
    mutable std::mutex m_mutex;
    std::vector<LinkMessage> m_messages;
};

// A bar that keeps its range and position as a progress control does (the
// position clamped to the range) and records every call.
class RecordingProgressBar final : public ILinkProgressBar
{
public:
    void SetRange(int lower, int upper) override
    {
        std::lock_guard lock(m_mutex);
        m_lower = lower;
        m_upper = upper;
        m_calls.push_back("range " + std::to_string(lower) + ".." + std::to_string(upper));
    }
    void SetPos(int pos) override
    {
        std::lock_guard lock(m_mutex);
        m_pos = Clamp(pos);
        m_calls.push_back("pos " + std::to_string(pos));
    }
    void OffsetPos(int delta) override
    {
        std::lock_guard lock(m_mutex);
        m_pos = Clamp(m_pos + delta);
        m_calls.push_back("offset " + std::to_string(delta));
    }
    int Pos() const
    {
        std::lock_guard lock(m_mutex);
        return m_pos;
    }
    std::vector<std::string> Calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    int Clamp(int pos) const { return pos < m_lower ? m_lower : pos > m_upper ? m_upper : pos; }

    mutable std::mutex m_mutex;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    std::vector<std::string> m_calls;
};

class RecordingStatusText final : public ILinkStatusText
{
public:
    void SetText(const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_texts.push_back(text);
    }
    std::vector<std::string> Texts() const
    {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
};
