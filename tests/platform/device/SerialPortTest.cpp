// CSerial over a pseudo-terminal served by the processor emulator. The clock
// is manual, so the port's time-outs pass only when a test advances it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <termios.h>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/device/SerialPort.h"
#include "platform/device/UnixSocket.h"
#include "protocol/FrameBuilders.h"
#include "tests/support/EmulatorPty.h"
#include "tests/support/Hex.h"

namespace
{

// Copies the bytes of a status-poll frame, built by the protocol code for BLOCK_POLL, out of the
// frame's buffer.
std::vector<BYTE> StatusPoll()
{
    const auto frame = BuildParamFrame(BLOCK_POLL, 0, 0);
    const auto bytes = frame->GetBuffer();
    return { bytes.begin(), bytes.end() };
}

// A read request for BLOCK_OUTPUT on the given channel, carrying an eight-byte zero payload.
std::vector<BYTE> OutputRead(int channel)
{
    return MakeFrame({ CMD_READ, 1, 0, BLOCK_OUTPUT, static_cast<BYTE>(channel), 0, 0 }, std::vector<BYTE>(8, 0));
}

// What a fresh emulator answers to host bytes.
std::vector<BYTE> Answer(const std::vector<BYTE>& host)
{
    // A separate emulator computes the expected reply, so the emulator behind the pty sees only
    // the frames the test writes.
    ProcessorEmulator reference;
    reference.FeedHostBytes(host);
    return reference.TakeReplyBytes();
}

struct ReadResult {
    // Stays -1 until Read returns, so a read that never ran cannot pass as result 0.
    LONG result = -1;
    std::vector<BYTE> bytes;
    std::int64_t endedAtMs = 0; // clock time since the read started
};

class SerialPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        pty = EmulatorPty::Open(emu, error);
        // Without the pty every test would fail on a null pointer. The assertion stops the test
        // here and shows the error text instead.
        ASSERT_TRUE(pty) << error;
    }

    LONG OpenDefault(CSerial& port, int handshake = CSerial::kHandshakeOff)
    {
        // Uses 57600 baud, 8 data bits, no parity and one stop bit. Only the handshake varies, and
        // it is off by default.
        return port.Open(pty->SlavePath(), 57600, 8, CSerial::kNoParity, CSerial::kOneStopBit, handshake);
    }

    LONG WriteAll(const std::vector<BYTE>& bytes)
    {
        DWORD written = 0;
        // Writes with a 1000 ms time-out, checks that every byte was accepted, and returns Write's
        // own result for the caller to check.
        const LONG r = serial.Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written, 1000);
        EXPECT_EQ(written, bytes.size());
        return r;
    }

    // Starts a read on another thread (it waits on the manual clock).
    std::future<ReadResult> StartRead(DWORD count, DWORD timeoutMs)
    {
        // The start time is taken on the calling thread before the task launches. Because only the
        // test moves the manual clock, endedAtMs is exactly the time the test advanced.
        const std::int64_t start = clk::NowMs();
        return std::async(std::launch::async, [this, count, timeoutMs, start] {
            ReadResult r;
            r.bytes.resize(count);
            DWORD got = 0;
            r.result = serial.Read(r.bytes.data(), count, &got, timeoutMs);
            r.endedAtMs = clk::NowMs() - start;
            r.bytes.resize(got);
            return r;
        });
    }

    // Advances the clock to `ms` after the read's start in two steps, each
    // once the reader waits: a read that ends at the first step ends early.
    void AdvanceTo(std::int64_t ms)
    {
        ASSERT_TRUE(clock.WaitForWaiters(1));
        // For ms = 100 the clock moves to 99 and then to 100. A read that ended at 99 would give
        // endedAtMs 99, not 100.
        clock.AdvanceMs(ms - 1);
        ASSERT_TRUE(clock.WaitForWaiters(1));
        clock.AdvanceMs(1);
    }

    clk::ManualClock clock;
    ProcessorEmulator emu;
    std::unique_ptr<EmulatorPty> pty;
    CSerial serial;
};

TEST_F(SerialPort, StatusPollReachesTheEmulatorAndItsReplyIsReadWhole)
{
    ASSERT_EQ(OpenDefault(serial), 0);
    const std::vector<BYTE> poll = StatusPoll();
    const std::vector<BYTE> reply = Answer(poll);
    ASSERT_FALSE(reply.empty());

    ASSERT_EQ(WriteAll(poll), 0);
    std::vector<BYTE> in(reply.size());
    DWORD got = 0;
    EXPECT_EQ(serial.Read(in.data(), static_cast<DWORD>(in.size()), &got, 1000), 0);
    EXPECT_EQ(got, reply.size());
    EXPECT_EQ(testhex::Text(in), testhex::Text(reply));

    // The responder's log must hold exactly one frame, byte for byte the poll, over a single
    // connection.
    const auto frames = pty->Responder().ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(testhex::Text(frames[0].raw), testhex::Text(poll));
    EXPECT_EQ(pty->Responder().Connections(), 1);
}

TEST_F(SerialPort, AReadAskingForMoreThanArrivesEndsShortOnceBytesStopComing)
{
    ASSERT_EQ(OpenDefault(serial), 0);
    const std::vector<BYTE> poll = StatusPoll();
    const std::vector<BYTE> reply = Answer(poll);
    ASSERT_EQ(WriteAll(poll), 0);
    // Waiting for the reply means all of its bytes are already in the pty, so the read takes them
    // at once and then only waits for more.
    ASSERT_TRUE(pty->Responder().WaitForReplies(1));

    // The read asks for 10 bytes more than the reply and allows 10000 ms. It gets the reply and
    // then ends after kReadIntervalMs without new bytes, returning kIoPending with the short data.
    auto read = StartRead(static_cast<DWORD>(reply.size() + 10), 10000);
    AdvanceTo(CSerial::kReadIntervalMs);
    const ReadResult r = read.get();
    EXPECT_EQ(r.result, CSerial::kIoPending);
    EXPECT_EQ(testhex::Text(r.bytes), testhex::Text(reply));
    EXPECT_EQ(r.endedAtMs, CSerial::kReadIntervalMs);
    EXPECT_EQ(serial.GetLastError(), CSerial::kIoPending);
}

TEST_F(SerialPort, NothingArrivingEndsAtTheEarlierOfTheCallersAndThePortsTimeOut)
{
    struct Case {
        const char* name;
        DWORD count;
        DWORD timeoutMs;
        LONG result;
        std::int64_t endsAtMs;
    };
    // With 10 bytes asked, a 100 ms caller limit ends first with kWaitTimeout at 100. A 10000 ms
    // limit lets the port's total, kReadConstantMs + 10 × kReadPerByteMs, end first with
    // kIoPending.
    const Case cases[] = {
        { "caller's time-out first", 10, 100, CSerial::kWaitTimeout, 100 },
        { "port's total time-out first", 10, 10000, CSerial::kIoPending,
            CSerial::kReadConstantMs + 10 * CSerial::kReadPerByteMs },
    };
    ASSERT_EQ(OpenDefault(serial), 0);
    // Both cases share one open port. The clock keeps its time between them, which is why
    // endedAtMs is measured from each read's own start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = StartRead(c.count, c.timeoutMs);
        AdvanceTo(c.endsAtMs);
        const ReadResult r = read.get();
        EXPECT_EQ(r.result, c.result);
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_EQ(r.endedAtMs, c.endsAtMs);
    }
}

TEST_F(SerialPort, OneReadTakesAThousandBytesAndNoMore)
{
    ASSERT_EQ(OpenDefault(serial), 0);
    std::vector<BYTE> requests;
    // The replies to four output reads together exceed 1000 bytes (asserted below), so the
    // 1000-byte read has more waiting than it asks for.
    for (int channel = 0; channel < 4; ++channel) {
        const auto r = OutputRead(channel);
        requests.insert(requests.end(), r.begin(), r.end());
    }
    const std::vector<BYTE> replies = Answer(requests);
    ASSERT_GT(replies.size(), 1000u);
    ASSERT_EQ(WriteAll(requests), 0);

    // A guard past the count shows the read never writes beyond it.
    std::vector<BYTE> in(1000 + 16, 0xCC);
    DWORD got = 0;
    EXPECT_EQ(serial.Read(in.data(), 1000, &got, 5000), 0);
    EXPECT_EQ(got, 1000u);
    EXPECT_EQ(testhex::Text(std::span(in).first(1000)), testhex::Text(std::span(replies).first(1000)));
    // All 16 guard bytes must still hold 0xCC after the read.
    EXPECT_EQ(std::count(in.begin() + 1000, in.end(), 0xCC), 16);
}

TEST_F(SerialPort, PurgeDropsWhatWasWaiting)
{
    ASSERT_EQ(OpenDefault(serial), 0);
    ASSERT_EQ(WriteAll(StatusPoll()), 0);
    // The reply has arrived before Purge, so there is input to drop. A 1-byte read with 50 ms
    // afterwards then times out empty.
    ASSERT_TRUE(pty->Responder().WaitForReplies(1));
    EXPECT_TRUE(serial.Purge());

    auto read = StartRead(1, 50);
    AdvanceTo(50);
    const ReadResult r = read.get();
    EXPECT_EQ(r.result, CSerial::kWaitTimeout);
    EXPECT_TRUE(r.bytes.empty());
}

TEST_F(SerialPort, ASecondOpenFailsWhileTheFirstHoldsThePort)
{
    ASSERT_EQ(OpenDefault(serial), 0);
    CSerial second;
    // A second CSerial on the same slave gets EBUSY and stays closed. Once the first closes, the
    // same object opens.
    EXPECT_EQ(OpenDefault(second), EBUSY);
    EXPECT_FALSE(second.IsOpen());
    serial.Close();
    EXPECT_EQ(OpenDefault(second), 0);
}

TEST_F(SerialPort, AClosedPortAnswersInvalidHandleAndTouchesNothing)
{
    BYTE data[4] = { 1, 2, 3, 4 };
    DWORD count = 1234;
    // On a port that was never opened, Write returns kErrorInvalidHandle and sets the last error.
    // It leaves the count at the caller's 1234. Read fails the same way, Close still returns 0,
    // and the emulator receives nothing.
    EXPECT_EQ(serial.Write(data, 4, &count, 100), CSerial::kErrorInvalidHandle);
    EXPECT_EQ(count, 1234u);
    EXPECT_EQ(serial.GetLastError(), CSerial::kErrorInvalidHandle);
    EXPECT_EQ(serial.Read(data, 4, &count, 100), CSerial::kErrorInvalidHandle);
    EXPECT_EQ(serial.Close(), 0);
    EXPECT_TRUE(pty->Responder().ReceivedFrames().empty());
}

TEST_F(SerialPort, HandshakeSetsTheFlowFlagsAndAnUnknownOneLeavesThemAndStillOpens)
{
    struct Case {
        const char* name;
        int handshake;
        LONG result;
        tcflag_t iflag;
        tcflag_t cflag;
    };
    // Each case first presets IXON|IXANY. None clears all three input flags and CRTSCTS. Hardware
    // sets only CRTSCTS. Software sets IXON|IXOFF and clears IXANY. The unknown value 3 returns
    // kInvalidArg, keeps IXON|IXANY and still leaves the port open with the speed, size and raw
    // mode applied.
    const Case cases[] = {
        { "none", CSerial::kHandshakeOff, 0, 0, 0 },
        { "hardware", CSerial::kHandshakeHardware, 0, 0, CRTSCTS },
        { "software", CSerial::kHandshakeSoftware, 0, IXON | IXOFF, 0 },
        { "unknown keeps what was set", 3, CSerial::kInvalidArg, IXON | IXANY, 0 },
    };
    // Termios settings belong to the terminal, not to a descriptor, so this second descriptor both
    // presets the flags and reads what CSerial applied.
    unixsock::Fd other(::open(pty->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(other.Valid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        termios before {};
        ASSERT_EQ(::tcgetattr(other.Get(), &before), 0);
        before.c_iflag = (before.c_iflag & ~(IXON | IXOFF | IXANY)) | IXON | IXANY;
        ASSERT_EQ(::tcsetattr(other.Get(), TCSANOW, &before), 0);

        EXPECT_EQ(OpenDefault(serial, c.handshake), c.result);
        EXPECT_EQ(serial.GetLastError(), c.result);
        EXPECT_TRUE(serial.IsOpen());
        termios after {};
        ASSERT_EQ(::tcgetattr(other.Get(), &after), 0);
        EXPECT_EQ(after.c_iflag & (IXON | IXOFF | IXANY), c.iflag);
        EXPECT_EQ(after.c_cflag & CRTSCTS, c.cflag);
        EXPECT_EQ(cfgetospeed(&after), B57600);
        EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(after.c_lflag & (ICANON | ECHO), 0u);
        // Closing after each case lets the next case open the port again.
        serial.Close();
    }
}

TEST_F(SerialPort, AnOpenWithSettingsThePortCannotTakeFailsAndLeavesItClosed)
{
    struct Case {
        const char* name;
        DWORD baud;
        BYTE dataBits, parity, stopBits;
    };
    // Each setting is rejected alone: baud 12345, 9 data bits, parity 5, and 1.5 stop bits with 8
    // data bits. Each must give EINVAL and leave the port closed.
    const Case cases[] = {
        { "baud", 12345, 8, CSerial::kNoParity, CSerial::kOneStopBit },
        { "data bits", 57600, 9, CSerial::kNoParity, CSerial::kOneStopBit },
        { "parity", 57600, 8, 5, CSerial::kOneStopBit },
        { "one and a half stop bits with 8 data bits", 57600, 8, CSerial::kNoParity, CSerial::kOne5StopBits },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(serial.Open(pty->SlavePath(), c.baud, c.dataBits, c.parity, c.stopBits, 0), EINVAL);
        EXPECT_FALSE(serial.IsOpen());
    }
    EXPECT_EQ(serial.Open("/dev/no-such-port", 57600, 8, 0, 0, 0), ENOENT);
    // The failed opens held nothing.
    CSerial other;
    EXPECT_EQ(OpenDefault(other), 0);
}

TEST_F(SerialPort, AbortReadEndsAReadInProgressAsShort)
{
    ASSERT_EQ(OpenDefault(serial), 0);
    auto read = StartRead(8, 10000);
    // Waiting for the reader to block on the clock makes the abort hit a read that is in progress.
    ASSERT_TRUE(clock.WaitForWaiters(1));
    serial.AbortRead();
    const ReadResult r = read.get();
    EXPECT_EQ(r.result, CSerial::kIoPending);
    EXPECT_TRUE(r.bytes.empty());
    // The clock never moved, so the aborted read ends at time 0, short and empty with kIoPending.
    EXPECT_EQ(r.endedAtMs, 0);
    serial.AbortRead(); // no read in progress: nothing
}

} // namespace
