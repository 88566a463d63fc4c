// The serial port thread: its loop, the write of the current record and the
// read of its reply.

#include <cerrno>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/SerialLinkPort.h"
#include "platform/device/FdWatcher.h"
#include "protocol/DeviceFrame.h"
#include "protocol/LinkGlobals.h"
#include "protocol/SendData.h"

namespace
{

// Bytes of g_abLinkState the port keeps: a reply is awaited, and the count of
// empty reads (16 bits, low byte first).
constexpr std::size_t kAwaitingReply = 0;
constexpr std::size_t kEmptyReadsLow = 12;
constexpr std::size_t kEmptyReadsHigh = 13;

int EmptyReads()
{
    // The count spans two state bytes, low byte first: bytes 0x2C and 0x01 give 44 + 256 = 300.
    return g_abLinkState[kEmptyReadsLow].load() | (g_abLinkState[kEmptyReadsHigh].load() << 8);
}

void SetEmptyReads(int count)
{
    g_abLinkState[kEmptyReadsLow] = static_cast<BYTE>(count & 0xFF);
    g_abLinkState[kEmptyReadsHigh] = static_cast<BYTE>((count >> 8) & 0xFF);
}

// The current record's tries; 0 when none is set.
int RecordTries()
{
    // Read under g_csLink, the lock under which SerialStep publishes the record.
    std::lock_guard lock(g_csLink);
    const CSendData* record = g_pSerialRecord.load();
    return record ? record->GetTries() : 0;
}

} // namespace

void CSerialPort::EndThread()
{
    m_nExitCode = kExitCode;
    m_bThreadAlive = false;
}

bool CSerialPort::Pause(std::int64_t ms)
{
    return !m_shutdown.Wait(ms);
}

void CSerialPort::LinkThread()
{
    // The stop request of an earlier thread is cleared, so a new thread does not give up at once.
    m_bThreadAlive = true;
    m_bStopRequest = false;
    {
        std::lock_guard lock(m_portLock);
        if (IsOpen())
            ::tcflush(m_port.Get(), TCIOFLUSH);
    }
    for (;;) {
        // After SuspendThread the loop waits here until ResumeThread or shutdown.
        clk::WaitForAny({ &m_resumed, &m_shutdown }, clk::kInfinite);
        // Given up: nothing more until the port is closed.
        if (m_bStopRequest.load()) {
            m_shutdown.Wait(clk::kInfinite);
            EndThread();
            return;
        }
        // Each pass rearms the watcher for input, so its Ready event can signal bytes to read.
        m_watcher->Arm(POLLIN);
        if (!g_pSerialRecord.load()) {
            if (m_shutdown.IsSet()) {
                EndThread();
                return;
            }
            // Nothing to do until a record is handed over: the go event is
            // cleared, and set again when a record came meanwhile, so a
            // handover (record, then write and go) is never missed and the
            // loop does not spin on a go event nobody clears.
            m_go.Reset();
            if (g_pSerialRecord.load())
                m_go.Set();
        } else if (!WaitForRecordEvents()) {
            EndThread();
            return;
        }
        // The shutdown event ends this wait too: the go event may have been
        // cleared (a reply ended) just after a stop set it.
        clk::WaitForAny({ &m_go, &m_shutdown }, clk::kInfinite);
    }
}

bool CSerialPort::WaitForRecordEvents()
{
    std::int64_t timeoutMs = kRecordWaitMs;
    // The limit is 5000 ms during an update, 2000 ms for a batch's last record, and 500 ms
    // otherwise.
    if (g_bUpgrading.load()) {
        timeoutMs = kUpgradeWaitMs;
    } else {
        std::lock_guard lock(g_csLink);
        const CSendData* record = g_pSerialRecord.load();
        if (record && (record->IsLastOfWriteBatch() || record->IsLastOfReadBatch()))
            timeoutMs = kBatchEndWaitMs;
    }
    // The result is the index of the first set event, so shutdown outranks a write and a write
    // outranks incoming bytes; other results, the time-out among them, go to OnReplyTimeout.
    switch (clk::WaitForAny({ &m_shutdown, &m_write, &m_watcher->Ready() }, timeoutMs)) {
    case 0:
        return false;
    case 1:
        SendCurrent();
        break;
    case 2:
        m_dwEventMask = kReadEventMask;
        // Bytes arriving after a sent record feed the receiver; bytes nobody awaits are flushed,
        // and a failed or hung-up port gives the link up.
        if (g_abLinkState[kAwaitingReply].load()) {
            ReceiveBytes();
            Pause(kAfterReadPauseMs);
        } else {
            std::lock_guard lock(m_portLock);
            if (InputCount() < 0) {
                LogCommError("poll()", EIO);
                ClosePortOnError();
            } else {
                ::tcflush(m_port.Get(), TCIFLUSH); // bytes nobody awaits
            }
        }
        break;
    default:
        OnReplyTimeout();
        break;
    }
    return true;
}

void CSerialPort::OnReplyTimeout()
{
    // With no reply awaited, the record was never written; it is written once, and its tries
    // become 1 so a later time-out does not write it again.
    if (!g_abLinkState[kAwaitingReply].load()) {
        // A record that never went out goes out now, once.
        if (RecordTries() != 0 || !g_pSerialRecord.load())
            return;
        SendCurrent();
        std::lock_guard lock(g_csLink);
        if (CSendData* record = g_pSerialRecord.load())
            record->SetTries(1);
        return;
    }
    int tries = 0;
    {
        std::lock_guard lock(g_csLink);
        CSendData* record = g_pSerialRecord.load();
        if (!record)
            return;
        tries = record->GetTries() + 1;
        record->SetTries(tries);
    }
    // Each time-out adds a try: at 1 and 3 the port reads again after kBeforeReadPauseMs, at 2 it
    // resets the receiver and resends, and at 4, above kMaxTries, the link is given up.
    if (tries > kMaxTries) {
        ClosePortOnError();
    } else if (tries == 2) {
        {
            std::lock_guard lock(g_csLink);
            // Resetting the receiver keeps partial bytes of the unanswered reply from mixing with
            // the reply to the resend.
            if (CKTVCommand* engine = g_pSerialCommand.load())
                engine->ResetReceiver();
        }
        SendCurrent();
    } else if (Pause(kBeforeReadPauseMs)) {
        ReceiveBytes();
    }
}

int CSerialPort::InputCount()
{
    if (!IsOpen())
        return -1;
    int count = 0;
    // Zero queued bytes cannot tell an idle port from a hung-up one, so poll checks for hang-up or
    // error.
    if (::ioctl(m_port.Get(), FIONREAD, &count) != 0)
        return -1;
    if (count > 0)
        return count;
    pollfd pfd { m_port.Get(), POLLIN, 0 };
    if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return -1; // hung up: no byte will ever come
    return 0;
}

bool CSerialPort::WriteAll(const std::vector<BYTE>& bytes)
{
    // The limit grows with the frame at kPortTimeoutMs per byte plus one more: a 20-byte frame
    // gets 21000 ms.
    const std::int64_t deadline
        = clk::NowMs() + kPortTimeoutMs * static_cast<std::int64_t>(bytes.size()) + kPortTimeoutMs;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(m_port.Get(), bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        // An interrupted write is retried; EAGAIN or a zero-byte write waits until the port takes
        // more.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        const std::int64_t left = deadline - clk::NowMs();
        m_watcher->Arm(POLLOUT);
        if (left <= 0 || clk::WaitForAny({ &m_watcher->Ready(), &m_shutdown }, left) != 0) {
            errno = ETIMEDOUT;
            return false;
        }
    }
    return true;
}

void CSerialPort::SendCurrent()
{
    // The write event is cleared first, so a resend requested during this write is kept for the
    // next wait.
    m_write.Reset();
    std::vector<BYTE> frame;
    int command = 0;
    {
        std::lock_guard lock(g_csLink);
        const CSendData* record = g_pSerialRecord.load();
        if (!record)
            return;
        // The bytes are copied under g_csLink, so the slow write runs without holding that lock.
        const auto buffer = record->GetBuffer();
        frame.assign(buffer.begin(), buffer.end());
        command = record->GetCommandCode();
    }
    {
        std::lock_guard lock(m_portLock);
        if (!IsOpen()) {
            ClosePortOnError();
            return;
        }
        ::tcflush(m_port.Get(), TCIOFLUSH);
        if (!WriteAll(frame)) {
            // A write ended by shutdown is not reported, so stopping the thread posts no
            // WM_LINK_FAILED.
            if (!m_shutdown.IsSet()) {
                LogCommError("write()", errno);
                ClosePortOnError();
            }
            return;
        }
    }
    ++m_nFramesWritten;
    // The awaiting mark sends later comm events to ReceiveBytes and makes each time-out count a
    // try.
    g_abLinkState[kAwaitingReply] = 1;
    Pause(command == UPG_MVA_START ? kUpgradeStartPauseMs : kWritePauseMs);
}

void CSerialPort::ReceiveBytes()
{
    for (;;) {
        BYTE byte = 0;
        int count = 0;
        {
            std::lock_guard lock(m_portLock);
            count = InputCount();
            if (count > 0) {
                const ssize_t n = ::read(m_port.Get(), &byte, 1);
                if (n != 1)
                    count = -1;
            }
        }
        if (count < 0) {
            LogCommError("read()", EIO);
            ClosePortOnError();
            return;
        }
        if (count == 0) {
            if (!g_pSerialRecord.load())
                return;
            // The 50th empty read in a row resets the count and asks for a resend, or gives up
            // when tries exceed kMaxTries.
            const int empty = EmptyReads() + 1;
            if (empty < kEmptyReadLimit) {
                SetEmptyReads(empty);
                return;
            }
            SetEmptyReads(0);
            if (RecordTries() > kMaxTries)
                ClosePortOnError();
            else
                m_write.Set(); // send again
            return;
        }
        SetEmptyReads(0);

        int good = 0;
        bool complete = false;
        bool frameError = false;
        {
            std::lock_guard lock(g_csLink);
            CKTVCommand* engine = g_pSerialCommand.load();
            // With no engine, the byte is dropped and the loop reads on.
            if (!engine)
                continue;
            // The complete mark tells of this byte only.
            g_abLinkState[LINK_STATE_COMPLETE] = 0;
            good = engine->RxSerialByte(byte);
            complete = g_abLinkState[LINK_STATE_COMPLETE].load() != 0;
            frameError = g_abLinkState[LINK_STATE_FRAME_ERROR].load() != 0;
            // A bad complete frame resets the receiver and both marks, so the next byte starts a
            // new frame.
            if (!good && complete && frameError) {
                engine->ResetReceiver();
                g_abLinkState[LINK_STATE_COMPLETE] = 0;
                g_abLinkState[LINK_STATE_FRAME_ERROR] = 0;
            }
        }
        // A good byte or an error-free complete frame ends the record: go is cleared so the loop
        // parks after this pass, and RecordDone wakes whoever handed the record over.
        if (good || (complete && !frameError)) {
            m_go.Reset();
            m_recordDone.Set();
            return;
        }
        // A complete frame with an error is sent again, or the link is given up once tries exceed
        // kMaxTries.
        if (complete) {
            if (RecordTries() > kMaxTries)
                ClosePortOnError();
            else
                m_write.Set();
            return;
        }
    }
}
