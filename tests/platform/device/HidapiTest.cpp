// The hidraw side where no processor is present: enumeration and failed opens.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <hidapi/hidapi.h>

#include "platform/device/HidDevice.h"
#include "platform/device/HidrawDevice.h"

namespace
{
// Returns true as soon as any entry in /dev has a name starting with "hidraw". If /dev cannot be
// read, the error goes into ec, the iteration is empty, and the result is false.
bool HidrawNodesExist()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        if (entry.path().filename().string().starts_with("hidraw")) {
            return true;
        }
    }
    return false;
}

class HidapiTest : public ::testing::Test
{
protected:
    // Removes SABRELI_VIRTUAL_HID before each test, so every test starts without it set, whatever
    // the surrounding environment held.
    void SetUp() override { ::unsetenv("SABRELI_VIRTUAL_HID"); }
};
} // namespace

TEST_F(HidapiTest, EnumerationListsNoProcessor)
{
    const auto devices = HidEnumerate();
    for (const auto& d : devices) {
        // No listed device may carry the processor's vendor and product pair, and every entry must
        // have a path. The path is streamed into the message so a failure names the device.
        EXPECT_FALSE(d.vendorId == kProcessorVendorId && d.productId == kProcessorProductId) << d.path;
        EXPECT_FALSE(d.path.empty());
    }
    // An empty list is required only when the machine has no hidraw nodes at all. Where nodes
    // exist, other HID devices may rightly be listed.
    if (!HidrawNodesExist()) {
        EXPECT_TRUE(devices.empty());
    }
}

TEST_F(HidapiTest, OpeningWhatIsNoHidDeviceFailsCleanly)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::filesystem::path dir(temp.path().toStdString());
    const std::string plainFile = (dir / "not-a-device").string();
    // One byte makes the file exist and open, which puts it apart from the missing paths in the
    // cases below.
    std::ofstream(plainFile) << "x";

    struct Case {
        std::string path;
        HidOpenError error;
    };
    // Every case expects a null device and a non-empty message. Missing paths, the empty path and
    // a virtual-hid: path whose socket does not exist all give NotFound. Only the existing plain
    // file gives Failed.
    const Case cases[] = {
        { "/dev/hidraw-sabreli-missing", HidOpenError::NotFound },
        { (dir / "missing").string(), HidOpenError::NotFound },
        { "", HidOpenError::NotFound },
        { plainFile, HidOpenError::Failed }, // opens, but hidapi refuses it
        { "virtual-hid:" + (dir / "no-socket").string(), HidOpenError::NotFound },
    };
    for (const auto& c : cases) {
        const HidOpenResult r = HidOpen(c.path);
        EXPECT_EQ(r.device, nullptr) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
        EXPECT_FALSE(r.message.empty()) << c.path;
    }
}

TEST_F(HidapiTest, PermissionFailureNamesTheUdevRule)
{
    char pattern[] = "/tmp/sabreli-hidperm-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    // Others get execute on the directory so a process running as another user can reach the node
    // inside. The node itself is then limited to owner read and write, so that user's open is
    // refused.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    const std::string node = (dir / "hidraw9").string();
    std::ofstream(node) << "x";
    std::filesystem::permissions(node, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // True only when the open fails as PermissionDenied and the message holds both the system's
    // text and the name of the udev rule file.
    const auto refused = [&] {
        const HidOpenResult r = HidOpen(node);
        return r.device == nullptr && r.error == HidOpenError::PermissionDenied
            && r.message.find("Permission denied") != std::string::npos
            && r.message.find("70-sabreli-processor.rules") != std::string::npos;
    };
    if (::geteuid() == 0) {
        // Root opens any node: check as an ordinary user in a child process.
        EXPECT_EXIT(
            {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                    // Exit code 2 means the privilege drop failed, 1 means the open was not
                    // refused, and 0 passes. EXPECT_EXIT runs this block in a child, so the test
                    // process keeps root.
                    std::_Exit(2);
                }
                std::_Exit(refused() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    } else {
        EXPECT_TRUE(refused());
    }
    std::filesystem::remove_all(dir);
}

// What hidapi says of a failed open reaches the message whole.
TEST_F(HidapiTest, AFailedOpensReasonIsHidapisOwnText)
{
    ASSERT_EQ(hid_init(), 0);
    const std::string path = "/dev/hidraw-sabreli-missing";
    // The open of a missing node must fail first, so that hidapi has a failure to report.
    ASSERT_EQ(hid_open_path(path.c_str()), nullptr);
    // The test requires that HidapiError with a null device return text containing the failed
    // path, that is, the reason hidapi gave for that open.
    const std::string reason = HidapiError(nullptr);
    EXPECT_NE(reason.find(path), std::string::npos) << reason;
}
