#pragma once
// CKTVCommand: the link's protocol engine. It keeps the queue of outgoing
// frames, takes in the bytes the active link delivers, hunts and checks reply
// frames in them and acts on every good one: an acceptance removes the head of
// the queue, a resend request rewinds it, a data reply is stored into the
// device image, a preset store, the effect library or a system item and
// announced to the owner window. Results reach windows only by posting
// (ILinkOwner, LinkMessages.h) and through the non-waiting progress interfaces
// of LinkOwner.h.
//
// Threads: no lock of its own. Callers hold g_csLink around every call (the
// USB worker holds it for a whole transaction), except during a firmware
// update, when only the worker calls the engine. The engine never waits for
// the user-interface thread.
//
// Receiver: a frame starts behind exactly three 0xA2 bytes (the fourth sync
// byte may be anything) or at a single 0xEE byte. The bytes from that start
// byte on are collected; receive byte k is frame byte k + 3: 1 class,
// 3 source, 4 block, 5 channel or system item, 6 item, 9..10 the payload
// length, 11.. the payload, then checksum and trailer. A frame may span several
// hand-overs (a reply longer than one input report continues in the next). A
// declared length whose collection would not fit the receive buffer is a false
// start: the collection is dropped and the hunt goes on from the byte after its
// start byte. Every
// complete frame, good or bad and whatever its class, ends the collection, and
// the bytes that follow it in the same hand-over are dropped.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "link/LinkOwner.h"
#include "platform/device/SerialPort.h"
#include "protocol/DeviceFrame.h"
#include "protocol/SendDataQueue.h"

class CKTVCommand
{
public:
    // Receive and raw buffer sizes.
    static constexpr std::size_t kBufferSize = 400;
    // Receive bytes up to and including the length field.
    static constexpr int kLengthEnd = 11;
    // Collected bytes of a frame without payload (start byte to trailer).
    static constexpr int kMinTotal = 13;
    // Largest collection: the whole receive buffer (a payload of up to 387 bytes).
    static constexpr int kMaxTotal = static_cast<int>(kBufferSize);
    // Resend requests honoured for one head; the next one gives the link up
    // (WM_LINK_FAILED, posted once) and leaves the head as it is.
    static constexpr int kMaxResends = 10;
    // Tries above which queueing a record reports a data error.
    static constexpr int kMaxTries = 10;

    // The engine's own serial port: its line and its head write's time-out.
    static constexpr DWORD kSerialBaud = 57600;
    static constexpr BYTE kSerialDataBits = 8;
    static constexpr DWORD kSerialWriteTimeoutMs = 150;

    CKTVCommand();
    CKTVCommand(const CKTVCommand&) = delete;
    CKTVCommand& operator=(const CKTVCommand&) = delete;

    // The window that receives the link messages; null: none. Not owned; it
    // must outlive the engine or be replaced first.
    void SetOwner(ILinkOwner* owner) { m_pOwner = owner; }

    // Queue (caller holds g_csLink).
    // Appends the record at the tail and answers its index; the queue owns it.
    // A record with more than kMaxTries tries is queued all the same after
    // WM_LINK_DATA_ERROR has been posted. A null record: -1, nothing queued.
    int QueuePacket(std::unique_ptr<CSendData> record);
    // Deletes every queued record, forgets g_pSerialRecord and resets the
    // receiver.
    void ClearQueue();
    int GetQueueSize() const { return m_queue.GetSize(); }
    // Element 0, or null when the queue is empty. Owned by the queue.
    CSendData* GetHead() const { return m_queue.GetHead(); }
    // Deletes the head, clears g_abLinkState and forgets g_pSerialRecord;
    // nothing when the queue is empty.
    void OnAckPopHead();
    // The head goes out whole again with the next transaction; nothing when
    // the queue is empty.
    void RewindHead();

    // Feeds. Each answers 1 when a complete, good frame was parsed, else 0.
    // The input report g_abInReport: bytes 1..count-1 (at most 312) are taken
    // and zeroed. Answers 1 at once, taking nothing, when the USB device is not
    // open (g_bHidOpen clear) or count is 0. Worker thread.
    int RxFromHid(int count);
    // Bytes received by the network link; every byte is zeroed. Handed to the
    // receiver in pieces of the raw buffer's size; once a frame, good or bad,
    // is complete, the rest is dropped.
    int RxFromTcp(std::span<BYTE> received);
    // One byte from the serial port.
    int RxSerialByte(BYTE byte);

    // Back to hunting: nothing collected, receive buffer cleared.
    void ResetReceiver();

    // The engine's own serial port (KTVSerial.cpp), which only the link's
    // timer service writes through. User-interface thread.
    // Opens "/dev/" followed by portName at 57600 baud, 8 data bits, no
    // parity, one stop bit. False with failureText set to the failure's text
    // in the interface language for the caller to show.
    bool OpenSerial(const std::string& portName, std::string& failureText);
    void CloseSerial();
    // Writes the head's frame whole through the serial port within
    // kSerialWriteTimeoutMs (caller holds g_csLink). False with no head, no
    // open port or a write that failed or ended short.
    bool WriteHeadToSerial();
    // Replaces the serial port object (tests).
    void SetSerialObject(std::unique_ptr<CSerial> serial) { m_serial = std::move(serial); }

    // The system items a link start reads (general settings, output roles,
    // auxiliary levels) as the processor reported them, kept apart from
    // g_SystemBlock, which edits change. Caller holds g_csLink.
    // Forgets the items reported so far.
    void ForgetReportedSystemItems() { m_nReportedItems = 0; }
    // Copies each item reported since ForgetReportedSystemItems back into
    // g_SystemBlock, so an edit made while it was read leaves no trace.
    void RestoreReportedSystemItems();

    // Receiver state, for the transports' checks and for tests.
    bool IsSynchronised() const { return m_bSynchronised; }
    int GetCollected() const { return m_nCollected; }

private:
    enum class Take { More, Complete, FalseStart };

    // The receiver over the first count bytes of the raw buffer (at most its
    // size). *frameEnded (when given) becomes true when a frame, good or bad,
    // was complete.
    int RxBytes(int count, bool* frameEnded = nullptr);
    // One byte through the hunt or into the collection.
    Take TakeByte(BYTE byte);
    // Checks and dispatches the complete collection; 1 for a good frame.
    int ParseFrame();
    // Collection dropped, hunting again (the buffer is left as it is).
    void EndCollection();
    // While the head is the identity read, only the identity's data reply
    // answers it: an acceptance or another data reply (stale, from before) is
    // dropped unstored.
    bool IsStaleForIdentityRead() const;

    // Dispatcher (KTVDispatch.cpp).
    void ReportProgress();
    void ReportUpgradeStep(int code);
    void OnResendRequest();
    void OnDataReply();
    void StoreChannelReply();
    void OnSystemReply();
    std::span<const BYTE> Payload() const;
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    ILinkOwner* m_pOwner = nullptr;
    CSendDataQueue m_queue;

    std::array<BYTE, kBufferSize> m_abReceive {};
    std::array<BYTE, kBufferSize> m_abRaw {};
    int m_nExpected = 0; // collected bytes of the frame, once its length is known
    int m_nPreamble = 0; // consecutive 0xA2 bytes while hunting (saturates)
    int m_nCollected = 0;
    bool m_bSynchronised = false;

    // Fields of the last good frame.
    int m_nPayloadLength = 0;
    int m_nClass = 0;
    int m_nBlock = 0;
    int m_nSource = 0;
    int m_nChannel = 0;
    int m_nItem = 0;

    int m_nUpdateTextState = 0; // 1 once the data-step text of an update is shown
    int m_nResends = 0; // resend requests for the current head
    std::array<BYTE, 32> m_abReportedSystem {}; // laid out as g_SystemBlock
    unsigned m_nReportedItems = 0; // one bit per item of kReportedFields
    std::unique_ptr<CSerial> m_serial;
};
