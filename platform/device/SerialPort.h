#pragma once
// CSerial: a serial port with per-call time-outs, on termios.
//
// Results are error codes: 0 for success, the system's error number (errno)
// for a failure of the system, and these codes of the port's own:
// kErrorInvalidHandle (no open port), kWaitTimeout (the caller's time-out
// passed), kIoPending (a read ended short of its count) and kInvalidArg (an
// unknown handshake). GetLastError() keeps the last result.
//
// Time-outs, in clock time (platform/core/Clock.h), as the port applies them:
// a read ends once 20 ms pass between two bytes, or once 10 ms per byte asked
// for plus 3000 ms have passed; a write ends once 10 ms per byte plus 2000 ms
// have passed. A read or write also ends at the caller's time-out.
//
// Threads: one thread opens, uses and closes the port. AbortRead may be called
// from any thread while the port is open.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Types.h"
#include "platform/device/UnixSocket.h"

class FdWatcher;
struct termios;

class CSerial
{
public:
    static constexpr LONG kErrorInvalidHandle = 6;
    static constexpr LONG kWaitTimeout = 258;
    static constexpr LONG kIoPending = 997;
    static constexpr LONG kInvalidArg = static_cast<LONG>(0x80070057u);

    // Parity codes.
    static constexpr BYTE kNoParity = 0;
    static constexpr BYTE kOddParity = 1;
    static constexpr BYTE kEvenParity = 2;
    static constexpr BYTE kMarkParity = 3;
    static constexpr BYTE kSpaceParity = 4;
    // Stop-bit codes (one and a half only with 5 data bits).
    static constexpr BYTE kOneStopBit = 0;
    static constexpr BYTE kOne5StopBits = 1;
    static constexpr BYTE kTwoStopBits = 2;
    // Handshakes.
    static constexpr int kHandshakeOff = 0;
    static constexpr int kHandshakeHardware = 1; // RTS/CTS
    static constexpr int kHandshakeSoftware = 2; // XON/XOFF

    // The port's time-outs, in milliseconds.
    static constexpr std::int64_t kReadIntervalMs = 20;
    static constexpr std::int64_t kReadPerByteMs = 10;
    static constexpr std::int64_t kReadConstantMs = 3000;
    static constexpr std::int64_t kWritePerByteMs = 10;
    static constexpr std::int64_t kWriteConstantMs = 2000;

    CSerial();
    // Closes the port when it is open.
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens the device node `port` (closing an open port first), unshared:
    // while it is open another Open of the same node, in any process that
    // opens it this way, fails with EBUSY. Raw bytes at baud (a standard
    // rate), dataBits 5..8, a parity code (checked on input when nonzero), a
    // stop-bit code and a handshake. An unknown handshake leaves the flow
    // settings as they were, opens the port and answers kInvalidArg; any other
    // failure leaves the port closed. Answers the result.
    virtual LONG Open(const std::string& port, DWORD baud, BYTE dataBits, BYTE parity, BYTE stopBits, int handshake);

    // Closes the port when it is open (dropping what waits in either
    // direction); answers 0.
    virtual LONG Close();

    // Writes count bytes of data. *written (when given) receives the bytes
    // handed to the port; a write the port's time-out ended short answers 0
    // with the short count. No open port: kErrorInvalidHandle, nothing touched.
    // The caller's time-out passing first: kWaitTimeout, and the port is purged.
    virtual LONG Write(const void* data, DWORD count, DWORD* written, DWORD timeoutMs);

    // Reads up to count bytes into data, never more. *got (when given)
    // receives the bytes read. Answers 0 with all count bytes; kIoPending when
    // the port's time-outs (or AbortRead) ended it short; kWaitTimeout when the
    // caller's time-out passed first; EIO when the port hung up. Any nonzero
    // result purges the port.
    virtual LONG Read(void* data, DWORD count, DWORD* got, DWORD timeoutMs);

    // Drops every byte waiting in either direction; true when the system did.
    bool Purge();

    // Ends a read in progress as its time-outs would (the bytes that arrived
    // stay); nothing when no read is in progress.
    void AbortRead();

    LONG GetLastError() const { return m_lastError; }
    bool IsOpen() const { return m_port.Valid(); }

private:
    LONG Fail(LONG error);

    unixsock::Fd m_port;
    std::unique_ptr<FdWatcher> m_watcher;
    LONG m_lastError = 0;
    std::mutex m_pendingMutex;
    clk::ManualResetEvent* m_pendingRead = nullptr; // the abort event of a read in progress
};

// The line's frame on t: speed, data bits, parity and stop bits in CSerial's
// codes, the receiver on and the modem lines ignored; other flags stay.
// False when a value has no termios form.
bool SetSerialLine(termios& t, DWORD baud, BYTE dataBits, BYTE parity, BYTE stopBits);
