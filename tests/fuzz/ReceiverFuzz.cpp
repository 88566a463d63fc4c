// libFuzzer target: any byte stream, handed to the command engine through its
// three feeds in hand-overs the input chooses, with queued heads that carry
// batch and firmware-update marks. Traps when the receiver leaves its bounds
// or a byte that no reply addresses changes; the sanitizers catch the rest.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"
#include "tests/link/UntouchableBytes.h"

namespace
{

// Swallows the messages the engine posts to its owner; the count is never read.
class CountingOwner final : public ILinkOwner
{
public:
    void PostLinkMessage(UINT, WPARAM, LPARAM) override { ++m_count; }

private:
    std::size_t m_count = 0;
};

// Gives the engine's progress calls somewhere to go; the position is kept but never checked.
class CountingBar final : public ILinkProgressBar
{
public:
    void SetRange(int, int) override { }
    void SetPos(int pos) override { m_pos = pos; }
    void OffsetPos(int delta) override { m_pos += delta; }

private:
    long m_pos = 0;
};

class IgnoredText final : public ILinkStatusText
{
public:
    void SetText(const std::string&) override { }
};

// Splits one input byte into head marks: bits 0-2 give the sequence, bit 3 marks the last of a
// write batch, bit 4 the last of a read batch, and bit 5 the end of a resend. Bit 6 sets a
// firmware command code of UPG_MVA_START plus bits 0-1, and bit 7 sets one of UPG_CONTR_START plus
// bits 0-1. When both bits are set, bit 7 wins because it is applied last.
void QueueHead(CKTVCommand& engine, FuzzedDataProvider& fdp)
{
    auto record = BuildParamFrame(BLOCK_POLL, 0, 0);
    const BYTE marks = fdp.ConsumeIntegral<BYTE>();
    record->SetSequence(marks & 0x07);
    record->SetLastOfWriteBatch((marks >> 3) & 1);
    record->SetLastOfReadBatch((marks >> 4) & 1);
    record->SetEndsResend((marks >> 5) & 1);
    if (marks & 0x40)
        record->SetCommandCode(UPG_MVA_START + (marks & 0x03));
    if (marks & 0x80)
        record->SetCommandCode(UPG_CONTR_START + (marks & 0x03));
    while (record->NextUsbChunk()) { }
    engine.QueuePacket(std::move(record));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs once per process: it loads the default image, installs the progress and status sinks,
    // and snapshots the untouchable bytes before any input runs.
    static const std::vector<BYTE> untouchable = [] {
        InitDefaultData();
        g_pProgressBar.store(std::make_shared<CountingBar>());
        g_pUpgradeProgress.store(std::make_shared<CountingBar>());
        g_pUpgradeStatus.store(std::make_shared<IgnoredText>());
        return UntouchableBytes();
    }();

    FuzzedDataProvider fdp(data, size);
    CountingOwner owner;
    CKTVCommand engine;
    engine.SetOwner(&owner);
    g_bHidOpen = 1;
    g_bChineseUI = fdp.ConsumeBool() ? 1 : 0;

    while (fdp.remaining_bytes() > 0) {
        // Before each hand-over the queue is refilled to at least three heads, each drawing its
        // marks from the input.
        while (engine.GetQueueSize() < 3)
            QueueHead(engine, fdp);
        const int feed = fdp.ConsumeIntegralInRange(0, 2);
        // The chunk length is drawn from 1..420, but ConsumeBytes returns fewer bytes when the
        // input runs short.
        std::vector<BYTE> bytes = fdp.ConsumeBytes<BYTE>(fdp.ConsumeIntegralInRange<std::size_t>(1, 420));
        if (feed == 0) {
            engine.RxFromTcp(bytes);
        } else if (feed == 1) {
            for (BYTE b : bytes)
                engine.RxSerialByte(b);
        } else {
            // The HID report is zeroed, then filled from index 1 with at most HID_REPORT_SIZE - 1
            // bytes, so byte 0 stays zero.
            g_abInReport.fill(0);
            std::copy_n(bytes.begin(), std::min(bytes.size(), HID_REPORT_SIZE - 1), g_abInReport.begin() + 1);
            engine.RxFromHid(static_cast<int>(HID_REPORT_SIZE));
        }
        const int collected = engine.GetCollected();
        // The receiver's rules after every feed: collected stays within 0..kMaxTotal, and the
        // engine reports itself synchronised exactly when something has been collected.
        if (collected < 0 || collected > CKTVCommand::kMaxTotal || engine.IsSynchronised() != (collected > 0))
            __builtin_trap();
    }
    if (UntouchableBytes() != untouchable)
        __builtin_trap();
    // These flags are cleared after each input so the next input starts with them off.
    g_bFirmwareOutdated = 0;
    g_bUpgradeDone = 0;
    return 0;
}
