#pragma once
// CLinkTimerService: the link's timer service, one tick per tick of the
// view's timer kTimerId (which the view starts and kills).
//
// USB link: with fewer than two frames queued the model's next pending group
// is queued; then UsbTick: a head marked no-reply-pop (written by an earlier
// tick) is removed; the head is written through the engine's serial port
// when it counts progress or is not marked slow resend, otherwise only on
// every kSlowResendTicks-th tick; a head that counts progress moves the
// view's transfer bar to its sequence, and on its first write posts
// WM_LINK_BATCH_DONE as the engine's progress report does for it. After
// kUsbTickLimit ticks on one head the link is closed and the failure shown.
//
// Network link: with the queue empty the model's next pending group is
// queued; then TcpTick: the head goes out through the socket once (again
// after a resend request or a reconnect); after kTcpTickLimit ticks without a reply the
// link reconnects, and the kTcpFailureLimit-th such failure closes the link
// and shows the failure.
//
// The tick count starts again with every new head (a reply removed the old
// one) and after each reconnect. User-interface thread; takes g_csLink
// around the queue and never waits for a reply.

#include <cstdint>

#include "platform/core/Types.h"

class CClientSocket;
class CKTVCommand;
class CKTV_Data;
class CSendData;
class ILinkOwner;

// What the timer service changes on the view. User-interface thread.
class ILinkTimerView
{
public:
    virtual ~ILinkTimerView() = default;
    // A link is up (m_bConnected).
    virtual bool IsConnected() const = 0;
    // The transfer bar (control 1414) to pos.
    virtual void SetTransferBarPos(int pos) = 0;
    // Stops and closes the link of the current type.
    virtual void CloseCurrentLink() = 0;
    // Shows the failure text of the current link type.
    virtual void ReportLinkFailure() = 0;
    // The network link's reconnect; its result.
    virtual int ReconnectTcp() = 0;
};

class CLinkTimerService
{
public:
    static constexpr UINT kTimerId = 1;
    static constexpr int kSlowResendTicks = 50;
    static constexpr int kUsbTickLimit = 201;
    static constexpr int kTcpTickLimit = 80;
    static constexpr int kTcpFailureLimit = 4;

    // All must outlive the service.
    CLinkTimerService(
        CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, ILinkTimerView& view, CClientSocket& socket);

    // WM_TIMER: one tick for kTimerId, nothing for another timer.
    void OnTimer(UINT id);
    // One tick of the current link type.
    void Tick();
    void UsbTick();
    void TcpTick();
    // One tick when a link is up; 1 when it ticked.
    int ServiceUsbTick();
    // The head is marked no-reply-pop (false with an empty queue).
    bool IsHeadNoReplyPop() const;

    int TickCount() const { return m_nTicks; }

private:
    // Counts the tick for head, starting again for a new head.
    int CountTick(const CSendData* head);

    CKTVCommand& m_engine;
    CKTV_Data& m_model;
    ILinkOwner& m_owner;
    ILinkTimerView& m_view;
    CClientSocket& m_socket;
    std::uint64_t m_nCountedHead = 0; // serial of the head the count belongs to; 0: none
    int m_nTicks = 0;
    int m_nTcpFailures = 0;
    bool m_bRequestOut = false; // the network head went out and awaits its reply
};
