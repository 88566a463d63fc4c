#pragma once
// CTcpLink: the main view's network link. It owns the connection
// (CClientSocket) to g_strDeviceIp : g_nDevicePort, opens, closes and
// reconnects it for the view, handles the reply time-outs the link's thread
// reports (WM_LINK_TCP_ERROR), and runs the network transactions of the
// older link thread: the normal one (a request and its reply within
// kReplyMs) and the firmware update's (kInfoPauseMs after UPG_MVA_INFO, a
// reply within kInfoReplyMs for that item and kUpgradeReplyMs for the others).
//
// After connecting, the link reads the processor's settings, preset names
// and live parameters at once: no identity is checked on this link.
//
// Threads: Open, Close, Reconnect, OnTcpError, OnTcpData, ConnectForUpgrade
// and ReportLinkFailure on the user-interface thread, which holds no
// g_csLink meanwhile; Transact on the link's thread, which takes g_csLink
// only around the queue and never while it waits for a reply. Pauses and
// waits run on the process clock.

#include <atomic>
#include <cstdint>
#include <string>

#include "link/ClientSocket.h"
#include "link/TcpLinkView.h"
#include "platform/core/Clock.h"

class CKTVCommand;
class CKTV_Data;
class ILinkOwner;

// Reconnects after reply time-outs since the connection was opened; passed
// as lParam of the failure messages. A USB device opened while no link is
// up clears it too.
extern std::atomic<int> g_nTcpRetryCount;

class CTcpLink
{
public:
    static constexpr std::int64_t kReconnectPauseMs = 500;
    static constexpr std::int64_t kReconnectSettleMs = 1000;
    // Reply time-outs after which the link is given up.
    static constexpr int kMaxRetries = 3;
    static constexpr std::int64_t kReplyMs = 2000;
    static constexpr std::int64_t kInfoPauseMs = 5000;
    static constexpr std::int64_t kInfoReplyMs = 9000;
    static constexpr std::int64_t kUpgradeReplyMs = 3000;

    // All must outlive the link.
    CTcpLink(CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, ITcpLinkView& view);
    CTcpLink(const CTcpLink&) = delete;
    CTcpLink& operator=(const CTcpLink&) = delete;

    CClientSocket& Socket() { return m_socket; }
    // The link is up (opened and not closed since); any thread.
    bool IsUp() const { return m_bUp.load(); }

    // Connects. Success: retry count 0, the queue and every pending stamp
    // cleared, g_bLinkSynced := 0, batch number 0, connected, the start's
    // reads queued by the view, Connect shown connected; 1. Failure: the connection
    // closed, the failure text, Connect shown disconnected; 0. Starts no
    // worker.
    int OpenTcpLink();
    // Closes the connection and resets the view: not connected,
    // g_bBatchBusy and g_bLinkSynced := 0, bar 0, transfer text empty,
    // caption g_strCaptionModel, every pending stamp cleared, meters 0,
    // Connect shown disconnected, the progress window hidden. 1.
    int CloseTcpLink();
    // Closes, pauses kReconnectPauseMs, connects; on success pauses
    // kReconnectSettleMs and answers 1, else 0.
    int ReconnectTcp();
    // A reply time-out: the retry count goes up; below kMaxRetries reconnect,
    // reset the receiver and start the view's link; at kMaxRetries stop the
    // view's worker fully, close, retry count 0, the failure text.
    void OnTcpError();
    // count bytes of the receive buffer to the receiver (nothing for 0).
    void OnTcpData(int count);
    // The network branch of the firmware update's connect step. reuse 0:
    // connects; failure: g_bUpgrading := 0, closed, the queue cleared, the
    // failure text, 0. Success (and reuse 1 without connecting):
    // g_bUpgrading := 1 and the view's StartLink, its result.
    int ConnectForUpgrade(bool reuse);
    // The network link's failure text in a message box, when the link type
    // is the network.
    void ReportLinkFailure();

    // One network transaction of the link's thread: the firmware update's
    // while g_bUpgrading is set, else the normal one. 1 when a request was
    // answered. stop ends a wait or pause at once (unanswered).
    int Transact(clk::ManualResetEvent& stop);
    int NormalTransact(clk::ManualResetEvent& stop);
    int UpgradeTransact(clk::ManualResetEvent& stop);

private:
    bool Connect();

    CKTVCommand& m_engine;
    CKTV_Data& m_model;
    ILinkOwner& m_owner;
    ITcpLinkView& m_view;
    CClientSocket m_socket;
    std::atomic<bool> m_bUp { false };
};

// The network link's failure text in the interface language (g_bChineseUI).
std::string TcpLinkFailureText();
