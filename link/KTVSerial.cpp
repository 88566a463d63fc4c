// The engine's own serial port.

#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"

// Gives the engine a serial port of its own: OpenSerial opens "/dev/" plus the port name with
// fixed settings and returns a failure text in the UI's language, and WriteHeadToSerial writes the
// queue head's whole frame in one call.
CKTVCommand::CKTVCommand()
    : m_serial(std::make_unique<CSerial>())
{
}

bool CKTVCommand::OpenSerial(const std::string& portName, std::string& failureText)
{
    const LONG result = m_serial->Open("/dev/" + portName, kSerialBaud, kSerialDataBits, CSerial::kNoParity,
        CSerial::kOneStopBit, CSerial::kHandshakeOff);
    if (result == 0) {
        failureText.clear();
        return true;
    }
    // A failed open is closed at once, so the port is left closed.
    m_serial->Close();
    failureText = g_bChineseUI.load() ? "不能打开串口!" : "Unable to open COM-port!";
    return false;
}

void CKTVCommand::CloseSerial()
{
    m_serial->Close();
}

bool CKTVCommand::WriteHeadToSerial()
{
    const CSendData* head = m_queue.GetHead();
    if (head == nullptr)
        return false;
    const auto frame = head->GetBuffer();
    if (frame.empty())
        return false;
    DWORD written = 0;
    const LONG result
        = m_serial->Write(frame.data(), static_cast<DWORD>(frame.size()), &written, kSerialWriteTimeoutMs);
    // True only when the port reported success and took every byte of the frame; a short write
    // counts as a failure.
    return result == 0 && written == frame.size();
}
