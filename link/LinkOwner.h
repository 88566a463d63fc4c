#pragma once
// How the link reaches windows without waiting for them: the owner window
// receives posted link messages, and the progress bars and the firmware
// update's status text take positions and texts that they show later.
// Every member may be called from any thread and must return without waiting
// for the user-interface thread.

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Types.h"

// The window that owns the link (the main view).
class ILinkOwner
{
public:
    virtual ~ILinkOwner() = default;
    // Queues (message, wParam, lParam) for the owner's thread; never waits.
    virtual void PostLinkMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// A progress bar that the link moves.
class ILinkProgressBar
{
public:
    virtual ~ILinkProgressBar() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int pos) = 0;
    // Moves the position by delta (position + delta, as the bar clamps it).
    virtual void OffsetPos(int delta) = 0;
};

// A status text that the link writes.
class ILinkStatusText
{
public:
    virtual ~ILinkStatusText() = default;
    // text: UTF-8.
    virtual void SetText(const std::string& text) = 0;
};

// The progress window's bar (set by the main view while it exists), the
// firmware-update dialog's bar and its status text (set while that dialog is
// open). Empty when there is none. The link takes a copy of the pointer before
// each use, so a window may clear its entry at any time.
extern std::atomic<std::shared_ptr<ILinkProgressBar>> g_pProgressBar;
extern std::atomic<std::shared_ptr<ILinkProgressBar>> g_pUpgradeProgress;
extern std::atomic<std::shared_ptr<ILinkStatusText>> g_pUpgradeStatus;
