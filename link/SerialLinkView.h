#pragma once
// What the serial link changes on the main view besides posting to it. Every
// member is called on the user-interface thread.

#include <string>

class ISerialLinkView
{
public:
    virtual ~ISerialLinkView() = default;
    // The view's link-up flag (m_bConnected).
    virtual void SetConnected(bool connected) = 0;
    // The view's link start (the worker, in upgrade mode while g_bUpgrading
    // is set); its result.
    virtual int StartLink() = 0;
    // The transfer bar (control 1414) to pos.
    virtual void SetTransferBarPos(int pos) = 0;
    // The transfer text; text UTF-8.
    virtual void SetTransferText(const std::string& text) = 0;
    // The caption static (control 2284); text UTF-8.
    virtual void SetCaptionText(const std::string& text) = 0;
    // Redraws the view.
    virtual void Redraw() = 0;
    // A message box with text and caption (empty: the program's title), the
    // stop icon when stop is set; texts UTF-8.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption, bool stop) = 0;
};
