// Serial port discovery through its replaceable source: the filtering of tty
// devices, the name and description rules, the busy check, and failures.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/device/SerialPort.h"
#include "platform/device/SerialPortInfo.h"
#include "platform/device/UdevSerialPorts.h"
#include "tests/support/EmulatorPty.h"

namespace
{

// Builds a SerialPortInfo in field order: device path, port name, display name, usb flag,
// description.
SerialPortInfo Port(std::string path, std::string name, std::string display, int usb, std::string description)
{
    return { std::move(path), std::move(name), std::move(display), usb, std::move(description) };
}

// Compares the five fields one at a time so a failure names the field that differs.
void ExpectPort(const SerialPortInfo& p, const SerialPortInfo& e)
{
    EXPECT_EQ(p.devicePath, e.devicePath);
    EXPECT_EQ(p.portName, e.portName);
    EXPECT_EQ(p.displayName, e.displayName);
    EXPECT_EQ(p.usb, e.usb);
    EXPECT_EQ(p.description, e.description);
}

TEST(SerialPortNames, DescriptionRule)
{
    struct Case {
        const char* name;
        SerialPortInfo in;
        std::string display;
        std::string description;
    };
    // The rule these cases trace: an empty display name takes the port name, and an empty
    // description takes the display name. A trailing parenthesised part with text before it is
    // then cut together with the space, so "Communications Port (COM1)" becomes "Communications
    // Port". A parenthesis at position 0, one never closed, or one not at the end is kept.
    const Case cases[] = {
        { "cut before the parenthesis", Port("", "COM1", "", 0, "Communications Port (COM1)"), "COM1",
            "Communications Port" },
        { "empty description takes the display name, then the cut", Port("", "x", "Communications Port (COM1)", 0, ""),
            "Communications Port (COM1)", "Communications Port" },
        { "empty description and display name take the port name", Port("", "ttyS4", "", 0, ""), "ttyS4", "ttyS4" },
        { "parenthesis at the start stays", Port("", "p", "d", 0, "(x)"), "d", "(x)" },
        { "no closing parenthesis at the end stays", Port("", "p", "d", 0, "a (b"), "d", "a (b" },
        { "inner parenthesis not at the end stays", Port("", "p", "d", 0, "FT232 Serial (UART) IC"), "d",
            "FT232 Serial (UART) IC" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialPortInfo p = c.in;
        // FillPortNames changes the record in place, so each case works on its own copy of the
        // input.
        FillPortNames(p);
        EXPECT_EQ(p.displayName, c.display);
        EXPECT_EQ(p.description, c.description);
    }
    // A bare tty name is turned into its node under /dev.
    EXPECT_EQ(SerialPortPath("ttyUSB0"), "/dev/ttyUSB0");
}

TEST(SerialPortFromTty, ListsHardwarePortsOnly)
{
    struct Case {
        const char* name;
        TtyDeviceFacts tty;
        std::optional<SerialPortInfo> port;
    };
    // The expected results require the following. A record without the third flag set is dropped.
    // The fourth flag becomes usb 1. The optional number keeps a non-USB port when it is non-zero
    // (4 is kept, 0 is dropped). Consoles, pseudo-terminals and an empty node are dropped. Of the
    // two model strings the first wins when both are set, and the second is used when the first is
    // empty.
    const Case cases[] = {
        { "USB adapter, database model first",
            { "/dev/ttyUSB0", "ttyUSB0", true, true, std::nullopt, "FT232 Serial (UART) IC", "FT232R_USB_UART" },
            Port("/dev/ttyUSB0", "ttyUSB0", "ttyUSB0", 1, "FT232 Serial (UART) IC") },
        { "USB modem, model only", { "/dev/ttyACM0", "ttyACM0", true, true, std::nullopt, "", "Modem_X" },
            Port("/dev/ttyACM0", "ttyACM0", "ttyACM0", 1, "Modem_X") },
        { "PCI UART", { "/dev/ttyS4", "ttyS4", true, false, 4, "", "" }, Port("/dev/ttyS4", "ttyS4", "ttyS4", 0, "") },
        { "legacy port without hardware", { "/dev/ttyS1", "ttyS1", true, false, 0, "", "" }, std::nullopt },
        { "no hardware parent", { "/dev/ttyX", "ttyX", false, false, std::nullopt, "", "" }, std::nullopt },
        { "virtual console", { "/dev/tty1", "tty1", true, false, std::nullopt, "", "" }, std::nullopt },
        { "console", { "/dev/console", "console", true, false, std::nullopt, "", "" }, std::nullopt },
        { "pseudo-terminal master", { "/dev/ptmx", "ptmx", true, false, std::nullopt, "", "" }, std::nullopt },
        { "pseudo-terminal slave", { "/dev/pts/3", "3", true, false, std::nullopt, "", "" }, std::nullopt },
        { "legacy pseudo-terminal", { "/dev/ttyp0", "ttyp0", true, false, std::nullopt, "", "" }, std::nullopt },
        { "no device node", { "", "ttyS5", true, false, 4, "", "" }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto port = SerialPortFromTty(c.tty);
        // Presence is asserted before the fields are compared, so *c.port is read only when a port
        // is expected.
        ASSERT_EQ(port.has_value(), c.port.has_value());
        if (port) {
            ExpectPort(*port, *c.port);
        }
    }
}

TEST(SerialPortDiscovery, AFailureKeepsTheRecordsFoundBeforeItAndAnswersItsText)
{
    // The source appends two records and then returns a failure text instead of an empty string.
    ScopedSerialPortSource source([](std::vector<SerialPortInfo>& ports) {
        ports.push_back(Port("/dev/ttyUSB0", "ttyUSB0", "", 1, ""));
        ports.push_back(Port("/dev/ttyS4", "ttyS4", "ttyS4", 0, "Communications Port (COM1)"));
        return std::string("Could not list the serial ports.");
    });
    // The stale entry must be gone afterwards, so EnumerateSerialPorts replaces the vector's
    // contents. The two records it keeps have been passed through the name rule: ttyUSB0's empty
    // display name and description both become "ttyUSB0", and the COM1 suffix is cut.
    std::vector<SerialPortInfo> ports { Port("stale", "stale", "stale", 0, "stale") };
    EXPECT_EQ(EnumerateSerialPorts(ports, false), "Could not list the serial ports.");
    ASSERT_EQ(ports.size(), 2u);
    ExpectPort(ports[0], Port("/dev/ttyUSB0", "ttyUSB0", "ttyUSB0", 1, "ttyUSB0"));
    ExpectPort(ports[1], Port("/dev/ttyS4", "ttyS4", "ttyS4", 0, "Communications Port"));
}

TEST(SerialPortDiscovery, ASourceThatThrowsGivesItsTextAndNeverThrows)
{
    // The exception's what() text becomes the return value. The record pushed before the throw
    // stays in the list.
    ScopedSerialPortSource source([](std::vector<SerialPortInfo>& ports) -> std::string {
        ports.push_back(Port("/dev/ttyUSB0", "ttyUSB0", "", 1, ""));
        throw std::runtime_error("walk failed");
    });
    std::vector<SerialPortInfo> ports;
    EXPECT_EQ(EnumerateSerialPorts(ports, false), "walk failed");
    EXPECT_EQ(ports.size(), 1u);
}

TEST(SerialPortDiscovery, TheBusyCheckDropsPortsAnotherOpenerHolds)
{
    ProcessorEmulator emu;
    std::string error;
    // Two pseudo-terminals on one emulator: one is held open by a CSerial, and the other is left
    // free.
    auto held = EmulatorPty::Open(emu, error);
    auto free = EmulatorPty::Open(emu, error);
    ASSERT_TRUE(held && free) << error;
    CSerial holder;
    ASSERT_EQ(holder.Open(held->SlavePath(), 57600, 8, 0, 0, 0), 0);

    ScopedSerialPortSource source([&](std::vector<SerialPortInfo>& ports) {
        ports.push_back(Port(held->SlavePath(), "held", "", 0, ""));
        // A path with no node shows that the busy check also drops ports that cannot be opened at
        // all.
        ports.push_back(Port("/dev/no-such-port", "gone", "", 0, ""));
        ports.push_back(Port(free->SlavePath(), "free", "", 0, ""));
        return std::string();
    });
    std::vector<SerialPortInfo> ports;
    // With the busy check off, all three records come back. With it on, only the free port
    // survives.
    EXPECT_EQ(EnumerateSerialPorts(ports, false), "");
    EXPECT_EQ(ports.size(), 3u);
    EXPECT_EQ(EnumerateSerialPorts(ports, true), "");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].portName, "free");
    // The check closed the port again: it opens.
    CSerial after;
    EXPECT_EQ(after.Open(free->SlavePath(), 57600, 8, 0, 0, 0), 0);
}

} // namespace
