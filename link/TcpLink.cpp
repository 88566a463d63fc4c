/*
 * Runs the network link for the main view and, on the link's thread, sends queued frames over it.
 * OpenTcpLink connects and resets the model and view state, and CloseTcpLink resets them again.
 * OnTcpError reconnects after each reply time-out until kMaxRetries is reached, then closes the
 * link. Transact copies the queue head under g_csLink, sends it without the lock, and waits for
 * the reply within whatever time is left of its budget. The threads share g_nTcpRetryCount,
 * g_bUpgrading, g_bLinkSynced and m_bUp.
 */
#include "link/TcpLink.h"

#include <mutex>
#include <vector>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/LinkOwner.h"
#include "model/KTV_Data.h"
#include "protocol/DeviceFrame.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"

// OnTcpError raises this count. A successful open and the give-up in OnTcpError set it back to 0.
std::atomic<int> g_nTcpRetryCount { 0 };

std::string TcpLinkFailureText()
{
    return g_bChineseUI.load() ? "     连接失败!    " : "Connection failure!";
}

CTcpLink::CTcpLink(CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, ITcpLinkView& view)
    : m_engine(engine)
    , m_model(model)
    , m_owner(owner)
    , m_view(view)
{
}

bool CTcpLink::Connect()
{
    // The socket gets the engine again before each connect, including the reconnects.
    m_socket.SetCommand(&m_engine);
    return m_socket.Connect(g_strDeviceIp, g_nDevicePort.load());
}

int CTcpLink::OpenTcpLink()
{
    {
        std::lock_guard lock(g_csLink); // a receive thread may be posting
        m_engine.SetOwner(&m_owner);
    }
    if (!Connect()) {
        m_socket.Close();
        ReportLinkFailure();
        m_view.SetConnectButtonImage(false);
        return 0;
    }
    // A fresh connection gets the full kMaxRetries reconnects, however many the previous one used.
    g_nTcpRetryCount = 0;
    {
        std::lock_guard lock(g_csLink);
        // Frames left from an earlier connection are dropped, so the first frames sent are the
        // start reads that QueueStartReads queues below.
        m_engine.ClearQueue();
    }
    // Nothing is written before the identity has been checked and the
    // read-back has loaded the model.
    m_model.ClearAllModified();
    g_bLinkSynced = 0;
    m_view.SetBatchCount(0);
    m_view.SetConnected(true);
    // m_bUp is set before the reads are queued, so a time-out on the very first request already
    // posts WM_LINK_TCP_ERROR.
    m_bUp = true;
    m_view.QueueStartReads();
    m_view.SetConnectButtonImage(true);
    return 1;
}

int CTcpLink::CloseTcpLink()
{
    // m_bUp is cleared first, so a transaction that times out while the link closes posts no
    // further WM_LINK_TCP_ERROR.
    m_bUp = false;
    m_socket.Close();
    m_view.SetConnected(false);
    g_bBatchBusy = 0;
    g_bLinkSynced = 0;
    m_view.SetTransferBarPos(0);
    m_view.SetTransferText("");
    m_view.SetCaptionText(g_strCaptionModel);
    m_model.ClearAllModified();
    m_view.SetLevelMeters(0);
    m_view.SetConnectButtonImage(false);
    m_view.HideBusy();
    return 1;
}

int CTcpLink::ReconnectTcp()
{
    m_socket.Close();
    clk::SleepMs(kReconnectPauseMs);
    if (!Connect())
        return 0;
    clk::SleepMs(kReconnectSettleMs);
    return 1;
}

void CTcpLink::OnTcpError()
{
    // With kMaxRetries 3, the first and second time-outs reconnect and the third gives up.
    // ReconnectTcp's result is not checked here: the worker is restarted either way.
    const int retries = ++g_nTcpRetryCount;
    if (retries < kMaxRetries) {
        ReconnectTcp();
        {
            std::lock_guard lock(g_csLink);
            m_engine.ResetReceiver();
        }
        m_view.StartLink();
        return;
    }
    // The view's worker is stopped before the socket closes, so no transaction is left using it.
    m_view.StopLinkFully();
    CloseTcpLink();
    g_nTcpRetryCount = 0;
    ReportLinkFailure();
}

void CTcpLink::OnTcpData(int count)
{
    if (count != 0)
        m_socket.FeedReceived(count);
}

int CTcpLink::ConnectForUpgrade(bool reuse)
{
    // With reuse set, the running connection and m_bUp stay as they are.
    if (!reuse) {
        if (!Connect()) {
            // After a failed connect g_bUpgrading is cleared, so Transact stays on the normal
            // path.
            g_bUpgrading = 0;
            m_socket.Close();
            {
                std::lock_guard lock(g_csLink);
                m_engine.ClearQueue();
            }
            ReportLinkFailure();
            return 0;
        }
        m_bUp = true;
    }
    g_bUpgrading = 1;
    return m_view.StartLink();
}

void CTcpLink::ReportLinkFailure()
{
    if (g_nLinkType.load() == LINK_NETWORK)
        m_view.ShowMessageBox(TcpLinkFailureText());
}

int CTcpLink::Transact(clk::ManualResetEvent& stop)
{
    // The mode is read on every transaction, so a change of g_bUpgrading takes effect at the next
    // one.
    return g_bUpgrading.load() ? UpgradeTransact(stop) : NormalTransact(stop);
}

int CTcpLink::NormalTransact(clk::ManualResetEvent& stop)
{
    const std::int64_t start = clk::NowMs();
    std::vector<BYTE> frame;
    {
        std::lock_guard lock(g_csLink);
        CSendData* head = m_engine.GetHead();
        // With an empty queue, an idle frame is queued and this pass sends nothing.
        if (head == nullptr) {
            m_engine.QueuePacket(m_model.NextIdleFrame());
            return 0; // sent by the next transaction
        }
        if (head->GetCommandCode() != 0)
            return 0; // an update frame waits for the update
        const auto buffer = head->GetBuffer();
        // The frame is copied so that the send and the wait run without g_csLink held.
        frame.assign(buffer.begin(), buffer.end());
    }
    if (!m_socket.IsOpen())
        return 0;
    // A send that fails is answered by the time-out like a lost reply.
    m_socket.SendRequest(frame);
    // The wait is what remains of kReplyMs: if 30 ms went by under the lock, the wait is 1970 ms.
    switch (m_socket.WaitForReply(kReplyMs - (clk::NowMs() - start), &stop)) {
    case CClientSocket::Reply::Answered:
        return 1;
    case CClientSocket::Reply::TimedOut:
        if (m_bUp.load())
            m_owner.PostLinkMessage(WM_LINK_TCP_ERROR, 0, g_nTcpRetryCount.load());
        return 0;
    case CClientSocket::Reply::Ended:
        break;
    }
    return 0;
}

int CTcpLink::UpgradeTransact(clk::ManualResetEvent& stop)
{
    const std::int64_t start = clk::NowMs();
    std::vector<BYTE> frame;
    int code = 0;
    {
        std::lock_guard lock(g_csLink);
        CSendData* head = m_engine.GetHead();
        if (head == nullptr)
            return 0;
        code = head->GetCommandCode();
        g_nLastUpgradeItem = code;
        head->SetTries(head->GetTries() + 1);
        const auto buffer = head->GetBuffer();
        frame.assign(buffer.begin(), buffer.end());
    }
    m_socket.SendRequest(frame);
    const bool info = code == UPG_MVA_INFO;
    // After UPG_MVA_INFO the reply is waited for only after a kInfoPauseMs pause. A stop during
    // that pause ends the transaction at once.
    if (info && stop.Wait(kInfoPauseMs))
        return 0;
    // The limit is counted from start, so it includes the pause. For the info item, 9000 − 5000
    // leaves about 4000 ms of waiting; other items get 3000 ms.
    const std::int64_t limit = info ? kInfoReplyMs : kUpgradeReplyMs;
    switch (m_socket.WaitForReply(limit - (clk::NowMs() - start), &stop)) {
    case CClientSocket::Reply::Answered:
        return 1;
    case CClientSocket::Reply::TimedOut:
        // An upgrade time-out posts WM_LINK_FAILED whether or not m_bUp is set, and it never
        // reconnects.
        m_owner.PostLinkMessage(WM_LINK_FAILED, 0, g_nTcpRetryCount.load());
        return 0;
    case CClientSocket::Reply::Ended:
        break;
    }
    return 0;
}
