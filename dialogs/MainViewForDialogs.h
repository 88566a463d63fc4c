#pragma once
// What the dialogs ask of the main view. The view implements it; a dialog
// holds a pointer it was given and never owns the view. User-interface
// thread only.

#include <string>

class CUpgradeTransfer;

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

    // The view's firmware update, next to its USB link (link/UpgradeTransfer.h).
    virtual CUpgradeTransfer& FirmwareUpgrade() = 0;
    // Whether the view's link is up.
    virtual bool IsLinkConnected() const = 0;
    // Under one hold of g_csLink: queues the write of the factory reset
    // (system item 137, source 0) and then the reads a link start queues, so
    // the surface shows the processor's values again.
    virtual void QueueFactoryReset() = 0;
};
