#pragma once
// ProcessorEmulator: the device side of the link protocol, for tests and for
// the virtual HID device. It reads host frames, keeps its own parameter sets
// and settings, and answers as the processor does.
//
// Transport: feed it host bytes (FeedHostBytes) or 313-byte HID output reports
// (FeedOutputReport); take its replies as bytes (TakeReplyBytes) or as 313-byte
// input reports (TakeInputReport). Each reply starts a new input report and no
// report carries bytes of two replies. Every public member is thread-safe.
//
// What it holds: a live image, six presets (sources 1..6), the twenty-entry
// effect library (sources 21..40), the 32-byte system block (items 144, 145,
// 146), the setup block (item 64), the 17-byte identity (item 136) and a
// device id. Everything starts as the host's start-up defaults, except that
// preset n is named "PRESET n" and library entry i is named "EFFECT i+1".
//
// Answers (the device's behaviour where the protocol leaves it open is chosen
// here and marked "choice"):
// - A host frame with a bad checksum or trailer: counted and answered with a
//   resend request (choice). A declared payload above 296 bytes is no frame:
//   its sync is skipped.
// - Write (0xB3), blocks 1, 2, 3, 10: an 8-byte payload is stored at item x 8
//   of the addressed record, a longer one (item 0) from the record's start;
//   the record is that of the live image (source 0), of preset 1..6, or, for
//   the effect, of library entry source - 21. Writes that address nothing the
//   processor keeps (presets 7..20, a channel without a record, a payload that
//   would not fit) are accepted and not stored (choice). Answer: acceptance.
// - Write, block 4: 64 setup, 134 preset name (15 bytes stored, byte 15 := 0;
//   source 0 the live image's name, 1..6 a preset's), 137 factory reset (live
//   image, presets, system block and setup back to their start; identity,
//   library and device id stay; choice), 144, 145, 146 system block slices,
//   upgrade items 0xB0..0xB3 and 0xE0..0xE3 recorded with their payload.
//   Every other item is accepted and ignored. Answer: acceptance.
// - Read (0xB4), blocks 1, 2, 3, 10: a data reply that echoes source, block,
//   channel and item and carries the addressed record: 112 bytes of an input,
//   the first 296 bytes of an output (so the reply fits one report; with
//   SetWholeOutputReads all 298, a frame over two reports), all 152 bytes of
//   an effect (choice). Item 0 with a nonzero source recalls the
//   record into the live image first (preset n's block, or library entry's
//   effect into the live effect; choice); item 0xAB only reads. A read that
//   addresses nothing is accepted without data (choice: an empty data reply
//   would mean outdated firmware).
// - Read, block 4: 3 status (12 bytes, byte 11 the input source, which is
//   system block byte 0; the other bytes 0: choice), 21 device id (the new id
//   from the payload is taken; the reply carries it as one byte), 64, 134
//   (16 bytes: 15 name bytes and a 0), 136 (17 identity bytes), 144, 145, 146.
//   Other items: acceptance without data.
// - Any other class: recorded, no answer. The device id byte of host frames
//   is not checked (choice).
//
// Fault knobs (SetFault): each applies to the next `count` replies it can
// affect, or to all while kForever; 0 clears it.
// - NoReply: the frame is acted on, its reply is dropped.
// - Resend: the frame is not acted on; the answer is a resend request.
// - BadChecksum, BadTrailer: the reply's checksum (inverted) or trailer (0x55)
//   is wrong.
// - Garbage: the garbage bytes (SetGarbage; 00 13 A2 37 at start) go out
//   before the reply's sync.
// - OutdatedFirmware: data replies carry no payload.
// SetReplyDelay(n): the reply to a host frame goes out only when n further host
// frames have arrived. SetRestartAfterStart(ms): once the acceptance of a main
// firmware start (0xB0) has been taken, the processor leaves the bus (as an
// unplug) and is back ms of clock time (platform/core/Clock.h) later, looked
// at whenever it is next used; negative: it stays. SetIdentity: a different
// identity text. Unplug/Replug: a
// flag the transport honours; while unplugged nothing is taken in and nothing
// goes out, and unplugging drops the replies not yet taken.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/DeviceImage.h"
#include "protocol/DeviceFrame.h"
#include "protocol/LinkGlobals.h"
#include "tests/support/FrameReader.h"
#include "tests/support/ReplyFrame.h"

class ProcessorEmulator
{
public:
    static constexpr int kForever = -1;
    static constexpr int kPresetCount = 6;
    static constexpr std::size_t kIdentityLength = 17;
    static constexpr std::string_view kDefaultIdentity = "KESTRON-31EQ-V3.1";
    static constexpr std::size_t kStatusLength = 12;
    static constexpr std::size_t kReceivedLimit = 4096;

    enum class Fault { NoReply, Resend, BadChecksum, BadTrailer, Garbage, OutdatedFirmware };
    static constexpr std::size_t kFaultCount = 6;

    struct UpgradeStep {
        int item = 0;
        std::vector<BYTE> payload;
    };

    ProcessorEmulator();

    // Back to the start: state, knobs, records, pending replies; plugged in.
    void Reset();

    // Host bytes in any split. False (nothing taken) while unplugged.
    bool FeedHostBytes(std::span<const BYTE> bytes);
    // One HID output report: 313 bytes, report id 0 in byte 0, frame bytes
    // behind it. False (nothing taken) for another size or id, or while unplugged.
    bool FeedOutputReport(std::span<const BYTE> report);

    // All reply bytes not yet taken, in order; empty while unplugged.
    std::vector<BYTE> TakeReplyBytes();
    // The next input report (report id 0, up to 312 reply bytes, zero padded).
    // False with an all-zero report when nothing is pending or while unplugged.
    bool TakeInputReport(HidReport& report);
    // Number of input reports waiting.
    std::size_t PendingReports() const;

    // Knobs.
    void SetFault(Fault fault, int count = kForever);
    int FaultRemaining(Fault fault) const;
    void SetGarbage(std::vector<BYTE> bytes);
    void SetReplyDelay(int requests);
    // Output reads answered with the whole 298-byte record instead of 296 bytes.
    void SetWholeOutputReads(bool whole);
    // Identity text; cut or zero-filled to 17 bytes.
    void SetIdentity(std::string_view text);
    // The input source the processor reports (system block byte 0).
    void SetInputSource(BYTE source);
    void SetRestartAfterStart(std::int64_t ms);
    // Follows a restart (see SetRestartAfterStart) and answers IsPlugged; the
    // const members tell the state as last followed.
    bool FollowRestart();
    void Unplug();
    void Replug();
    // The host closed the device: drops a half-received host frame and every
    // reply not yet taken or still held back, so none reaches the next host.
    void DropPending();
    bool IsPlugged() const;
    // Times the device was plugged in since construction or Reset (starts at 1).
    int PlugCount() const;

    // State. Preset n is 1..6, library index 0..19; out-of-range indices are
    // ignored by setters and answer an empty image from getters.
    PresetImage Live() const;
    void SetLive(const PresetImage& img);
    PresetImage Preset(int n) const;
    void SetPreset(int n, const PresetImage& img);
    EffectLibraryEntry LibraryEntry(int index) const;
    void SetLibraryEntry(int index, const EffectLibraryEntry& entry);
    std::array<BYTE, image::kSystemBlockSize> SystemBlock() const;
    void SetSystemBlock(const std::array<BYTE, image::kSystemBlockSize>& block);
    std::array<BYTE, image::kSetupBlockSize> Setup() const;
    std::array<BYTE, kIdentityLength> Identity() const;
    int DeviceId() const;

    // What it received.
    // Every complete frame, good or bad, oldest first; only the latest
    // kReceivedLimit are kept, so a long-running emulator stays bounded.
    std::vector<ParsedFrame> ReceivedFrames() const;
    void ClearReceived();
    int BadFrameCount() const;
    std::vector<UpgradeStep> UpgradeSteps() const;
    int FactoryResetCount() const;

private:
    struct Reply {
        std::vector<BYTE> bytes; // empty: no reply
    };

    void ResetLocked();
    void ResetParameters();
    void Handle(const ParsedFrame& f);
    std::vector<BYTE> Answer(const ParsedFrame& f);
    std::vector<BYTE> AnswerWrite(const ParsedFrame& f);
    std::vector<BYTE> AnswerRead(const ParsedFrame& f);
    std::vector<BYTE> AnswerSystemRead(const ParsedFrame& f);
    std::vector<BYTE> MakeReply(int cls, const FrameHeader& request, std::span<const BYTE> payload);
    std::vector<BYTE> DataReply(const ParsedFrame& f, std::span<const BYTE> payload);
    std::vector<BYTE> Ack(const ParsedFrame& f);
    std::span<BYTE> Record(int source, int block, int channel);
    // The record a read answers with: Record, or a whole output record.
    std::span<BYTE> ReadRecord(int source, int block, int channel);
    PresetImage* Image(int source);
    bool TakeFault(Fault fault);
    // Leaves the bus when the restart is due, comes back when its time has come.
    void FollowRestartLocked();
    void UnplugLocked();
    void Emit(std::vector<BYTE> reply);

    mutable std::mutex m_mutex;
    FrameReader m_reader;

    PresetImage m_live;
    std::array<PresetImage, kPresetCount> m_presets;
    std::array<EffectLibraryEntry, image::kEffectLibraryCount> m_library;
    std::array<BYTE, image::kSystemBlockSize> m_system {};
    std::array<BYTE, image::kSetupBlockSize> m_setup {};
    std::array<BYTE, kIdentityLength> m_identity {};
    int m_deviceId = 1;

    std::array<int, kFaultCount> m_faults {};
    std::vector<BYTE> m_garbage;
    int m_replyDelay = 0;
    bool m_wholeOutputReads = false;
    bool m_plugged = true;
    int m_plugCount = 1;
    std::int64_t m_restartMs = -1;
    bool m_leaveWhenTaken = false; // the start's acceptance is still waiting
    std::int64_t m_backAt = -1; // clock ticks; -1: not away for a restart

    std::deque<Reply> m_held; // replies waiting for later requests
    std::deque<std::vector<BYTE>> m_out; // replies ready to be taken
    std::size_t m_outOffset = 0; // bytes of m_out.front() already taken

    std::vector<ParsedFrame> m_received;
    int m_badFrames = 0;
    std::vector<UpgradeStep> m_upgrade;
    int m_factoryResets = 0;
};
