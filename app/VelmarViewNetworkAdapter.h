#pragma once
// What the network link and the timer service change on the main view,
// forwarded to the view's members. User-interface thread.

#include "app/VelmarView.h"
#include "link/LinkTimerService.h"
#include "link/TcpLinkView.h"

class CVelmarView::NetworkViewAdapter final : public ITcpLinkView, public ILinkTimerView
{
public:
    explicit NetworkViewAdapter(CVelmarView& view)
        : m_view(view)
    {
    }

    // ITcpLinkView
    void SetConnected(bool connected) override;
    void SetBatchCount(int count) override;
    int StartLink() override { return m_view.StartLink(); }
    void StopLinkFully() override { m_view.StopLink(TRUE); }
    void QueueStartReads() override
    {
        m_view.NoteLinkStart();
        m_view.QueueStartReads();
    }
    void SetTransferBarPos(int pos) override { m_view.SetTransferBarPos(pos); }
    // The transfer text is the preset-name field's, as the USB link's close empties it.
    void SetTransferText(const std::string& text) override { m_view.SetPresetNameText(text); }
    void SetCaptionText(const std::string& text) override { m_view.SetCaptionText(text); }
    void SetLevelMeters(int level) override;
    void SetConnectButtonImage(bool connected) override { m_view.SetConnectButtonImage(connected); }
    void HideBusy() override { m_view.HideBusy(); }
    void ShowMessageBox(const std::string& text) override;

    // ILinkTimerView
    bool IsConnected() const override { return m_view.m_bConnected != 0; }
    void CloseCurrentLink() override;
    void ReportLinkFailure() override { m_view.ReportLinkFailure(); }
    int ReconnectTcp() override { return m_view.ReconnectTcp(); }

private:
    CVelmarView& m_view;
};
