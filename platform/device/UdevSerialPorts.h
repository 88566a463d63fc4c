#pragma once
// The serial ports udev knows: every device of the "tty" subsystem with a
// hardware parent, except virtual consoles, pseudo-terminals and the legacy
// UART ports the kernel lists without hardware (sysfs "type" 0).

#include <optional>
#include <string>
#include <vector>

#include "platform/device/SerialPortInfo.h"

// What the walk learns of one tty device.
struct TtyDeviceFacts {
    std::string devNode; // "/dev/ttyUSB0"; empty: no node
    std::string sysName; // "ttyUSB0"
    bool hasParent = false; // a hardware device above it
    bool onUsb = false; // a USB device above it
    std::optional<long> portType; // the sysfs "type" attribute, when it has one
    std::string modelFromDatabase; // ID_MODEL_FROM_DATABASE
    std::string model; // ID_MODEL
};

// The record for a tty device, or nothing when it is no serial port: device
// path the node, port name and display name the kernel name, the USB flag,
// and the description from the hardware database's model name, else the model.
std::optional<SerialPortInfo> SerialPortFromTty(const TtyDeviceFacts& tty);

// Appends the serial ports of the udev walk; answers an empty text, or the
// reason the walk could not be made (the records appended so far stay).
std::string EnumerateUdevSerialPorts(std::vector<SerialPortInfo>& ports);
