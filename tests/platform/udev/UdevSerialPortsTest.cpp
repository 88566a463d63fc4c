// Serial port discovery's udev walk against a udev test bed (umockdev's
// preload library; run under umockdev-wrapper), and once against the
// machine's own udev.

#include <gtest/gtest.h>

#include <umockdev.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/device/SerialPortInfo.h"

namespace
{

class UdevTestBed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* preload = std::getenv("LD_PRELOAD");
        // Without the preload library, the test bed's devices are invisible to any udev caller, so
        // the walk would read the real machine instead; the assertion ends SetUp before a test bed
        // is made.
        ASSERT_TRUE(preload && std::strstr(preload, "umockdev")) << "run under umockdev-wrapper (ctest does)";
        bed = umockdev_testbed_new();
    }
    void TearDown() override
    {
        // bed stays null when the assertion in SetUp failed before the test bed was created.
        if (bed) {
            g_object_unref(bed);
        }
    }

    // Adds a device and answers its sysfs path (owned by the test bed's strings).
    std::string Add(const char* subsystem, const char* name, const std::string& parent,
        std::vector<const char*> attributes, std::vector<const char*> properties)
    {
        // umockdev_testbed_add_devicev takes flat, null-terminated name/value arrays, so both
        // vectors hold name, value, name, value… and need the closing nullptr.
        attributes.push_back(nullptr);
        properties.push_back(nullptr);
        // An empty parent becomes nullptr, which adds a top-level device; the returned path is
        // newly allocated, copied into out and freed below.
        gchar* path = umockdev_testbed_add_devicev(bed, subsystem, name, parent.empty() ? nullptr : parent.c_str(),
            const_cast<gchar**>(attributes.data()), const_cast<gchar**>(properties.data()));
        // On failure the test goes on with an empty path, so any child added under it lands at the
        // top level.
        EXPECT_NE(path, nullptr) << name;
        std::string out = path ? path : "";
        g_free(path);
        return out;
    }

    UMockdevTestbed* bed = nullptr;
};

// The tree gives hardware parents (USB interface, PCI, platform) to four serial ports and none to
// tty0, ptmx and console; the expected list keeps ttyS0, ttyS4 and ttyUSB0 and leaves out ttyS1,
// whose type is 0, and the three parentless terminals.
TEST_F(UdevTestBed, ListsHardwareSerialPortsWithTheirNamesFlagsAndDescriptions)
{
    const std::string usb
        = Add("usb", "1-1", "", { "idVendor", "0403", "idProduct", "6001" }, { "DEVTYPE", "usb_device" });
    const std::string usbIf = Add("usb", "1-1:1.0", usb, {}, { "DEVTYPE", "usb_interface" });
    Add("tty", "ttyUSB0", usbIf, { "dev", "188:0" },
        { "DEVNAME", "/dev/ttyUSB0", "ID_MODEL_FROM_DATABASE", "FT232 Serial (UART) IC", "ID_MODEL", "FT232R" });
    const std::string pci = Add("pci", "0000:00:16.3", "", { "vendor", "0x8086" }, {});
    Add("tty", "ttyS4", pci, { "dev", "4:68", "type", "4" }, { "DEVNAME", "/dev/ttyS4" });
    const std::string platform = Add("platform", "serial8250", "", {}, {});
    Add("tty", "ttyS0", platform, { "dev", "4:64", "type", "4" }, { "DEVNAME", "/dev/ttyS0" });
    Add("tty", "ttyS1", platform, { "dev", "4:65", "type", "0" }, { "DEVNAME", "/dev/ttyS1" });
    Add("tty", "tty0", "", { "dev", "4:0" }, { "DEVNAME", "/dev/tty0" });
    Add("tty", "ptmx", "", { "dev", "5:2" }, { "DEVNAME", "/dev/ptmx" });
    Add("tty", "console", "", { "dev", "5:1" }, { "DEVNAME", "/dev/console" });

    std::vector<SerialPortInfo> ports;
    // An empty returned string is what the test takes as success.
    EXPECT_EQ(EnumerateSerialPorts(ports, false), "");
    // Sorting by port name makes the check independent of walk order; ttyS0 < ttyS4 < ttyUSB0
    // because '4' sorts before 'U'.
    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.portName < b.portName; });
    struct Expected {
        const char* path;
        const char* name;
        int usb;
        const char* description;
    };
    // ttyUSB0's description is expected from ID_MODEL_FROM_DATABASE, not ID_MODEL; ports with no
    // such property fall back to their name.
    const Expected expected[] = {
        { "/dev/ttyS0", "ttyS0", 0, "ttyS0" },
        { "/dev/ttyS4", "ttyS4", 0, "ttyS4" },
        { "/dev/ttyUSB0", "ttyUSB0", 1, "FT232 Serial (UART) IC" },
    };
    ASSERT_EQ(ports.size(), std::size(expected));
    for (std::size_t i = 0; i < ports.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(ports[i].devicePath, expected[i].path);
        EXPECT_EQ(ports[i].portName, expected[i].name);
        EXPECT_EQ(ports[i].displayName, expected[i].name);
        EXPECT_EQ(ports[i].usb, expected[i].usb);
        EXPECT_EQ(ports[i].description, expected[i].description);
    }
}

// Whatever hardware the machine has, the walk must succeed, give every port a name and list no
// pseudo-terminal, ptmx, console or tty0.
TEST(UdevMachine, TheRealWalkSucceedsAndListsNoVirtualTerminal)
{
    std::vector<SerialPortInfo> ports;
    EXPECT_EQ(EnumerateSerialPorts(ports, false), "");
    for (const SerialPortInfo& p : ports) {
        SCOPED_TRACE(p.devicePath);
        EXPECT_FALSE(p.devicePath.starts_with("/dev/pts/"));
        EXPECT_NE(p.portName, "ptmx");
        EXPECT_NE(p.portName, "console");
        EXPECT_NE(p.portName, "tty0");
        EXPECT_FALSE(p.portName.empty());
    }
}

} // namespace
