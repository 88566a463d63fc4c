#pragma once
// What the USB link changes on the main view besides posting to it: the
// controls that show the link's state and the view's message window. Every
// member is called on the user-interface thread.

#include <string>

class IUsbLinkView
{
public:
    virtual ~IUsbLinkView() = default;
    // Stops the view's link service timer (timer 1).
    virtual void KillServiceTimer() = 0;
    // The transfer bar (control 1414) to pos.
    virtual void SetTransferBarPos(int pos) = 0;
    // The preset-name field (control 1002); text UTF-8.
    virtual void SetPresetNameText(const std::string& text) = 0;
    // The caption static (control 2284); text UTF-8.
    virtual void SetCaptionText(const std::string& text) = 0;
    // The level meter (control 2399) to level.
    virtual void SetLevelMeter(int level) = 0;
    // Hides the progress window.
    virtual void HideBusy() = 0;
    // The Connect button's images for the state, in the interface language.
    virtual void SetConnectButtonImage(bool connected) = 0;
    // The view's message window shows text (UTF-8).
    virtual void ShowMessage(const std::string& text) = 0;
};
