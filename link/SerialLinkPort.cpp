// The serial port: opening, the line settings, the thread's start and stop,
// the events and the error reports.

#include "link/SerialLinkPort.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

#include "link/LinkMessages.h"
#include "link/LinkOwner.h"
#include "platform/device/FdWatcher.h"
#include "platform/device/SerialPort.h"

// The port thread reads this under g_csLink for each received byte; while it is null, each byte
// read is dropped.
std::atomic<CKTVCommand*> g_pSerialCommand { nullptr };

namespace
{

// The line settings on t (raw); false when a value has no termios form.
bool BuildLine(termios& t, const CSerialPort::LineSettings& line)
{
    // Maps OpenPort's parity letters to CSerial's codes; a letter not listed makes BuildLine fail,
    // and the open then reports BuildCommDCB().
    constexpr std::pair<char, BYTE> kParities[] = {
        { 'N', CSerial::kNoParity },
        { 'O', CSerial::kOddParity },
        { 'E', CSerial::kEvenParity },
        { 'M', CSerial::kMarkParity },
        { 'S', CSerial::kSpaceParity },
    };
    const auto parity = std::ranges::find(kParities, line.parity, &std::pair<char, BYTE>::first);
    if (parity == std::end(kParities) || line.dataBits > 8 || (line.stopBits != 1 && line.stopBits != 2))
        return false;
    ::cfmakeraw(&t);
    // Both kinds of flow control are turned off, so neither the CTS line nor XON/XOFF bytes inside
    // a frame can hold back output.
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Any stopBits other than 2 that reaches this line is 1, since the check above refused every
    // other value.
    const BYTE stopBits = line.stopBits == 2 ? CSerial::kTwoStopBits : CSerial::kOneStopBit;
    if (!SetSerialLine(t, line.baud, static_cast<BYTE>(line.dataBits), parity->second, stopBits))
        return false;
    // Reads never block: the port thread reads only what the input queue holds.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return true;
}

} // namespace

CSerialPort::CSerialPort(ILinkOwner& owner, MessageBoxFn showBox)
    : m_owner(owner)
    , m_showBox(std::move(showBox))
{
}

CSerialPort::~CSerialPort()
{
    StopThread();
}

bool CSerialPort::IsOpen() const
{
    return m_port.Valid();
}

BOOL CSerialPort::OpenPort(void* /*ownerWnd*/, const std::string& portName, DWORD baud, char parity, UINT dataBits,
    UINT stopBits, DWORD eventMask, UINT writeBufferSize)
{
    // The thread ends before the events are reset, so it never sees a cleared shutdown event while
    // it still runs.
    StopRunningThread();

    m_shutdown.Reset();
    m_write.Reset();
    m_go.Reset();
    m_recordDone.Reset();
    // Resumed is set so that a port thread started next runs its loop at once.
    m_resumed.Set();
    m_bEventsCreated = true;

    m_strPortName = portName;
    m_dwEventMask = eventMask;
    m_nWriteBufferSize = writeBufferSize;
    m_writeBuffer.assign(writeBufferSize, 0);
    m_settings = { baud, parity, dataBits, stopBits };

    // The lock is recursive, so ClosePort, which takes it again, can run inside the open.
    std::lock_guard lock(m_portLock);
    ClosePort();
    const std::string node = "/dev/" + portName;
    unixsock::Fd fd(::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid())
        return FALSE;
    // Unshared: the lock holds against every other opener that asks for it.
    termios t {};
    // A node held under another flock, or one that is not a terminal (tcgetattr fails), returns 0
    // before m_port takes the descriptor, and no box is shown.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || ::tcgetattr(fd.Get(), &t) != 0)
        return FALSE;
    m_port = std::move(fd);

    // A setting that cannot be made leaves no port open with settings nobody
    // chose: the report, then the port closes.
    auto fail = [this](const char* call) {
        // The report reads errno, so each caller either sets errno or leaves the failed call's
        // value in place before calling fail.
        ReportCommError(call);
        ClosePort();
        return FALSE;
    };
    // RTS raised, as when a port opens; a pseudo-terminal has no modem lines
    // and refuses, which is no failure.
    int rts = TIOCM_RTS;
    ::ioctl(m_port.Get(), TIOCMBIS, &rts);
    if (!BuildLine(t, m_settings)) {
        // BuildLine sets no errno, so EINVAL gives the report its system text.
        errno = EINVAL;
        return fail("BuildCommDCB()");
    }
    if (::tcsetattr(m_port.Get(), TCSANOW, &t) != 0)
        return fail("SetCommState()");
    int error = 0;
    // The watcher's Ready event becomes the comm event, and its error code reaches the report
    // through errno.
    m_watcher = FdWatcher::Start(m_port.Get(), error);
    if (!m_watcher) {
        errno = error;
        return fail("SetCommMask()");
    }
    ::tcflush(m_port.Get(), TCIOFLUSH);
    return TRUE;
}

void CSerialPort::ClosePort()
{
    std::lock_guard lock(m_portLock);
    // The watcher is released before the descriptor it watches is closed.
    m_watcher.reset();
    m_port.Reset();
}

BOOL CSerialPort::StartThread()
{
    // A second start while a thread runs is refused rather than replacing a joinable std::thread.
    if (!IsOpen() || m_thread.joinable())
        return FALSE;
    m_bThreadAlive = true; // before StopThread could look
    m_thread = std::thread([this] {
        const clk::Participant participant;
        LinkThread();
    });
    return TRUE;
}

void CSerialPort::StopRunningThread()
{
    if (!m_thread.joinable())
        return;
    m_shutdown.Set();
    // Setting go and resumed along with shutdown wakes the loop from whichever wait it is in.
    m_go.Set();
    m_resumed.Set();
    m_thread.join();
}

BOOL CSerialPort::StopThread()
{
    StopRunningThread();
    ClosePort();
    // With the events marked as not created, SetPortEvent refuses until the next OpenPort.
    m_bEventsCreated = false;
    m_shutdown.Reset();
    m_write.Reset();
    m_go.Reset();
    return TRUE;
}

BOOL CSerialPort::ResumeThread()
{
    m_resumed.Set();
    return TRUE;
}

BOOL CSerialPort::SuspendThread()
{
    m_resumed.Reset();
    return TRUE;
}

void CSerialPort::WriteToPort(const std::string& text)
{
    if (!IsOpen())
        return;
    // The buffer is zeroed first, so shorter text leaves no earlier bytes behind; longer text is
    // cut, e.g. 600 characters into a 512-byte buffer keep the first 512.
    std::ranges::fill(m_writeBuffer, BYTE { 0 });
    std::copy_n(text.begin(), std::min(text.size(), m_writeBuffer.size()), m_writeBuffer.begin());
    m_write.Set();
}

BOOL CSerialPort::SetPortEvent(Event e)
{
    if (!m_bEventsCreated.load()) {
        if (m_showBox)
            m_showBox("11", "");
        return FALSE;
    }
    switch (e) {
    case kShutdown:
        m_shutdown.Set();
        break;
    case kWrite:
        m_write.Set();
        break;
    case kComm:
        // Without a watcher the comm event cannot be set, yet the answer is still 1.
        if (m_watcher)
            m_watcher->Ready().Set();
        break;
    case kGo:
        m_go.Set();
        break;
    }
    return TRUE;
}

bool CSerialPort::IsEventSet(Event e) const
{
    switch (e) {
    case kShutdown:
        return m_shutdown.IsSet();
    case kWrite:
        return m_write.IsSet();
    case kComm:
        return m_watcher && m_watcher->Ready().IsSet();
    case kGo:
        return m_go.IsSet();
    }
    return false;
}

void CSerialPort::ClosePortOnError()
{
    // The stop request makes the loop wait only for shutdown, and the posted message lets the
    // owner close the link.
    m_bStopRequest = true;
    m_owner.PostLinkMessage(WM_LINK_FAILED, 0, kFailureCode);
}

namespace
{

std::string CommErrorText(const std::string& call, int error, const std::string& port)
{
    return "WARNING:  " + call + " Failed with the following error: \n" + std::strerror(error) + "\nPort: " + port
        + "\n";
}

} // namespace

void CSerialPort::ReportCommError(const std::string& call)
{
    const std::string text = CommErrorText(call, errno, m_strPortName);
    if (m_showBox)
        m_showBox(text, "Application Error");
}

void CSerialPort::LogCommError(const std::string& call, int error)
{
    const std::string text = CommErrorText(call, error, m_strPortName);
    std::fprintf(stderr, "%s", text.c_str());
    // The text is guarded because LastCommError may read it on another thread while the port
    // thread writes it.
    std::lock_guard lock(m_errorMutex);
    m_lastCommError = text;
}

std::string CSerialPort::LastCommError() const
{
    std::lock_guard lock(m_errorMutex);
    return m_lastCommError;
}
