#pragma once
// What the dialogs ask of the main view. The view implements it; a dialog
// holds a pointer it was given and never owns the view. User-interface
// thread only.

#include <string>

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
};
