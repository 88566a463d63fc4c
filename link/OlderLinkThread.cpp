/*
 * Runs a loop thread that makes one pass each time it wakes with its link event set: it calls the
 * road for the current link type, then pauses kPassGapMs. The stop event ends both the wait and
 * the pause. For USB, the upgrade road is used while g_bUpgrading is set. The serial pass runs its
 * step, and when the step answers 1 it triggers the port's write and waits for the port's
 * record-done event.
 */
#include "link/OlderLinkThread.h"

#include "link/SerialLinkPort.h"
#include "protocol/LinkGlobals.h"

COlderLinkThread::COlderLinkThread(Roads roads)
    : m_roads(std::move(roads))
{
}

COlderLinkThread::~COlderLinkThread()
{
    Stop();
}

void COlderLinkThread::Start()
{
    if (m_thread.joinable())
        return;
    m_stop.Reset();
    m_link.Set();
    m_thread = std::thread([this] {
        const clk::Participant participant;
        Run();
    });
}

void COlderLinkThread::Stop()
{
    if (!m_thread.joinable())
        return;
    m_stop.Set();
    m_thread.join();
    m_link.Reset();
}

void COlderLinkThread::Run()
{
    for (;;) {
        m_bWaiting = true;
        const int which = clk::WaitForAny({ &m_stop, &m_link }, kLinkWaitMs);
        m_bWaiting = false;
        // Index 0 is the stop event. Index 1 is the link event, which stays set, so the thread
        // keeps making passes.
        if (which == 0)
            break;
        if (which == 1) {
            Dispatch();
            ++m_nPasses;
        }
        if (m_stop.Wait(kPassGapMs))
            break;
    }
    m_nExitCode = kExitCode;
}

void COlderLinkThread::Dispatch()
{
    switch (g_nLinkType.load()) {
    case LINK_USB:
        // An empty road converts to false and is skipped.
        if (const Road& road = g_bUpgrading.load() ? m_roads.usbUpgrade : m_roads.usb)
            road(m_stop);
        break;
    case LINK_NETWORK:
        if (m_roads.network)
            m_roads.network(m_stop);
        break;
    case LINK_SERIAL:
        SerialPass();
        break;
    default:
        break;
    }
}

void COlderLinkThread::SerialPass()
{
    CSerialPort* port = m_roads.serialPort;
    if (!m_roads.serialStep || port == nullptr || m_roads.serialStep(m_stop) != 1)
        return;
    // Reset before triggering, so an earlier record's completion is not taken for this one.
    port->RecordDone().Reset();
    port->SetPortEvent(CSerialPort::kWrite);
    port->SetPortEvent(CSerialPort::kGo);
    // The wait ends when the record is done, on a stop, or after kRecordWaitMs.
    clk::WaitForAny({ &m_stop, &port->RecordDone() }, kRecordWaitMs);
}
