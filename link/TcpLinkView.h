#pragma once
// What the network link changes on the main view besides posting to it.
// Every member is called on the user-interface thread.

#include <string>

class ITcpLinkView
{
public:
    virtual ~ITcpLinkView() = default;
    // The view's link-up flag (m_bConnected).
    virtual void SetConnected(bool connected) = 0;
    // The view's batch number (m_nBatchCount).
    virtual void SetBatchCount(int count) = 0;
    // The view's link start (its worker); its result.
    virtual int StartLink() = 0;
    // The view's full stop of its worker.
    virtual void StopLinkFully() = 0;
    // The reads of a link start without the identity check: the nine system
    // reads and the read-back of the live parameters, numbered from 0 (the
    // view's RequestDeviceInfo(1) and RequestPresetReadback(0)). Takes
    // g_csLink.
    virtual void QueueStartReads() = 0;
    // The transfer bar (control 1414) to pos.
    virtual void SetTransferBarPos(int pos) = 0;
    // The transfer text and the caption static (control 2284); UTF-8.
    virtual void SetTransferText(const std::string& text) = 0;
    virtual void SetCaptionText(const std::string& text) = 0;
    // The view's level meters to level.
    virtual void SetLevelMeters(int level) = 0;
    // The Connect button's images for the state.
    virtual void SetConnectButtonImage(bool connected) = 0;
    // Hides the progress window.
    virtual void HideBusy() = 0;
    // A message box with text (UTF-8); returns when it is closed.
    virtual void ShowMessageBox(const std::string& text) = 0;
};
