// The emulator on a byte stream, over both adapters (pseudo-terminal and TCP):
// its stream knobs as a host sees them, and its count of connections.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "link/KTVCommand.h"
#include "platform/core/Clock.h"
#include "platform/device/UnixSocket.h"
#include "protocol/FrameBuilders.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/EmulatorPty.h"
#include "tests/support/EmulatorTcp.h"
#include "tests/support/Hex.h"

namespace
{

// Selects which adapter each instance of the parameterised suite runs over.
enum class Adapter { Pty, Tcp };

// Builds the poll frame once through BuildParamFrame and copies its buffer into a plain vector for
// writing and comparing.
std::vector<BYTE> StatusPoll()
{
    const auto frame = BuildParamFrame(BLOCK_POLL, 0, 0);
    const auto bytes = frame->GetBuffer();
    return { bytes.begin(), bytes.end() };
}

// A fresh ProcessorEmulator with no knobs set gives the exact bytes that the emulator under test
// should send back for the same host bytes.
std::vector<BYTE> Answer(const std::vector<BYTE>& host)
{
    ProcessorEmulator reference;
    reference.FeedHostBytes(host);
    return reference.TakeReplyBytes();
}

// The emulator behind one adapter, and a host connection to it.
class Stream
{
public:
    // Only the chosen adapter is opened; the other pointer stays null. A failure to open is
    // recorded with its error text as a non-fatal expectation.
    Stream(Adapter adapter, ProcessorEmulator& emu)
        : m_adapter(adapter)
    {
        std::string error;
        if (adapter == Adapter::Pty) {
            m_pty = EmulatorPty::Open(emu, error);
        } else {
            m_tcp = EmulatorTcp::Listen(emu, error);
        }
        EXPECT_TRUE(m_pty || m_tcp) << error;
    }

    // Returns the responder of whichever adapter was opened.
    StreamResponder& Responder() { return m_pty ? m_pty->Responder() : m_tcp->Responder(); }

    // Opens (or reopens) the host side.
    bool Connect()
    {
        if (m_adapter == Adapter::Pty) {
            // The pseudo-terminal's slave side is opened non-blocking. O_NOCTTY keeps it from
            // becoming the test's controlling terminal.
            m_host.Reset(::open(m_pty->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
            return m_host.Valid();
        }
        // Reset closes any earlier host descriptor first, so calling Connect again opens a new
        // connection. The counting test depends on this.
        m_host.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(m_tcp->Port()));
        // Connects over loopback to the port the TCP adapter is listening on.
        return m_host.Valid() && ::connect(m_host.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    }
    void Disconnect() { m_host.Reset(); }

    bool Send(const std::vector<BYTE>& bytes)
    {
        // Succeeds only when the whole vector goes out in a single write.
        return ::write(m_host.Get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // One host read: the bytes there (waiting up to 5 s of real time for
    // some); empty with eof set at end-of-file or a hang-up.
    std::vector<BYTE> ReadSome(bool& eof)
    {
        eof = false;
        pollfd p { m_host.Get(), POLLIN, 0 };
        // A timeout or a poll error records a failure and returns empty with eof still false.
        // ReadCount then stops because HasFailure is true.
        if (::poll(&p, 1, 5000) <= 0) {
            ADD_FAILURE() << "nothing arrived";
            return {};
        }
        std::vector<BYTE> bytes(1024);
        const ssize_t n = ::read(m_host.Get(), bytes.data(), bytes.size());
        // On the pseudo-terminal, a closed far side shows up as EIO rather than a zero-byte read,
        // so both count as end-of-file.
        eof = n == 0 || (n < 0 && errno == EIO);
        // Any other read error gives an empty result without eof.
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return bytes;
    }

    // Reads until count bytes have arrived.
    std::vector<BYTE> ReadCount(std::size_t count)
    {
        std::vector<BYTE> all;
        bool eof = false;
        // The loop stops at count, at end-of-file or at any failure. The result can therefore be
        // shorter than count, or longer if one read brings extra bytes.
        while (all.size() < count && !eof && !::testing::Test::HasFailure()) {
            const auto some = ReadSome(eof);
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }

private:
    Adapter m_adapter;
    std::unique_ptr<EmulatorPty> m_pty;
    std::unique_ptr<EmulatorTcp> m_tcp;
    unixsock::Fd m_host;
};

// emu is declared before stream, so it is built before the Stream that keeps a reference to it and
// is destroyed after it.
class EmulatorStream : public LinkFixture, public ::testing::WithParamInterface<Adapter>
{
protected:
    ProcessorEmulator emu;
    Stream stream { GetParam(), emu };
};

TEST_P(EmulatorStream, AReplyInPiecesTakesSeveralHostReads)
{
    clk::ManualClock clock;
    constexpr std::int64_t kPauseMs = 40;
    // The reply goes out in 8-byte pieces with a 40 ms pause between them.
    stream.Responder().SetReplyPieces(8, kPauseMs);
    ASSERT_TRUE(stream.Connect());
    const std::vector<BYTE> poll = StatusPoll();
    const std::vector<BYTE> reply = Answer(poll);
    ASSERT_TRUE(stream.Send(poll));

    FrameReader reader;
    std::vector<ParsedFrame> frames;
    int reads = 0;
    while (frames.empty() && !HasFailure()) {
        bool eof = false;
        const auto bytes = stream.ReadSome(eof);
        ASSERT_FALSE(eof);
        ++reads;
        frames = reader.Feed(bytes);
        if (frames.empty()) {
            // The next piece waits for the pause, in clock time.
            ASSERT_TRUE(clock.WaitForWaiters(1));
            clock.AdvanceMs(kPauseMs);
        }
    }
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(testhex::Text(frames[0].raw), testhex::Text(reply));
    EXPECT_GE(reads, 2);
    // Each read takes one piece, so reads is the piece count rounded up: a 20-byte reply gives (20
    // + 7) / 8 = 3.
    EXPECT_EQ(reads, static_cast<int>((reply.size() + 7) / 8));
}

TEST_P(EmulatorStream, ADroppedConnectionGivesEndOfFileInTheMiddleOfAFrame)
{
    // After the dropped connection, the host gets only the first half of the reply. For example, a
    // 13-byte reply yields its first 6 bytes, then end-of-file.
    stream.Responder().SetDropMidReply(1);
    ASSERT_TRUE(stream.Connect());
    const std::vector<BYTE> poll = StatusPoll();
    const std::vector<BYTE> reply = Answer(poll);
    ASSERT_TRUE(stream.Send(poll));

    FrameReader reader;
    std::vector<BYTE> got;
    bool eof = false;
    while (!eof && !HasFailure()) {
        const auto bytes = stream.ReadSome(eof);
        got.insert(got.end(), bytes.begin(), bytes.end());
        // The reader must never complete a frame from the partial bytes.
        EXPECT_TRUE(reader.Feed(bytes).empty());
    }
    EXPECT_TRUE(eof);
    EXPECT_EQ(testhex::Text(got), testhex::Text(std::span(reply).first(reply.size() / 2)));
    EXPECT_GT(reader.Pending(), 0u); // a frame was under way
}

TEST_P(EmulatorStream, GarbageBeforeAReplyIsSkippedByTheHostsReceiver)
{
    emu.SetFault(ProcessorEmulator::Fault::Garbage, 1);
    ASSERT_TRUE(stream.Connect());
    const std::vector<BYTE> poll = StatusPoll();
    const std::vector<BYTE> reply = Answer(poll);
    ASSERT_TRUE(stream.Send(poll));
    // The garbage fault adds four bytes in front of the reply, so the test reads the reply size
    // plus 4.
    std::vector<BYTE> bytes = stream.ReadCount(reply.size() + 4);
    ASSERT_EQ(bytes.size(), reply.size() + 4);
    EXPECT_EQ(testhex::Text(std::span(bytes).first(4)), "00 13 A2 37");

    CKTVCommand engine;
    // The serial path feeds the receiver one byte at a time and sums the good-frame returns. The
    // TCP path hands over the whole buffer at once. Either way exactly one frame must be found.
    if (GetParam() == Adapter::Pty) {
        int good = 0;
        for (const BYTE b : bytes) {
            good += engine.RxSerialByte(b);
        }
        EXPECT_EQ(good, 1);
    } else {
        EXPECT_EQ(engine.RxFromTcp(bytes), 1);
    }
    // The skipped garbage must not be counted as a frame error.
    EXPECT_EQ(g_abLinkState[LINK_STATE_FRAME_ERROR], 0);
}

TEST_P(EmulatorStream, CountsConnectionsAndRecordsEveryFrame)
{
    const std::vector<BYTE> poll = StatusPoll();
    const std::vector<BYTE> reply = Answer(poll);
    // Three stray bytes come before the second poll, so the emulator must resynchronise and still
    // record only the poll.
    std::vector<BYTE> noisy = { 0x11, 0xA2, 0x22 };
    noisy.insert(noisy.end(), poll.begin(), poll.end());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(stream.Connect());
        ASSERT_TRUE(stream.Send(i == 0 ? poll : noisy));
        EXPECT_EQ(testhex::Text(stream.ReadCount(reply.size())), testhex::Text(reply));
        stream.Disconnect();
    }
    // Each Connect after a Disconnect counts as a new connection, which gives two here.
    EXPECT_EQ(stream.Responder().Connections(), 2);
    const auto frames = stream.Responder().ReceivedFrames();
    // The received log holds only the two polls, with the noise dropped.
    ASSERT_EQ(frames.size(), 2u);
    for (const ParsedFrame& f : frames) {
        EXPECT_EQ(testhex::Text(f.raw), testhex::Text(poll));
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, EmulatorStream, ::testing::Values(Adapter::Pty, Adapter::Tcp),
    [](const auto& info) { return info.param == Adapter::Pty ? std::string("Pty") : std::string("Tcp"); });

} // namespace
