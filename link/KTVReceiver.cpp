// The receiver: hunting the frame start, collecting the frame, checking it.

#include <algorithm>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "protocol/LinkGlobals.h"

namespace
{

constexpr BYTE kPreambleByte = 0xA2;
constexpr BYTE kSingleSyncByte = 0xEE;
constexpr int kPreambleLength = 3;
// Receive bytes of the payload length (little-endian).
constexpr int kLengthLow = 9;
constexpr int kLengthHigh = 10;
// Bytes of the receive buffer that ResetReceiver clears.
constexpr std::size_t kClearedBytes = 300;

} // namespace

static_assert(CKTVCommand::kMaxTotal <= static_cast<int>(CKTVCommand::kBufferSize));
// A whole output record fits one reply.
static_assert(CKTVCommand::kMaxTotal - CKTVCommand::kMinTotal >= static_cast<int>(image::kOutputBlockSize));

int CKTVCommand::RxFromHid(int count)
{
    if (!g_bHidOpen.load() || count <= 0)
        return 1;
    // Byte 0 of the report is never taken. A count of 1 gives n = 0: nothing is taken and the
    // result is 0.
    const int n = std::min(count - 1, static_cast<int>(HID_REPORT_SIZE) - 1);
    if (n <= 0)
        return 0;
    std::copy_n(g_abInReport.begin() + 1, n, m_abRaw.begin());
    std::fill_n(g_abInReport.begin() + 1, n, BYTE { 0 });
    return RxBytes(n);
}

int CKTVCommand::RxFromTcp(std::span<BYTE> received)
{
    int result = 0;
    bool frameEnded = false;
    while (!received.empty() && !frameEnded) {
        // Pieces hold at most 400 bytes, the raw buffer's size. For example, 900 bytes go as 400,
        // 400 and 100 unless a frame ends first; the result is that of the last piece.
        const std::size_t n = std::min(received.size(), m_abRaw.size());
        std::copy_n(received.begin(), n, m_abRaw.begin());
        std::fill_n(received.begin(), n, BYTE { 0 });
        received = received.subspan(n);
        result = RxBytes(static_cast<int>(n), &frameEnded);
    }
    // Bytes after the piece in which a frame ended are zeroed without being taken.
    std::ranges::fill(received, BYTE { 0 });
    return result;
}

int CKTVCommand::RxSerialByte(BYTE byte)
{
    m_abRaw[0] = byte;
    return RxBytes(1);
}

int CKTVCommand::RxBytes(int count, bool* frameEnded)
{
    count = std::clamp(count, 0, static_cast<int>(m_abRaw.size()));
    if (count == 0)
        return 0;

    // Bytes of a false start that go through the hunt again, before the rest of
    // the raw bytes. A false start is found with kLengthEnd bytes collected, so
    // at most kLengthEnd - 1 bytes ever wait here.
    std::array<BYTE, kLengthEnd> replay {};
    std::size_t replayPos = 0;
    std::size_t replayEnd = 0;
    int next = 0;
    int result = 0;
    for (;;) {
        BYTE byte = 0;
        if (replayPos < replayEnd)
            byte = replay[replayPos++];
        else if (next < count)
            byte = m_abRaw[static_cast<std::size_t>(next++)];
        else
            break;

        const Take taken = TakeByte(byte);
        if (taken == Take::Complete) {
            if (frameEnded)
                *frameEnded = true;
            g_abLinkState[LINK_STATE_COMPLETE] = 1;
            result = ParseFrame();
            break; // the rest of this hand-over is dropped
        }
        if (taken == Take::FalseStart) {
            std::array<BYTE, kLengthEnd> again {};
            std::size_t n = 0;
            // The copy starts at index 1, so the false start's start byte is not replayed and the
            // hunt resumes after it. Collected bytes go ahead of the replay bytes still pending,
            // which keeps arrival order.
            for (int i = 1; i < m_nCollected && n < again.size(); ++i)
                again[n++] = m_abReceive[static_cast<std::size_t>(i)];
            while (replayPos < replayEnd && n < again.size())
                again[n++] = replay[replayPos++];
            replay = again;
            replayPos = 0;
            replayEnd = n;
            EndCollection();
        }
    }
    std::fill_n(m_abRaw.begin(), count, BYTE { 0 });
    return result;
}

CKTVCommand::Take CKTVCommand::TakeByte(BYTE byte)
{
    if (!m_bSynchronised) {
        if (byte == kPreambleByte) {
            // m_nPreamble stops at 4. Four or more 0xA2 in a row then no longer start a frame on
            // the next byte; only 0xEE does.
            if (m_nPreamble <= kPreambleLength)
                ++m_nPreamble;
            return Take::More;
        }
        if (byte == kSingleSyncByte || m_nPreamble == kPreambleLength) {
            m_bSynchronised = true;
            m_nPreamble = 0;
            m_abReceive[0] = byte;
            m_nCollected = 1;
            m_nExpected = 0;
            return Take::More;
        }
        m_nPreamble = 0;
        return Take::More;
    }

    // m_nCollected stays below kMaxTotal here: a frame completes at its total,
    // which is never above kMaxTotal.
    m_abReceive[static_cast<std::size_t>(m_nCollected++)] = byte;
    if (m_nCollected == kLengthEnd) {
        // For example, length bytes 0x05, 0x00 give 5 + 13 = 18 collected bytes. 0x80, 0x01 gives
        // 397, which fits, while 0x90, 0x01 gives 413 > 400, a false start.
        const int total = (m_abReceive[kLengthLow] | (m_abReceive[kLengthHigh] << 8)) + kMinTotal;
        if (total > kMaxTotal)
            return Take::FalseStart;
        m_nExpected = total;
    }
    // m_nExpected is 0 until the length is read, so the kMinTotal test keeps early bytes from
    // matching it.
    if (m_nCollected >= kMinTotal && m_nCollected == m_nExpected)
        return Take::Complete;
    return Take::More;
}

int CKTVCommand::ParseFrame()
{
    const int total = m_nExpected;
    if (total < kMinTotal || total > m_nCollected) {
        EndCollection();
        return 0;
    }
    BYTE checksum = 0;
    // This is the XOR of bytes 1 through total - 3, leaving out the start byte; the checksum sits
    // at total - 2 and the trailer at total - 1. With total 13, bytes 1..10 are covered.
    for (int i = 1; i <= total - 3; ++i)
        checksum ^= m_abReceive[static_cast<std::size_t>(i)];
    const bool good = m_abReceive[static_cast<std::size_t>(total - 1)] == FRAME_END
        && m_abReceive[static_cast<std::size_t>(total - 2)] == checksum;
    if (!good) {
        EndCollection();
        g_abLinkState[LINK_STATE_FRAME_ERROR] = 1;
        return 0;
    }

    m_nClass = m_abReceive[1];
    m_nSource = m_abReceive[3];
    m_nBlock = m_abReceive[4];
    m_nChannel = m_abReceive[5];
    m_nItem = m_abReceive[6];
    m_nPayloadLength = total - kMinTotal;

    // A stale frame answers 1 but reports no progress and leaves the queue unchanged.
    if (IsStaleForIdentityRead()) {
        EndCollection(); // the identity check runs on the identity itself
        return 1;
    }
    ReportProgress();
    switch (m_nClass) {
    case REPLY_ACK:
        EndCollection();
        OnAckPopHead();
        break;
    case REPLY_RETRY:
        // This clears the receive buffer as well as the collection.
        ResetReceiver();
        OnResendRequest();
        break;
    case REPLY_DATA:
        OnDataReply();
        break;
    default:
        EndCollection(); // a good frame of no known class is dropped
        break;
    }
    return 1;
}

bool CKTVCommand::IsStaleForIdentityRead() const
{
    const CSendData* head = m_queue.GetHead();
    if (!head || (m_nClass != REPLY_ACK && m_nClass != REPLY_DATA))
        return false;
    const std::span<const BYTE> sent = head->GetBuffer();
    if (sent.size() <= frame::kChannel || sent[frame::kClass] != CMD_READ || sent[frame::kBlock] != BLOCK_SYSTEM
        || sent[frame::kChannel] != static_cast<BYTE>(g_nIdentityItem))
        return false;
    // The frame is stale unless it is a system data reply for the very item the head reads.
    return m_nClass != REPLY_DATA || m_nBlock != BLOCK_SYSTEM || m_nChannel != sent[frame::kChannel];
}

void CKTVCommand::EndCollection()
{
    m_nCollected = 0;
    m_nExpected = 0;
    m_bSynchronised = false;
}

void CKTVCommand::ResetReceiver()
{
    EndCollection();
    // Only the first 300 of the buffer's 400 bytes are zeroed.
    std::fill_n(m_abReceive.begin(), kClearedBytes, BYTE { 0 });
}
