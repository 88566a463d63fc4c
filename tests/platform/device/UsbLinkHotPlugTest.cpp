// The USB link over the virtual HID device served by the emulator program:
// arrivals and removals come from the device notifier, another copy of the
// program is a child process that holds the device.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/DevicePath.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "platform/device/VirtualHidProtocol.h"
#include "tests/platform/device/EventPump.h"
#include "tests/support/EmulatorProgram.h"
#include "tests/support/RecordingLinkOwner.h"
#include "tests/support/RecordingUsbLinkView.h"

namespace
{

bool Has(const std::vector<LinkMessage>& messages, UINT message)
{
    for (const auto& m : messages) {
        if (m.message == message) {
            return true;
        }
    }
    return false;
}

class UsbLinkHotPlugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        InitDefaultData();
        g_nLinkType = LINK_USB;
        g_bHidOpen = 0;
        g_bLinkSynced = 0;
        g_nLastUpgradeItem = 0;
        StoreDevicePath("");
        char pattern[] = "/tmp/sabreli-link-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_socket = m_dir + "/processor.sock";
        m_path = virtualhid::DevicePath(m_socket);
        ::setenv(virtualhid::kEnvVariable, m_socket.c_str(), 1);
        engine.SetOwner(&owner);
        link = std::make_unique<CUsbLink>(engine, model, owner, view, source);
        link->RegisterHidNotification();
    }

    void TearDown() override
    {
        link->StopLink(true);
        link.reset();
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
        }
        m_holder.Kill();
        m_program.Stop();
        ::unsetenv(virtualhid::kEnvVariable);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        g_bHidOpen = 0;
        StoreDevicePath("");
    }

    bool IdentityRead()
    {
        return PumpUntil([&] { return Has(owner.Messages(), WM_LINK_IDENTITY); });
    }

    std::string m_dir;
    std::string m_socket;
    std::string m_path;
    EmulatorProgram m_program;
    HidHolderProgram m_holder;
    SystemHidSource source;
    RecordingLinkOwner owner;
    RecordingView view;
    CKTVCommand engine;
    CKTV_Data model;
    std::unique_ptr<CUsbLink> link;
};

TEST_F(UsbLinkHotPlugTest, ArrivingProcessorIsTakenAndItsRemovalClosesTheLink)
{
    ASSERT_TRUE(m_program.Start(m_socket)); // arrives while the view watches
    ASSERT_TRUE(IdentityRead());
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(LoadDevicePath(), m_path);
    EXPECT_EQ(g_bLinkSynced.load(), 0);
    EXPECT_EQ(view.Take(), std::vector<std::string> { "connect on" });

    m_program.Signal(SIGUSR1); // unplugged
    ASSERT_TRUE(PumpUntil([&] { return !link->IsConnected(); }));
    EXPECT_FALSE(link->IsDeviceOpen());
    EXPECT_FALSE(link->Worker().HasWorker());
    const auto shown = view.Take();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "message 'unable to connect'");
    EXPECT_FALSE(Has(owner.Messages(), WM_LINK_FAILED));
}

TEST_F(UsbLinkHotPlugTest, ProcessorHeldByAnotherCopyIsIgnoredUntilThatCopyDies)
{
    ASSERT_TRUE(m_program.Start(m_socket));
    ASSERT_TRUE(IdentityRead()); // its arrival is behind us
    ASSERT_TRUE(link->StopLink(true));
    link->CloseUsbLink();
    ASSERT_TRUE(PumpUntil([&] { return HidOpen(m_path).device != nullptr; })); // the server saw the close
    owner.Take();

    ASSERT_TRUE(m_holder.Start(m_path));
    EXPECT_FALSE(link->FindHidDevice()) << "the search is refused, silently";
    EXPECT_EQ(link->LastOpenError(), HidOpenError::Busy);
    // (An unplug would end the holder's hold: its arrival comes through the sink.)
    link->OnDeviceChange(DBT_DEVICEARRIVAL, m_path);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->IsDeviceOpen());

    // Once the server has seen the holder die (it learns of it a little
    // later), an arrival takes the processor.
    m_holder.Kill();
    ASSERT_TRUE(PumpUntil([&] {
        link->OnDeviceChange(DBT_DEVICEARRIVAL, m_path);
        return link->IsConnected();
    }));
    ASSERT_TRUE(IdentityRead());
    EXPECT_TRUE(link->IsConnected());
}

} // namespace
