// The emulator program under abuse: connections that never say what they
// are, descriptors running out, a host that goes with a reply waiting.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>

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
constexpr std::size_t kMaxUnidentified = 16; // the server's bound

// True once the server has closed the connection.
bool HungUp(const unixsock::Fd& fd)
{
    pollfd p { fd.Get(), POLLIN, 0 };
    if (::poll(&p, 1, 0) != 1) {
        return false;
    }
    BYTE byte = 0;
    return (p.revents & POLLHUP) != 0 || ::recv(fd.Get(), &byte, 1, MSG_DONTWAIT) == 0;
}

// A connection that says nothing; connecting is retried while the server's
// backlog is full.
unixsock::Fd ConnectSilently(const std::string& socket)
{
    unixsock::Fd fd;
    PumpUntil([&] {
        fd = unixsock::Connect(socket);
        return fd.Valid();
    });
    return fd;
}

HidReport PollReport()
{
    auto poll = BuildParamFrame(BLOCK_POLL, 0, 0);
    HidReport report {};
    EXPECT_TRUE(poll && poll->NextUsbChunk(report));
    return report;
}

bool AnswersThePoll(HidDevice& device)
{
    HidReport in {};
    if (!device.SetOutputReport(PollReport()) || !device.GetInputReport(in)) {
        return false;
    }
    const auto frames = ReadFrames(std::span<const BYTE>(in).subspan(1));
    return frames.size() == 1 && frames[0].Good() && frames[0].Class() == REPLY_DATA;
}

struct RecordingSink : IDeviceChangeSink {
    int notices = 0;
    void OnDeviceChange(UINT, const std::string&) override { ++notices; }
};

class EmulatorServerAbuseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        g_nLinkType = LINK_USB;
        ASSERT_TRUE(m_temp.isValid());
        m_socket = m_temp.filePath("processor.sock").toStdString();
        m_log = m_temp.filePath("frames.log").toStdString();
        m_path = virtualhid::DevicePath(m_socket);
        ::setenv(virtualhid::kEnvVariable, m_socket.c_str(), 1);
    }
    void TearDown() override
    {
        m_program.Stop();
        ::unsetenv(virtualhid::kEnvVariable);
    }

    std::unique_ptr<HidDevice> OpenWhenFree(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_ptr<HidDevice> device;
        PumpUntil(
            [&] {
                device = HidOpen(m_path).device;
                return device != nullptr;
            },
            limit);
        return device;
    }

    std::string LogText() const
    {
        std::ifstream log(m_log);
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    QTemporaryDir m_temp;
    std::string m_socket;
    std::string m_log;
    std::string m_path;
    EmulatorProgram m_program;
};

TEST_F(EmulatorServerAbuseTest, SilentConnectionsAreBoundedWhileOwnerAndWatcherStay)
{
    ASSERT_TRUE(m_program.Start(m_socket));
    RecordingSink sink;
    DeviceNotifier notifier(sink);
    ASSERT_TRUE(notifier.WatchesVirtual());
    auto device = OpenWhenFree();
    ASSERT_NE(device, nullptr);

    std::vector<unixsock::Fd> silent;
    for (std::size_t i = 0; i <= kMaxUnidentified; ++i) {
        silent.push_back(ConnectSilently(m_socket));
        ASSERT_TRUE(silent.back().Valid());
    }
    // One too many: the oldest goes at once, long before the time limit.
    ASSERT_TRUE(PumpUntil([&] { return HungUp(silent.front()); }));
    EXPECT_FALSE(HungUp(silent.back()));
    // The rest go when their time to speak is up.
    ASSERT_TRUE(PumpUntil([&] { return std::all_of(silent.begin(), silent.end(), HungUp); }));

    // The owner and the watcher idled as long and are still served.
    EXPECT_TRUE(AnswersThePoll(*device));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.notices, 0);
}

TEST_F(EmulatorServerAbuseTest, RunningOutOfDescriptorsBacksOffAndRecovers)
{
    ASSERT_TRUE(m_program.Start(m_socket, { "--log", m_log }));
    // Room for two more connections in the program.
    const auto open
        = std::distance(std::filesystem::directory_iterator("/proc/" + std::to_string(m_program.Pid()) + "/fd"),
            std::filesystem::directory_iterator {});
    const rlimit limit { static_cast<rlim_t>(open + 2), static_cast<rlim_t>(open + 2) };
    ASSERT_EQ(::prlimit(m_program.Pid(), RLIMIT_NOFILE, &limit, nullptr), 0);

    std::vector<unixsock::Fd> silent;
    for (int i = 0; i < 4; ++i) {
        silent.push_back(ConnectSilently(m_socket));
        ASSERT_TRUE(silent.back().Valid());
    }
    ASSERT_TRUE(PumpUntil([&] { return LogText().find("cannot accept") != std::string::npos; }));

    // The silent ones are closed in turn, and a host gets through.
    auto device = OpenWhenFree(std::chrono::seconds(20));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(AnswersThePoll(*device));
    // Failed accepts were spaced out, not retried at once (thousands a second).
    const std::string text = LogText();
    std::size_t failures = 0;
    for (std::size_t at = text.find("cannot accept"); at != std::string::npos;
         at = text.find("cannot accept", at + 1)) {
        ++failures;
    }
    EXPECT_LT(failures, 40u) << text;
}

TEST_F(EmulatorServerAbuseTest, WhatWaitedForAClosedHostIsDropped)
{
    ASSERT_TRUE(m_program.Start(m_socket));
    struct Case {
        const char* name;
        std::size_t sent; // bytes of the poll frame the first host sent before it went
    };
    const HidReport poll = PollReport();
    std::size_t frameLength = 0;
    for (std::size_t i = 1; i < poll.size(); ++i) {
        frameLength = poll[i] != 0 ? i : frameLength;
    }
    const Case cases[] = {
        { "a whole request, its reply unread", poll.size() },
        { "half a request", frameLength / 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = OpenWhenFree();
        ASSERT_NE(first, nullptr);
        HidReport part {};
        std::copy_n(poll.begin(), c.sent, part.begin());
        ASSERT_TRUE(first->SetOutputReport(part));
        first.reset();

        auto next = OpenWhenFree();
        ASSERT_NE(next, nullptr);
        HidReport in;
        in.fill(0xEE);
        EXPECT_TRUE(next->GetInputReport(in));
        EXPECT_EQ(in, HidReport {}); // nothing waits for the new host
        EXPECT_TRUE(AnswersThePoll(*next)); // and its own request is read whole
    }
}

} // namespace
