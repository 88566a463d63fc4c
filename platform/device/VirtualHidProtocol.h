#pragma once
// The virtual HID device: a processor emulator serving reports on a UNIX
// sequenced-packet socket named by SABRELI_VIRTUAL_HID. One message per packet.
//
// Client to server, first message of a connection:
//   kAcquire            open the device; answer kYes, or kNo while another
//                       connection holds it (the device is opened unshared)
//   kWatch              a presence watch: the server never answers and closes
//                       the connection when the device goes away
//   (nothing)           a probe: connecting succeeds while the device is present
// Then, on an acquired connection:
//   kOutput + report    an output report (kHidReportSize bytes); answer kYes
//   kWrite + report     a plain write of a report; answer kYes
//   kInput              answer kInput + the next input report (kHidReportSize)
// Anything else, or a report of another size, is refused with kNo. A
// zero-length message cannot be told from a hang-up on a sequenced-packet
// socket: the server takes it as one and closes the connection.
//
// A connection that has sent no first message within a second is closed (a
// probe connects and closes at once); so is the oldest of them when too many
// wait. When the acquired connection closes, the replies the device still
// held for it are dropped: the next client starts with none waiting.
//
// The server makes its socket appear atomically (bound under another name,
// listening, then renamed to the path) and removes it when it stops or is
// unplugged, closing every connection.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Types.h"
#include "platform/device/HidTypes.h"

namespace virtualhid
{

constexpr const char* kEnvVariable = "SABRELI_VIRTUAL_HID";

// Device paths of the virtual device are this prefix followed by the socket path.
constexpr std::string_view kPathPrefix = "virtual-hid:";

constexpr BYTE kAcquire = 'A';
constexpr BYTE kWatch = 'W';
constexpr BYTE kOutput = 'O';
constexpr BYTE kWrite = 'R';
constexpr BYTE kInput = 'I';
constexpr BYTE kYes = 'Y';
constexpr BYTE kNo = 'N';

// Largest message either side sends: a code byte and a report.
constexpr std::size_t kMaxMessage = 1 + kHidReportSize;

// How long a client waits for one answer before it takes the device as gone (ms).
constexpr int kReplyTimeoutMs = 2000;

// The socket path SABRELI_VIRTUAL_HID names; empty when unset.
std::string SocketPathFromEnvironment();

// Device path of the virtual device served at socketPath.
std::string DevicePath(const std::string& socketPath);

// The socket path inside a virtual device path; empty for any other path.
std::string SocketPathOf(std::string_view devicePath);

} // namespace virtualhid
