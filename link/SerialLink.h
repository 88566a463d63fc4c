#pragma once
// CSerialLink: the main view's serial link. It owns the port (CSerialPort)
// and opens and closes it for the view, runs the serial step that hands the
// port thread its next record, and the serial branch of the firmware
// update's connect step. The view owns one, forwards OpenComLink and
// CloseComLink to it and implements ISerialLinkView; the port's failure
// reaches the view as WM_LINK_FAILED (0, CSerialPort::kFailureCode) through
// ILinkOwner.
//
// Threads: OpenComLink, CloseComLink, ConnectForUpgrade and
// ReportLinkFailure on the user-interface thread, which holds no g_csLink
// while closing (the port thread takes it). SerialStep on the thread that
// feeds the port.

#include <string>

#include "link/SerialLinkPort.h"
#include "link/SerialLinkView.h"

class CKTVCommand;
class CKTV_Data;
class ILinkOwner;

class CSerialLink
{
public:
    // Line settings of the processor's port.
    static constexpr DWORD kBaud = 57600;
    static constexpr char kParity = 'N';
    static constexpr UINT kDataBits = 8;
    static constexpr UINT kStopBits = 1;
    static constexpr DWORD kEventMask = CSerialPort::kEventRxChar | CSerialPort::kEventCts;
    static constexpr UINT kWriteBufferSize = 512;

    // All must outlive the link.
    CSerialLink(CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, ISerialLinkView& view);
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    CSerialPort& Port() { return m_port; }

    // Opens the port named portName ("/dev/" followed by it) at 57600 8N1
    // and starts its thread, then connected. 1 when both succeed; else 0
    // with the port closed and the connected flag as it was.
    int OpenComLink(const std::string& portName);
    // Stops the port thread and closes the port; not connected,
    // g_bLinkSynced and g_bBatchBusy := 0, bar 0, transfer text empty,
    // caption g_strCaptionModel, redrawn, every pending stamp cleared. 1.
    int CloseComLink();

    // One serial step while the link is up: the queue's head becomes
    // g_pSerialRecord (g_abLinkState cleared) and 1; with an empty queue the
    // model's next pending group is queued (not during a firmware update)
    // and 0. On 1 the caller clears the port's RecordDone, sets its write and
    // go events and waits for RecordDone.
    int SerialStep();

    // The serial branch of the connect step. reuse 0: opens g_strComPort;
    // failure: g_bUpgrading := 0, the failure text, the queue cleared, 0.
    // Success (and reuse 1 without opening): g_bUpgrading := 1 and the
    // view's StartLink, its result.
    int ConnectForUpgrade(bool reuse);

    // Shows the serial link's failure text in a message box when the link
    // type is serial.
    void ReportLinkFailure();

private:
    CKTVCommand& m_engine;
    CKTV_Data& m_model;
    ISerialLinkView& m_view;
    CSerialPort m_port;
};

// The serial link's failure text in the interface language (g_bChineseUI).
std::string SerialLinkFailureText();
