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
};
