// The HID layer against the emulator program over its socket: enumeration,
// reports, unshared opens, removal and arrival notices, failures in flight.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "platform/device/DeviceNotifier.h"
#include "platform/device/HidDevice.h"
#include "platform/device/UnixSocket.h"
#include "platform/device/VirtualHidProtocol.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"
#include "tests/platform/device/EventPump.h"
#include "tests/support/EmulatorProgram.h"
#include "tests/support/FrameReader.h"

namespace
{
// One device-change callback as received: the event code and the device path, kept in arrival
// order so tests can check that a removal precedes an arrival.
struct Notice {
    UINT event;
    std::string path;
};

// Records every notice the notifier delivers; notices only grow, so a test waits on their count
// and then checks exactly how many arrived.
struct RecordingSink : IDeviceChangeSink {
    std::vector<Notice> notices;
    void OnDeviceChange(UINT event, const std::string& path) override { notices.push_back({ event, path }); }
};

// Builds the poll frame and takes its first USB chunk as the output report; if building or
// chunking fails, the expectation fails and the report stays all zeros.
HidReport PollReport()
{
    auto poll = BuildParamFrame(BLOCK_POLL, 0, 0);
    HidReport report {};
    EXPECT_TRUE(poll && poll->NextUsbChunk(report));
    return report;
}

// Sends the status poll and answers the frames of the input report that follows.
std::vector<ParsedFrame> PollStatus(HidDevice& device)
{
    if (!device.SetOutputReport(PollReport())) {
        ADD_FAILURE() << "output report: " << device.LastError();
        return {};
    }
    HidReport in {};
    if (!device.GetInputReport(in)) {
        ADD_FAILURE() << "input report: " << device.LastError();
        return {};
    }
    // Byte 0 of a report is its id (a report with byte 0 set to 1 is refused below), so frames are
    // parsed from byte 1 on.
    return ReadFrames(std::span<const BYTE>(in).subspan(1));
}

bool IsStatusReply(const std::vector<ParsedFrame>& frames)
{
    // A status reply is exactly one good data frame from the system block with a 12-byte payload;
    // byte 11 of that payload carries the input source the emulator was started with.
    return frames.size() == 1 && frames[0].Good() && frames[0].Class() == REPLY_DATA
        && frames[0].header.block == BLOCK_SYSTEM && frames[0].payload.size() == 12;
}

class VirtualHidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh directory from mkdtemp, which replaces the X's in place, so the
        // socket and log of one test never meet another's.
        EnsureApplication();
        g_nLinkType = LINK_USB;
        char pattern[] = "/tmp/sabreli-vhid-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_socket = m_dir + "/processor.sock";
        m_log = m_dir + "/frames.log";
        // The device path is derived from the socket path, and the environment variable points the
        // HID layer at the same socket.
        m_path = virtualhid::DevicePath(m_socket);
        ::setenv(virtualhid::kEnvVariable, m_socket.c_str(), 1);
    }

    void TearDown() override
    {
        // The program is stopped before its directory, which holds the socket, is removed; the
        // error_code overload keeps remove_all from throwing if the directory is already gone.
        m_program.Stop();
        ::unsetenv(virtualhid::kEnvVariable);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    bool Listed() const
    {
        // True when enumeration shows this test's device path; the tests use it before starting,
        // after removal and after arrival.
        for (const auto& d : HidEnumerate()) {
            if (d.path == m_path) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<HidDevice> Open()
    {
        // On failure the expectation carries the open's message and a null device is returned, so
        // callers must ASSERT on the result before using it.
        HidOpenResult r = HidOpen(m_path);
        EXPECT_NE(r.device, nullptr) << r.message;
        return std::move(r.device);
    }

    // Every input and output call on a device that went away fails, and a
    // failed input report leaves no byte of what the buffer held.
    static void ExpectIoErrors(HidDevice& device)
    {
        EXPECT_FALSE(device.SetOutputReport(PollReport()));
        EXPECT_FALSE(device.LastError().empty());
        HidReport in;
        // The buffer is filled with 0xEE first, so only a clearing of the whole buffer can make it
        // compare equal to an all-zero report.
        in.fill(0xEE);
        EXPECT_FALSE(device.GetInputReport(in));
        EXPECT_EQ(in, HidReport {});
    }

    std::string m_dir;
    std::string m_socket;
    std::string m_log;
    std::string m_path;
    EmulatorProgram m_program;
};
} // namespace

TEST_F(VirtualHidTest, EnumerationListsTheEmulatorWithTheProcessorsIds)
{
    // Nothing is listed before the program starts; after it starts the path must appear exactly
    // once, with the emulator's ids.
    EXPECT_FALSE(Listed());
    ASSERT_TRUE(m_program.Start(m_socket));

    int found = 0;
    for (const auto& d : HidEnumerate()) {
        if (d.path == m_path) {
            ++found;
            EXPECT_EQ(d.vendorId, 0x0483);
            EXPECT_EQ(d.productId, 0x5750);
            EXPECT_EQ(d.releaseNumber, 0x0200);
        }
    }
    EXPECT_EQ(found, 1);
}

TEST_F(VirtualHidTest, StatusPollIsAnsweredInAnInputReportAndLogged)
{
    // The program is started with input source 2, which must come back in payload byte 11, and
    // with a log file that is read at the end.
    ASSERT_TRUE(m_program.Start(m_socket, { "--log", m_log, "--input-source", "2" }));
    auto device = Open();
    ASSERT_NE(device, nullptr);

    const auto frames = PollStatus(*device);
    ASSERT_TRUE(IsStatusReply(frames));
    EXPECT_EQ(frames[0].header.channel, SYS_STATUS);
    EXPECT_EQ(frames[0].payload[11], 2); // the input source it was told

    // Nothing pending: a report of zeros, no repeat of the last one.
    HidReport in;
    in.fill(0xEE);
    EXPECT_TRUE(device->GetInputReport(in));
    EXPECT_EQ(in, HidReport {});

    // The device is closed and the program stopped before the log is read, so the log is complete
    // when its text is searched.
    device.reset();
    m_program.Stop();
    std::ifstream log(m_log);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("frame 1: class B4"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(": A2 A2 A2 A3 B4"), std::string::npos) << text.str();
}

TEST_F(VirtualHidTest, OpenIsUnshared)
{
    ASSERT_TRUE(m_program.Start(m_socket));
    auto first = Open();
    ASSERT_NE(first, nullptr);

    const HidOpenResult second = HidOpen(m_path);
    // A second open while the first is held fails with Busy and does not disturb the first, which
    // still answers a poll.
    EXPECT_EQ(second.device, nullptr);
    EXPECT_EQ(second.error, HidOpenError::Busy);
    EXPECT_TRUE(IsStatusReply(PollStatus(*first)));

    first.reset();
    // The server learns of the close asynchronously.
    HidOpenResult third;
    // PumpUntil retries the open while it processes events, because the close of the first device
    // reaches the server only some time later.
    EXPECT_TRUE(PumpUntil([&] {
        third = HidOpen(m_path);
        return third.device != nullptr;
    }));
}

TEST_F(VirtualHidTest, RemovalAndArrivalAreNotifiedAndRemovalFailsIo)
{
    struct Case {
        const char* name;
        int removeSignal; // sent to the emulator to take it away
        // SIGTERM and SIGKILL end the process, so a new program must bring the device back;
        // SIGUSR1 only unplugs, and a second SIGUSR1 plugs it in again.
        bool restart; // back by a new program (else SIGUSR1 plugs it in again)
    };
    const Case cases[] = {
        { "stopped", SIGTERM, true },
        { "killed", SIGKILL, true },
        { "unplugged", SIGUSR1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_program.Start(m_socket));
        RecordingSink sink;
        DeviceNotifier notifier(sink);
        ASSERT_TRUE(notifier.WatchesVirtual());
        auto device = Open();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(IsStatusReply(PollStatus(*device)));

        m_program.Signal(c.removeSignal);
        if (c.restart) {
            // For cases that end the process, its exit is collected before waiting for the removal
            // notice.
            m_program.Reap();
        }
        ASSERT_TRUE(PumpUntil([&] { return !sink.notices.empty(); }));
        EXPECT_EQ(sink.notices[0].event, DBT_DEVICEREMOVECOMPLETE);
        EXPECT_EQ(sink.notices[0].path, m_path);
        ExpectIoErrors(*device);
        EXPECT_FALSE(Listed());
        // While the device is away, a stale handle fails all I/O, enumeration no longer lists the
        // path and a new open reports NotFound rather than Busy.
        EXPECT_EQ(HidOpen(m_path).error, HidOpenError::NotFound);

        if (c.restart) {
            ASSERT_TRUE(m_program.Start(m_socket));
        } else {
            m_program.Signal(SIGUSR1);
        }
        ASSERT_TRUE(PumpUntil([&] { return sink.notices.size() >= 2; }));
        // Exactly two notices per case: any duplicate removal or arrival would make the count
        // larger than 2.
        ASSERT_EQ(sink.notices.size(), 2u);
        EXPECT_EQ(sink.notices[1].event, DBT_DEVICEARRIVAL);
        EXPECT_EQ(sink.notices[1].path, m_path);
        EXPECT_TRUE(Listed());
        device = Open();
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(IsStatusReply(PollStatus(*device)));
        device.reset();
        // Each case stops its program, so the next case starts from a program that is not running
        // and a fresh sink and notifier.
        m_program.Stop();
    }
}

// Unplugged and back before the notifier reads a single event: both notices
// still come, the removal first.
TEST_F(VirtualHidTest, AnUnplugAndReplugReadTogetherAreARemovalThenAnArrival)
{
    ASSERT_TRUE(m_program.Start(m_socket));
    RecordingSink sink;
    DeviceNotifier notifier(sink);
    ASSERT_TRUE(notifier.WatchesVirtual());
    // Sleeps in 10 ms steps for at most 1500 steps, about 15 s, without pumping events, so the
    // notifier delivers nothing while it waits.
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    m_program.Signal(SIGUSR1);
    // The socket file disappears on an unplug; a listening socket marks the plug-in that follows.
    ASSERT_TRUE(waitFor([&] { return !std::filesystem::exists(m_socket); }));
    m_program.Signal(SIGUSR1);
    ASSERT_TRUE(waitFor([&] { return unixsock::IsListening(m_socket); }));
    // Both changes have happened, but nothing has been delivered yet, because the notifier only
    // reports during PumpUntil.
    ASSERT_TRUE(sink.notices.empty()); // nothing read yet
    ASSERT_TRUE(PumpUntil([&] { return sink.notices.size() >= 2; }));
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices[0].event, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(sink.notices[1].event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(sink.notices[1].path, m_path);
    auto device = Open();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(IsStatusReply(PollStatus(*device)));
}

TEST_F(VirtualHidTest, RemovalWhileAReplyIsInFlightIsAnError)
{
    // The emulator takes the poll, then unplugs before its reply is read; it
    // comes back by itself shortly after.
    ASSERT_TRUE(m_program.Start(m_socket, { "--unplug-after", "1", "--replug-after", "100" }));
    RecordingSink sink;
    DeviceNotifier notifier(sink);
    auto device = Open();
    ASSERT_NE(device, nullptr);

    EXPECT_TRUE(device->SetOutputReport(PollReport()));
    HidReport in;
    in.fill(0xEE);
    // The reply is lost with the device, so the input report fails and its buffer is cleared
    // instead of keeping the 0xEE fill.
    EXPECT_FALSE(device->GetInputReport(in));
    EXPECT_EQ(in, HidReport {});

    ASSERT_TRUE(PumpUntil([&] { return sink.notices.size() >= 2; }));
    EXPECT_EQ(sink.notices[0].event, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(sink.notices[1].event, DBT_DEVICEARRIVAL);
    // The old handle is left dead; a new open after the arrival must answer a poll.
    EXPECT_TRUE(IsStatusReply(PollStatus(*Open())));
}

TEST_F(VirtualHidTest, ADeviceThatStopsAnsweringFailsInsteadOfHanging)
{
    ASSERT_TRUE(m_program.Start(m_socket));
    auto device = Open();
    ASSERT_NE(device, nullptr);
    // SIGSTOP freezes the process while its socket stays open, so only the reply time-out can end
    // the read.
    m_program.Signal(SIGSTOP);

    HidReport in;
    in.fill(0xEE);
    EXPECT_FALSE(device->GetInputReport(in)); // after the reply time-out
    EXPECT_EQ(in, HidReport {});
    // After the time-out the handle treats the device as gone, and even the output report now
    // fails.
    EXPECT_FALSE(device->SetOutputReport(PollReport())); // taken as gone
    // Resumes the frozen process so that TearDown can stop it.
    m_program.Signal(SIGCONT);
}

TEST_F(VirtualHidTest, MalformedReportsAreRefusedOnBothSides)
{
    ASSERT_TRUE(m_program.Start(m_socket));
    auto device = Open();
    ASSERT_NE(device, nullptr);

    // Client side: nothing goes out for a report of the wrong size or id.
    std::vector<BYTE> shortReport(312, 0);
    HidReport wrongId {};
    wrongId[0] = 1;
    EXPECT_FALSE(device->SetOutputReport(shortReport));
    EXPECT_FALSE(device->SetOutputReport(wrongId));
    std::vector<BYTE> smallBuffer(100, 0xEE);
    EXPECT_FALSE(device->GetInputReport(smallBuffer));
    EXPECT_EQ(smallBuffer, std::vector<BYTE>(100, 0));
    EXPECT_TRUE(IsStatusReply(PollStatus(*device)));
    device.reset();

    // Server side: a raw client sends messages of every wrong length.
    unixsock::Fd raw;
    // A raw client connects and acquires the device, retrying until the server answers kYes,
    // because the release of the closed handle reaches the server only later.
    ASSERT_TRUE(PumpUntil([&] {
        raw = unixsock::Connect(m_socket);
        const BYTE acquire[] = { virtualhid::kAcquire };
        BYTE answer[virtualhid::kMaxMessage];
        return raw.Valid() && unixsock::SendMessage(raw.Get(), acquire, 1000)
            && unixsock::ReceiveMessage(raw.Get(), answer, 1000) == 1 && answer[0] == virtualhid::kYes;
    }));
    // An output message that is too short, one byte over the maximum, far over it, a two-byte
    // input message and a message with an unknown type byte; each must be refused with a single
    // kNo.
    const std::vector<std::vector<BYTE>> bad = {
        { virtualhid::kOutput, 0, 1, 2 },
        std::vector<BYTE>(virtualhid::kMaxMessage + 1, virtualhid::kOutput),
        std::vector<BYTE>(4000, virtualhid::kOutput),
        { virtualhid::kInput, 0 },
        { 'Z' },
    };
    for (const auto& message : bad) {
        ASSERT_TRUE(unixsock::SendMessage(raw.Get(), message, 1000));
        BYTE answer[virtualhid::kMaxMessage];
        ASSERT_EQ(unixsock::ReceiveMessage(raw.Get(), answer, 1000), 1) << message.size();
        EXPECT_EQ(answer[0], virtualhid::kNo) << message.size();
    }
    // And it still answers a good one.
    std::vector<BYTE> output { virtualhid::kOutput };
    const HidReport poll = PollReport();
    output.insert(output.end(), poll.begin(), poll.end());
    ASSERT_TRUE(unixsock::SendMessage(raw.Get(), output, 1000));
    BYTE answer[virtualhid::kMaxMessage];
    ASSERT_EQ(unixsock::ReceiveMessage(raw.Get(), answer, 1000), 1);
    EXPECT_EQ(answer[0], virtualhid::kYes);
}

TEST_F(VirtualHidTest, FaultOptionsShapeTheFirstReply)
{
    struct Case {
        std::vector<std::string> options;
        std::function<bool(const HidReport&, const std::vector<ParsedFrame>&)> expected;
    };
    // Each case starts the emulator with one fault option and checks the first reply, either in
    // the raw report or in its parsed frames.
    const Case cases[] = {
        { { "--no-reply", "1" }, [](const HidReport& r, const auto&) { return r == HidReport {}; } },
        { { "--resend", "1" },
            [](const HidReport&, const auto& f) { return f.size() == 1 && f[0].Class() == REPLY_RETRY; } },
        { { "--bad-checksum", "1" },
            [](const HidReport&, const auto& f) { return f.size() == 1 && !f[0].checksumOk && f[0].trailerOk; } },
        { { "--bad-trailer", "forever" },
            [](const HidReport&, const auto& f) { return f.size() == 1 && f[0].checksumOk && !f[0].trailerOk; } },
        { { "--garbage", "1", "--garbage-bytes", "0102" },
            [](const HidReport& r, const auto& f) {
                // The two garbage bytes take report bytes 1 and 2, and the frame starts at byte 3
                // and still parses as a status reply.
                return r[1] == 0x01 && r[2] == 0x02 && r[3] == 0xA2 && IsStatusReply(f);
            } },
        { { "--outdated-firmware", "1" },
            [](const HidReport&, const auto& f) {
                return f.size() == 1 && f[0].Class() == REPLY_DATA && f[0].payload.empty();
            } },
    };
    for (const auto& c : cases) {
        // The trace names the case by its first option.
        SCOPED_TRACE(c.options[0]);
        ASSERT_TRUE(m_program.Start(m_socket, c.options));
        auto device = Open();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->SetOutputReport(PollReport()));
        HidReport in;
        ASSERT_TRUE(device->GetInputReport(in));
        EXPECT_TRUE(c.expected(in, ReadFrames(std::span<const BYTE>(in).subspan(1))));
        device.reset();
        m_program.Stop();
    }
}
