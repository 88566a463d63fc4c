/*
 * Connects the view's serial link to the port, the command engine and the model. SerialStep runs
 * under g_csLink. It either hands the engine's queue head to the port thread through
 * g_pSerialRecord or queues the model's next idle frame. ConnectForUpgrade opens the port unless
 * reused, then calls the view's StartLink.
 */
#include "link/SerialLink.h"

#include <mutex>

#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "model/KTV_Data.h"
#include "protocol/LinkGlobals.h"

std::string SerialLinkFailureText()
{
    return g_bChineseUI.load() ? "连接失败  请检查COM线缆是否插好或重启计算机和设备后再尝试连接!"
                               : "Connection failure!";
}

CSerialLink::CSerialLink(CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, ISerialLinkView& view)
    : m_engine(engine)
    , m_model(model)
    , m_view(view)
    , m_port(owner,
          [&view](const std::string& text, const std::string& caption) { view.ShowMessageBox(text, caption, true); })
{
}

int CSerialLink::OpenComLink(const std::string& portName)
{
    if (!m_port.OpenPort(nullptr, portName, kBaud, kParity, kDataBits, kStopBits, kEventMask, kWriteBufferSize))
        return 0;
    // If the thread fails to start, StopThread closes the port again, so a result of 0 never
    // leaves the port open.
    if (!m_port.StartThread()) {
        m_port.StopThread();
        return 0;
    }
    m_view.SetConnected(true);
    return 1;
}

int CSerialLink::CloseComLink()
{
    m_port.StopThread();
    m_view.SetConnected(false);
    g_bLinkSynced = 0;
    m_view.SetTransferBarPos(0);
    m_view.SetTransferText("");
    m_view.SetCaptionText(g_strCaptionModel);
    m_view.Redraw();
    m_model.ClearAllModified();
    g_bBatchBusy = 0;
    return 1;
}

int CSerialLink::SerialStep()
{
    std::lock_guard lock(g_csLink);
    if (CSendData* head = m_engine.GetHead()) {
        // The link flags are cleared before the record is published, so its reply starts from a
        // clean state.
        ClearLinkFlags();
        g_pSerialRecord = head;
        return 1;
    }
    if (!g_bUpgrading.load())
        m_engine.QueuePacket(m_model.NextIdleFrame());
    return 0;
}

int CSerialLink::ConnectForUpgrade(bool reuse)
{
    if (!reuse && !OpenComLink(g_strComPort)) {
        g_bUpgrading = 0;
        ReportLinkFailure();
        // The queue is cleared under g_csLink because the port thread reads the record under the
        // same lock.
        std::lock_guard lock(g_csLink);
        m_engine.ClearQueue();
        return 0;
    }
    g_bUpgrading = 1;
    return m_view.StartLink();
}

void CSerialLink::ReportLinkFailure()
{
    if (g_nLinkType.load() == LINK_SERIAL)
        m_view.ShowMessageBox(SerialLinkFailureText(), "", false);
}
