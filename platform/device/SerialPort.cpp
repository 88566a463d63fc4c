/*
 * Drives a termios serial port with per-call time-outs. Open opens the node non-blocking and takes
 * an exclusive flock. It sets raw mode, the frame (SetSerialLine) and the flow control (SetFlow),
 * then starts an FdWatcher on the descriptor. Read and Write loop over non-blocking read and write
 * calls. On EAGAIN they arm the watcher and wait until the nearer of the port's deadline and the
 * caller's deadline, all reckoned in clock ticks. Read publishes its own abort event through
 * m_pendingRead under m_pendingMutex, so AbortRead on another thread can wake it. Fail drops the
 * watcher and descriptor, so a failed Open leaves the port closed.
 */
#include "platform/device/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/device/FdWatcher.h"

namespace
{

// Pairs a numeric rate with its termios speed constant.
struct BaudRate {
    DWORD rate;
    speed_t code;
};

// Only exact matches are accepted. For example, 9600 finds B9600, while 14400 has no entry, so
// SetSerialLine answers false.
constexpr BaudRate kBaudRates[] = {
    { 50, B50 },
    { 75, B75 },
    { 110, B110 },
    { 134, B134 },
    { 150, B150 },
    { 200, B200 },
    { 300, B300 },
    { 600, B600 },
    { 1200, B1200 },
    { 1800, B1800 },
    { 2400, B2400 },
    { 4800, B4800 },
    { 9600, B9600 },
    { 19200, B19200 },
    { 38400, B38400 },
    { 57600, B57600 },
    { 115200, B115200 },
    { 230400, B230400 },
    { 460800, B460800 },
    { 500000, B500000 },
    { 576000, B576000 },
    { 921600, B921600 },
    { 1000000, B1000000 },
    { 1152000, B1152000 },
    { 1500000, B1500000 },
    { 2000000, B2000000 },
    { 2500000, B2500000 },
    { 3000000, B3000000 },
    { 3500000, B3500000 },
    { 4000000, B4000000 },
};

constexpr std::int64_t kNever = INT64_MAX;

} // namespace

bool SetSerialLine(termios& t, DWORD baud, BYTE dataBits, BYTE parity, BYTE stopBits)
{
    const auto rate = std::find_if(
        std::begin(kBaudRates), std::end(kBaudRates), [baud](const BaudRate& b) { return b.rate == baud; });
    // Input and output speed are set to the same code; a failure of either rejects the frame.
    if (rate == std::end(kBaudRates) || ::cfsetispeed(&t, rate->code) != 0 || ::cfsetospeed(&t, rate->code) != 0) {
        return false;
    }
    // CSIZE is cleared first so that the old data size cannot combine with the new one.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
    switch (dataBits) {
    case 5:
        t.c_cflag |= CS5;
        break;
    case 6:
        t.c_cflag |= CS6;
        break;
    case 7:
        t.c_cflag |= CS7;
        break;
    case 8:
        t.c_cflag |= CS8;
        break;
    default:
        return false;
    }
    // All parity bits and input checking are cleared before the chosen parity is applied, so
    // nothing survives from the previous settings.
    t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK);
    switch (parity) {
    case CSerial::kNoParity:
        break;
    case CSerial::kOddParity:
        t.c_cflag |= PARENB | PARODD;
        break;
    case CSerial::kEvenParity:
        t.c_cflag |= PARENB;
        break;
    // With CMSPAR the parity bit is fixed. PARODD makes it always 1 (mark); without PARODD it is
    // always 0 (space).
    case CSerial::kMarkParity:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case CSerial::kSpaceParity:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        return false;
    }
    // Input parity checking is enabled only when a parity bit is sent.
    if (parity != CSerial::kNoParity) {
        t.c_iflag |= INPCK;
    }
    switch (stopBits) {
    case CSerial::kOneStopBit:
        t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
        break;
    // Any data size other than 5 is refused here instead of being given two stop bits.
    case CSerial::kOne5StopBits: // CSTOPB gives one and a half with 5 data bits
        if (dataBits != 5) {
            return false;
        }
        t.c_cflag |= CSTOPB;
        break;
    case CSerial::kTwoStopBits:
        t.c_cflag |= CSTOPB;
        break;
    default:
        return false;
    }
    // CLOCAL ignores the modem control lines and CREAD enables the receiver. Both are set for
    // every frame.
    t.c_cflag |= CLOCAL | CREAD;
    return true;
}

namespace
{

// IXANY is part of the cleared mask, but the software handshake sets only IXON and IXOFF, so IXANY
// always ends up off.
constexpr tcflag_t kSoftwareFlow = IXON | IXOFF | IXANY;

// Flow settings of a known handshake; the modem lines to raise (true) or lower.
void SetFlow(termios& t, int handshake, bool& raiseLines)
{
    // Both kinds of flow control are cleared first, so switching handshakes never leaves the other
    // kind active.
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    t.c_iflag &= ~kSoftwareFlow;
    raiseLines = false;
    if (handshake == CSerial::kHandshakeHardware) {
        t.c_cflag |= CRTSCTS;
        raiseLines = true;
    } else if (handshake == CSerial::kHandshakeSoftware) {
        t.c_iflag |= IXON | IXOFF;
    }
}

std::int64_t TicksOfMs(std::int64_t ms)
{
    return ms * clk::kTicksPerMs;
}

// Milliseconds of a wait that reaches at least the deadline (rounded up).
std::int64_t WaitMsUntil(std::int64_t deadline, std::int64_t now)
{
    // The wait is rounded up so that it never wakes before the deadline. For example, 2.5 ms left
    // gives a 3 ms wait.
    return (deadline - now + clk::kTicksPerMs - 1) / clk::kTicksPerMs;
}

} // namespace

CSerial::CSerial() = default;

CSerial::~CSerial()
{
    Close();
}

// The watcher is reset before the descriptor it polls. The error is stored and returned so that
// failure paths can end with return Fail(...).
LONG CSerial::Fail(LONG error)
{
    m_watcher.reset();
    m_port.Reset();
    m_lastError = error;
    return error;
}

LONG CSerial::Open(const std::string& port, DWORD baud, BYTE dataBits, BYTE parity, BYTE stopBits, int handshake)
{
    // Reopening an open port closes it first, which purges its buffers.
    if (IsOpen()) {
        Close();
    }
    m_lastError = 0;
    // O_NOCTTY keeps the tty from becoming the controlling terminal. O_NONBLOCK stops open from
    // waiting on modem lines and makes later reads and writes answer EAGAIN instead of blocking.
    m_port.Reset(::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!m_port.Valid()) {
        return Fail(errno);
    }
    // Unshared: the lock holds against every other opener that asks for it
    // (the tty's own exclusive mode does not hold against root).
    if (::flock(m_port.Get(), LOCK_EX | LOCK_NB) != 0) {
        // Another holder of the lock shows as EWOULDBLOCK, which is reported as EBUSY.
        return Fail(errno == EWOULDBLOCK ? EBUSY : errno);
    }
    termios old {};
    // The original settings are kept so that an unknown handshake can restore their flow bits.
    if (::tcgetattr(m_port.Get(), &old) != 0) {
        return Fail(errno);
    }
    termios t = old;
    ::cfmakeraw(&t);
    // With VMIN 1 an empty port answers EAGAIN, so 0 bytes means a hang-up.
    t.c_cc[VMIN] = 1;
    // With VTIME 0, a read has no timer of its own; all timing is done by this class's deadlines.
    t.c_cc[VTIME] = 0;
    if (!SetSerialLine(t, baud, dataBits, parity, stopBits)) {
        return Fail(EINVAL);
    }
    bool knownHandshake = true;
    bool raiseLines = false;
    if (handshake == kHandshakeOff || handshake == kHandshakeHardware || handshake == kHandshakeSoftware) {
        SetFlow(t, handshake, raiseLines);
    } else {
        knownHandshake = false;
        m_lastError = kInvalidArg;
        // The old hardware and software flow bits are copied back over whatever cfmakeraw left.
        // Opening continues, and kInvalidArg is what Open finally answers.
        t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CRTSCTS)) | (old.c_cflag & CRTSCTS);
        t.c_iflag = (t.c_iflag & ~kSoftwareFlow) | (old.c_iflag & kSoftwareFlow);
    }
    if (::tcsetattr(m_port.Get(), TCSANOW, &t) != 0) {
        return Fail(errno);
    }
    // Only a known handshake drives DTR and RTS: both are raised for hardware handshake and
    // lowered otherwise.
    if (knownHandshake) {
        // DTR and RTS follow the handshake. A pseudo-terminal has no modem
        // lines, so a refusal here is no failure.
        int lines = TIOCM_DTR | TIOCM_RTS;
        ::ioctl(m_port.Get(), raiseLines ? TIOCMBIS : TIOCMBIC, &lines);
    }
    int error = 0;
    m_watcher = FdWatcher::Start(m_port.Get(), error);
    if (!m_watcher) {
        return Fail(error);
    }
    // Discards whatever was queued before the port was set up. The return value is 0, or
    // kInvalidArg after an unknown handshake.
    Purge();
    return m_lastError;
}

LONG CSerial::Close()
{
    if (IsOpen()) {
        // Purging before the reset drops bytes still waiting in either direction instead of
        // leaving them to drain.
        Purge();
        m_watcher.reset();
        m_port.Reset();
    }
    return 0;
}

bool CSerial::Purge()
{
    // A closed port answers false without calling the system.
    return IsOpen() && ::tcflush(m_port.Get(), TCIOFLUSH) == 0;
}

void CSerial::AbortRead()
{
    // The mutex keeps Read from clearing the pointer while this sets the event.
    std::lock_guard lock(m_pendingMutex);
    if (m_pendingRead) {
        m_pendingRead->Set();
    }
}

LONG CSerial::Write(const void* data, DWORD count, DWORD* written, DWORD timeoutMs)
{
    m_lastError = 0;
    if (!IsOpen()) {
        m_lastError = kErrorInvalidHandle;
        return m_lastError;
    }
    // *written is zeroed only after the open check, so a call on a closed port leaves it
    // untouched.
    if (written) {
        *written = 0;
    }
    if (count > 0 && !data) {
        m_lastError = EINVAL;
        return m_lastError;
    }
    const auto* bytes = static_cast<const BYTE*>(data);
    const std::int64_t start = clk::Now();
    // The port's deadline grows with the count. For example, 100 bytes give 10*100 + 2000 = 3000
    // ms.
    const std::int64_t portEnd = start + TicksOfMs(kWritePerByteMs * count + kWriteConstantMs);
    const std::int64_t callerEnd = start + TicksOfMs(timeoutMs);
    DWORD sent = 0;
    while (sent < count) {
        const ssize_t n = ::write(m_port.Get(), bytes + sent, count - sent);
        if (n > 0) {
            sent += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            m_lastError = errno;
            break;
        }
        const std::int64_t now = clk::Now();
        // The port's time-out wins only when it is not later than the caller's. With 100 bytes and
        // timeoutMs 1000, the caller's end comes first, so the write fails with kWaitTimeout and a
        // purge instead.
        if (now >= portEnd && portEnd <= callerEnd) {
            break; // the port's time-out: a short count, no error
        }
        if (now >= callerEnd) {
            m_lastError = kWaitTimeout;
            Purge();
            break;
        }
        // Waits for writability, but no later than the nearer deadline; the loop then retries the
        // write and rechecks both deadlines.
        m_watcher->Arm(POLLOUT);
        m_watcher->Ready().Wait(WaitMsUntil(std::min(portEnd, callerEnd), now));
    }
    if (written) {
        *written = sent;
    }
    return m_lastError;
}

LONG CSerial::Read(void* data, DWORD count, DWORD* got, DWORD timeoutMs)
{
    m_lastError = 0;
    if (got) {
        *got = 0;
    }
    if (!IsOpen()) {
        m_lastError = kErrorInvalidHandle;
        return m_lastError;
    }
    if (count > 0 && !data) {
        m_lastError = EINVAL;
        return m_lastError;
    }
    // The abort event lives on this stack frame. It is published only while the loop runs and is
    // unpublished before the function returns.
    clk::ManualResetEvent abort;
    {
        std::lock_guard lock(m_pendingMutex);
        m_pendingRead = &abort;
    }
    auto* bytes = static_cast<BYTE*>(data);
    const std::int64_t start = clk::Now();
    // For example, asking for 10 bytes gives 10*10 + 3000 = 3100 ms for the whole read.
    const std::int64_t totalEnd = start + TicksOfMs(kReadPerByteMs * count + kReadConstantMs);
    const std::int64_t callerEnd = start + TicksOfMs(timeoutMs);
    // The gap limit between bytes applies only once a byte has arrived, so waiting for the first
    // byte is bounded only by the total and the caller's deadlines.
    std::int64_t intervalEnd = kNever; // set by the first byte
    DWORD received = 0;
    LONG result = 0;
    bool aborted = false;
    while (received < count) {
        const ssize_t n = ::read(m_port.Get(), bytes + received, count - received);
        if (n > 0) {
            received += static_cast<DWORD>(n);
            // Each chunk that arrives restarts the 20 ms gap window.
            intervalEnd = clk::Now() + TicksOfMs(kReadIntervalMs);
            continue;
        }
        // With VMIN 1 an empty port answers EAGAIN, so a return of 0 can only be a hang-up.
        if (n == 0) {
            result = EIO; // hung up
            break;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            result = errno;
            break;
        }
        // The abort flag is honoured only after a read has answered EAGAIN, so bytes that arrived
        // before the abort are still taken.
        if (aborted) {
            result = kIoPending;
            break;
        }
        // For example, a 10-byte read that has 4 bytes at 50 ms has intervalEnd = 70 ms and
        // totalEnd = 3100 ms, so it ends short at 70 ms with kIoPending.
        const std::int64_t portEnd = std::min(totalEnd, intervalEnd);
        const std::int64_t now = clk::Now();
        if (now >= portEnd && portEnd <= callerEnd) {
            result = kIoPending; // the port's time-outs ended it short
            break;
        }
        if (now >= callerEnd) {
            result = kWaitTimeout;
            break;
        }
        m_watcher->Arm(POLLIN);
        // On an abort, what has arrived is still taken before the read ends.
        aborted = clk::WaitForAny({ &m_watcher->Ready(), &abort }, WaitMsUntil(std::min(portEnd, callerEnd), now)) == 1;
    }
    {
        // Clearing the pointer under the mutex stops a later AbortRead from touching the event
        // after this frame is gone.
        std::lock_guard lock(m_pendingMutex);
        m_pendingRead = nullptr;
    }
    if (got) {
        *got = received;
    }
    m_lastError = result;
    // A short, timed-out, hung-up or failed read purges the port, dropping any bytes that were not
    // taken.
    if (result != 0) {
        Purge();
    }
    return result;
}
