#pragma once
// Serial port discovery: the machine's serial ports as records for a port
// list. The ports come from a replaceable source (by default the udev walk
// of UdevSerialPorts.h); tests install their own.

#include <functional>
#include <string>
#include <vector>

struct SerialPortInfo {
    std::string devicePath; // what to open, "/dev/ttyUSB0"
    std::string portName; // the kernel's name, "ttyUSB0"
    std::string displayName; // the name for the user
    int usb = 0; // nonzero: the port comes through USB
    std::string description;
};

// A source appends the ports it finds to the array and answers an empty text,
// or the reason it stopped; the records found before a failure stay.
using SerialPortSource = std::function<std::string(std::vector<SerialPortInfo>&)>;

// Empties ports and fills it from the source, in its order. With busyCheck,
// each port is opened (unshared) and closed again, and the ports that cannot
// be opened are dropped. Then FillPortNames completes each record. Never
// throws: answers an empty text, or the source's error text with the records
// it found. Any thread.
std::string EnumerateSerialPorts(std::vector<SerialPortInfo>& ports, bool busyCheck);

// An empty display name takes the port name, an empty description the
// display name; a description that ends with ")" and holds " (" after its
// first character is cut before the " (".
void FillPortNames(SerialPortInfo& port);

// The device path of a port chosen by its port name: "/dev/" and the name.
std::string SerialPortPath(const std::string& portName);

// Installs the source EnumerateSerialPorts uses (null: the udev walk) and
// answers the one it replaces. Any thread.
SerialPortSource SetSerialPortSource(SerialPortSource source);

// Installs a source for its lifetime, for tests.
class ScopedSerialPortSource
{
public:
    explicit ScopedSerialPortSource(SerialPortSource source)
        : m_previous(SetSerialPortSource(std::move(source)))
    {
    }
    ~ScopedSerialPortSource() { SetSerialPortSource(std::move(m_previous)); }
    ScopedSerialPortSource(const ScopedSerialPortSource&) = delete;
    ScopedSerialPortSource& operator=(const ScopedSerialPortSource&) = delete;

private:
    SerialPortSource m_previous;
};
