/*
 * Emulates the processor side of the link. Host bytes pass through a FrameReader into Handle,
 * which logs each frame, builds an answer by class and block, applies any pending fault knobs and
 * holds the reply in m_held until the reply delay releases it into m_out. From m_out the transport
 * takes replies as plain bytes or as report-sized pieces. Public members lock m_mutex, while the
 * *Locked and protocol helpers expect it to be held already. Restarts after a firmware start are
 * followed lazily by FollowRestartLocked whenever the device is fed or read.
 */
#include "tests/support/ProcessorEmulator.h"

#include <algorithm>
#include <iterator>

#include "platform/core/ByteOrder.h"
#include "platform/core/Clock.h"

namespace
{

constexpr BYTE kBadTrailer = 0x55;
// Byte 0 of each report is the report id, so one report carries one byte less of reply data.
constexpr std::size_t kReportPayload = HID_REPORT_SIZE - 1;
const std::vector<BYTE> kDefaultGarbage = { 0x00, 0x13, 0xA2, 0x37 };

// Writes count consecutive flat-gain band records; block must hold at least count records.
void FillFlatBands(std::span<BYTE> block, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        BandRecord { 1000, image::kGainCodeFlat, 0, 0, 0 }.Write(
            block.subspan(i * image::kBandRecordSize).first<image::kBandRecordSize>());
}

// Name text in a field: the text, then spaces up to `spaces` bytes, then zeros.
void PutName(std::span<BYTE> field, std::string_view text, std::size_t spaces)
{
    std::fill(field.begin(), field.end(), BYTE(0));
    std::fill_n(field.begin(), std::min(spaces, field.size()), BYTE(' '));
    // The order matters: zeros, then spaces, then the text over the start. For example, "PRESET 1"
    // in a 16-byte field with 15 spaces gives 8 text bytes, 7 spaces and a final 0.
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

// Builds the start image: flat bands in mic, music and the first 8 effect bands, default output
// records, and two header name fields.
PresetImage DefaultImage()
{
    PresetImage img;
    FillFlatBands(img.Mic(), image::in::kBandCount);
    FillFlatBands(img.Music(), image::in::kBandCount);
    FillFlatBands(img.Effect(), 8);
    for (std::size_t n = 0; n < image::kOutputCount; ++n)
        std::copy(DefaultOutputRecord().begin(), DefaultOutputRecord().end(), img.Output(n).begin());
    auto header = img.Header();
    // The name field keeps its last byte 0; the field after it is spaces to its end.
    PutName(header.first(image::kPresetNameSize), "", image::kPresetNameSize - 1);
    PutName(header.subspan(image::kPresetNameSize), "", image::kPresetNameSize);
    return img;
}

// The record a channel frame addresses. The emulator keeps its own reading of
// the addressing rather than the frame builders' copy, so that a fault in the
// builders cannot hide from the tests by agreeing with itself.
std::span<BYTE> ChannelRecord(PresetImage& img, int block, int channel)
{
    // Mic and music need their own channel number; the effect ignores the channel. An empty span
    // means nothing is addressed, and callers then acknowledge without storing or sending data.
    switch (block) {
    case BLOCK_MIC:
        return channel == CHANNEL_MIC ? std::span<BYTE>(img.Mic()) : std::span<BYTE>();
    case BLOCK_MUSIC:
        return channel == CHANNEL_MUSIC ? std::span<BYTE>(img.Music()) : std::span<BYTE>();
    case BLOCK_OUTPUT:
        if (channel < 0 || channel >= static_cast<int>(image::kOutputCount))
            return {};
        // Bytes 296 and 297 never travel.
        return img.Output(static_cast<std::size_t>(channel)).first(image::kOutputRecordSize);
    case BLOCK_EFFECT:
        return img.Effect();
    default:
        return {};
    }
}

bool IsUpgradeItem(int item)
{
    return (item >= UPG_MVA_START && item <= UPG_MVA_END) || (item >= UPG_CONTR_START && item <= UPG_CONTR_END);
}

// System block bytes of items 144, 145, 146; empty for other items.
std::span<BYTE> SystemSlice(std::array<BYTE, image::kSystemBlockSize>& sys, int item)
{
    switch (item) {
    case SYS_GENERAL:
        return std::span<BYTE>(sys).first(8);
    case SYS_OUTPUT_ROLES:
        return std::span<BYTE>(sys).subspan(image::sys::kRoles, 12);
    case SYS_AUX_LEVELS:
        return std::span<BYTE>(sys).subspan(image::sys::kAuxLevels, 8);
    default:
        return {};
    }
}

void CopyInto(std::span<BYTE> dst, std::span<const BYTE> src)
{
    std::copy_n(src.begin(), std::min(src.size(), dst.size()), dst.begin());
}

} // namespace

ProcessorEmulator::ProcessorEmulator()
{
    ResetLocked();
}

void ProcessorEmulator::Reset()
{
    std::lock_guard lock(m_mutex);
    ResetLocked();
}

// The caller holds m_mutex, or is the constructor. This restores parameters, library, identity,
// device id, every knob and all transport state, and m_plugCount goes back to 1.
void ProcessorEmulator::ResetLocked()
{
    ResetParameters();
    for (std::size_t i = 0; i < m_library.size(); ++i) {
        EffectLibraryEntry& e = m_library[i];
        e = {};
        // Index 0 becomes "EFFECT 1". The spaces cover the whole name field, so no zero byte ends
        // it.
        PutName(std::span<BYTE>(e.bytes).first(image::kEffectNameSize), "EFFECT " + std::to_string(i + 1),
            image::kEffectNameSize);
        FillFlatBands(std::span<BYTE>(e.bytes).subspan(image::kEffectNameSize), 8);
    }
    m_identity.fill(0);
    // The identity text is copied over zeros, so a shorter text leaves zeros behind it.
    std::copy(kDefaultIdentity.begin(), kDefaultIdentity.end(), m_identity.begin());
    m_deviceId = 1;

    m_faults.fill(0);
    m_garbage = kDefaultGarbage;
    m_replyDelay = 0;
    m_wholeOutputReads = false;
    m_plugged = true;
    m_plugCount = 1;
    m_restartMs = -1;
    m_leaveWhenTaken = false;
    m_backAt = -1;
    m_reader.Reset();
    m_held.clear();
    m_out.clear();
    m_outOffset = 0;
    m_received.clear();
    m_badFrames = 0;
    m_upgrade.clear();
    m_factoryResets = 0;
}

// Only the parameter sets, the system block and setup are reset here; the factory reset item calls
// this alone.
void ProcessorEmulator::ResetParameters()
{
    m_live = DefaultImage();
    for (int n = 1; n <= kPresetCount; ++n) {
        PresetImage& p = m_presets[static_cast<std::size_t>(n - 1)];
        p = DefaultImage();
        PutName(p.Header().first(image::kPresetNameSize), "PRESET " + std::to_string(n), image::kPresetNameSize - 1);
    }
    m_system.fill(0);
    bytes::PutU16(&m_system[image::sys::kMasterLevel], 60);
    m_system[image::sys::kGrade] = 2;
    m_system[5] = 1;
    m_system[7] = 5;
    // Ten role bytes go in, so the 12-byte roles slice (item 145) keeps its last two bytes at 0.
    const BYTE roles[] = { 1, 7, 2, 8, 3, 9, 15, 18, 21, 24 };
    std::copy(std::begin(roles), std::end(roles), m_system.begin() + image::sys::kRoles);
    // Three 16-bit aux levels fill 6 bytes, so the 8-byte aux slice ends in two zero bytes.
    for (std::size_t i = 0; i < 3; ++i)
        bytes::PutU16(&m_system[image::sys::kAuxLevels + 2 * i], 200);
    m_setup.fill(0);
}

bool ProcessorEmulator::FeedHostBytes(std::span<const BYTE> bytes)
{
    std::lock_guard lock(m_mutex);
    // The restart is followed before the plug check, so a device that is due back takes these
    // bytes.
    FollowRestartLocked();
    if (!m_plugged)
        return false;
    for (const ParsedFrame& f : m_reader.Feed(bytes))
        Handle(f);
    return true;
}

bool ProcessorEmulator::FeedOutputReport(std::span<const BYTE> report)
{
    // The bytes behind the id are fed whole, zero padding included; the reader skips those zeros
    // while it hunts for the next sync.
    if (report.size() != HID_REPORT_SIZE || report[0] != 0)
        return false;
    return FeedHostBytes(report.subspan(1));
}

std::vector<BYTE> ProcessorEmulator::TakeReplyBytes()
{
    std::lock_guard lock(m_mutex);
    FollowRestartLocked();
    std::vector<BYTE> out;
    if (!m_plugged)
        return out;
    for (std::size_t i = 0; i < m_out.size(); ++i) {
        // The first reply may already be partly taken by TakeInputReport, so its first m_outOffset
        // bytes are skipped.
        const std::size_t skip = i == 0 ? m_outOffset : 0;
        out.insert(out.end(), m_out[i].begin() + static_cast<std::ptrdiff_t>(skip), m_out[i].end());
    }
    m_out.clear();
    m_outOffset = 0;
    // Emptying m_out may complete a pending restart, so the device leaves right after its start
    // acceptance has been taken.
    FollowRestartLocked();
    return out;
}

bool ProcessorEmulator::TakeInputReport(HidReport& report)
{
    std::lock_guard lock(m_mutex);
    FollowRestartLocked();
    report.fill(0);
    if (!m_plugged || m_out.empty())
        return false;
    const std::vector<BYTE>& reply = m_out.front();
    // A report never mixes replies. For example, a 400-byte reply goes out as 312 bytes, then as
    // 88 bytes plus zero padding.
    const std::size_t count = std::min(kReportPayload, reply.size() - m_outOffset);
    std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(m_outOffset), count, report.begin() + 1);
    m_outOffset += count;
    if (m_outOffset >= reply.size()) {
        m_out.pop_front();
        m_outOffset = 0;
    }
    // Taking the last piece of the start acceptance lets the restart begin now.
    FollowRestartLocked();
    return true;
}

std::size_t ProcessorEmulator::PendingReports() const
{
    std::lock_guard lock(m_mutex);
    // This does not follow a restart (it is const), so it reflects the state as last followed.
    if (!m_plugged)
        return 0;
    std::size_t n = 0;
    bool first = true;
    for (const auto& reply : m_out) {
        const std::size_t left = reply.size() - (first ? m_outOffset : 0);
        // Ceiling division: 400 bytes left gives (400+311)/312 = 2 reports.
        n += (left + kReportPayload - 1) / kReportPayload;
        first = false;
    }
    return n;
}

void ProcessorEmulator::SetFault(Fault fault, int count)
{
    std::lock_guard lock(m_mutex);
    // Any negative count becomes kForever.
    m_faults[static_cast<std::size_t>(fault)] = count < 0 ? kForever : count;
}

int ProcessorEmulator::FaultRemaining(Fault fault) const
{
    std::lock_guard lock(m_mutex);
    return m_faults[static_cast<std::size_t>(fault)];
}

void ProcessorEmulator::SetGarbage(std::vector<BYTE> bytes)
{
    std::lock_guard lock(m_mutex);
    m_garbage = std::move(bytes);
}

void ProcessorEmulator::SetReplyDelay(int requests)
{
    std::lock_guard lock(m_mutex);
    // A negative delay is clamped to 0, which means each reply goes out at once.
    m_replyDelay = std::max(0, requests);
}

void ProcessorEmulator::SetWholeOutputReads(bool whole)
{
    std::lock_guard lock(m_mutex);
    m_wholeOutputReads = whole;
}

void ProcessorEmulator::SetIdentity(std::string_view text)
{
    std::lock_guard lock(m_mutex);
    m_identity.fill(0);
    std::copy_n(text.begin(), std::min(text.size(), m_identity.size()), m_identity.begin());
}

void ProcessorEmulator::SetInputSource(BYTE source)
{
    std::lock_guard lock(m_mutex);
    m_system[image::sys::kInputSource] = source;
}

void ProcessorEmulator::SetRestartAfterStart(std::int64_t ms)
{
    std::lock_guard lock(m_mutex);
    m_restartMs = ms;
}

bool ProcessorEmulator::FollowRestart()
{
    std::lock_guard lock(m_mutex);
    FollowRestartLocked();
    return m_plugged;
}

void ProcessorEmulator::FollowRestartLocked()
{
    // Leaving waits until m_out is empty, meaning the start acceptance has been taken; the return
    // time counts from that moment.
    if (m_leaveWhenTaken && m_out.empty()) {
        m_leaveWhenTaken = false;
        UnplugLocked();
        m_backAt = clk::Now() + m_restartMs * clk::kTicksPerMs;
    }
    // This is checked in the same call, so with ms 0 the device leaves and returns at once, having
    // lost its pending state and counted one more plug.
    if (m_backAt >= 0 && clk::Now() >= m_backAt) {
        m_backAt = -1;
        m_plugged = true;
        ++m_plugCount;
    }
}

void ProcessorEmulator::Unplug()
{
    std::lock_guard lock(m_mutex);
    UnplugLocked();
}

void ProcessorEmulator::UnplugLocked()
{
    // Half-read host bytes and every held or queued reply are discarded, so nothing from before
    // the unplug reaches the host afterwards.
    m_plugged = false;
    m_reader.Reset();
    m_held.clear();
    m_out.clear();
    m_outOffset = 0;
}

void ProcessorEmulator::DropPending()
{
    std::lock_guard lock(m_mutex);
    m_reader.Reset();
    m_held.clear();
    m_out.clear();
    m_outOffset = 0;
}

void ProcessorEmulator::Replug()
{
    std::lock_guard lock(m_mutex);
    // This does nothing when already plugged, so PlugCount counts only real re-plugs.
    if (m_plugged)
        return;
    m_plugged = true;
    ++m_plugCount;
}

bool ProcessorEmulator::IsPlugged() const
{
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

int ProcessorEmulator::PlugCount() const
{
    std::lock_guard lock(m_mutex);
    return m_plugCount;
}

PresetImage ProcessorEmulator::Live() const
{
    std::lock_guard lock(m_mutex);
    return m_live;
}

void ProcessorEmulator::SetLive(const PresetImage& img)
{
    std::lock_guard lock(m_mutex);
    m_live = img;
}

PresetImage ProcessorEmulator::Preset(int n) const
{
    std::lock_guard lock(m_mutex);
    if (n < 1 || n > kPresetCount)
        return {};
    return m_presets[static_cast<std::size_t>(n - 1)];
}

void ProcessorEmulator::SetPreset(int n, const PresetImage& img)
{
    std::lock_guard lock(m_mutex);
    if (n >= 1 && n <= kPresetCount)
        m_presets[static_cast<std::size_t>(n - 1)] = img;
}

EffectLibraryEntry ProcessorEmulator::LibraryEntry(int index) const
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_library.size()))
        return {};
    return m_library[static_cast<std::size_t>(index)];
}

void ProcessorEmulator::SetLibraryEntry(int index, const EffectLibraryEntry& entry)
{
    std::lock_guard lock(m_mutex);
    if (index >= 0 && index < static_cast<int>(m_library.size()))
        m_library[static_cast<std::size_t>(index)] = entry;
}

std::array<BYTE, image::kSystemBlockSize> ProcessorEmulator::SystemBlock() const
{
    std::lock_guard lock(m_mutex);
    return m_system;
}

void ProcessorEmulator::SetSystemBlock(const std::array<BYTE, image::kSystemBlockSize>& block)
{
    std::lock_guard lock(m_mutex);
    m_system = block;
}

std::array<BYTE, image::kSetupBlockSize> ProcessorEmulator::Setup() const
{
    std::lock_guard lock(m_mutex);
    return m_setup;
}

std::array<BYTE, ProcessorEmulator::kIdentityLength> ProcessorEmulator::Identity() const
{
    std::lock_guard lock(m_mutex);
    return m_identity;
}

int ProcessorEmulator::DeviceId() const
{
    std::lock_guard lock(m_mutex);
    return m_deviceId;
}

std::vector<ParsedFrame> ProcessorEmulator::ReceivedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void ProcessorEmulator::ClearReceived()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

int ProcessorEmulator::BadFrameCount() const
{
    std::lock_guard lock(m_mutex);
    return m_badFrames;
}

std::vector<ProcessorEmulator::UpgradeStep> ProcessorEmulator::UpgradeSteps() const
{
    std::lock_guard lock(m_mutex);
    return m_upgrade;
}

int ProcessorEmulator::FactoryResetCount() const
{
    std::lock_guard lock(m_mutex);
    return m_factoryResets;
}

// ---- protocol -------------------------------------------------------------

bool ProcessorEmulator::TakeFault(Fault fault)
{
    // 0 means off, a positive value is a remaining count, and kForever (-1) is never decremented.
    int& left = m_faults[static_cast<std::size_t>(fault)];
    if (left == 0)
        return false;
    if (left > 0)
        --left;
    return true;
}

void ProcessorEmulator::Handle(const ParsedFrame& f)
{
    // The log is capped by dropping the oldest frame.
    if (m_received.size() >= kReceivedLimit)
        m_received.erase(m_received.begin());
    m_received.push_back(f);
    std::vector<BYTE> reply;
    // Bad frames get a retry whatever the knobs say; Resend is used up only by good frames.
    if (!f.Good()) {
        ++m_badFrames;
        reply = MakeReply(REPLY_RETRY, f.header, {});
    } else if (TakeFault(Fault::Resend)) {
        reply = MakeReply(REPLY_RETRY, f.header, {});
    } else {
        reply = Answer(f);
    }
    // Faults are taken only when there is a reply, so counts apply to replies. NoReply goes first,
    // so a dropped reply does not use up the other knobs.
    if (!reply.empty() && TakeFault(Fault::NoReply))
        reply.clear();
    if (!reply.empty()) {
        if (TakeFault(Fault::BadChecksum))
            reply[reply.size() - 2] ^= 0xFF;
        if (TakeFault(Fault::BadTrailer))
            reply[reply.size() - 1] = kBadTrailer;
        // Garbage is inserted last, so the checksum and trailer offsets above still point into the
        // frame.
        if (TakeFault(Fault::Garbage))
            reply.insert(reply.begin(), m_garbage.begin(), m_garbage.end());
    }
    // Empty replies are held too, so every host frame takes one delay slot. With delay 1, the
    // reply to frame 1 goes out when frame 2 arrives; Emit then discards the empty ones.
    m_held.push_back({ std::move(reply) });
    while (m_held.size() > static_cast<std::size_t>(m_replyDelay)) {
        Emit(std::move(m_held.front().bytes));
        m_held.pop_front();
    }
}

void ProcessorEmulator::Emit(std::vector<BYTE> reply)
{
    if (!reply.empty())
        m_out.push_back(std::move(reply));
}

std::vector<BYTE> ProcessorEmulator::Answer(const ParsedFrame& f)
{
    // Unknown classes get an empty reply, which means no answer.
    switch (f.header.cls) {
    case CMD_WRITE:
        return AnswerWrite(f);
    case CMD_READ:
        return f.header.block == BLOCK_SYSTEM ? AnswerSystemRead(f) : AnswerRead(f);
    default:
        return {};
    }
}

PresetImage* ProcessorEmulator::Image(int source)
{
    if (source == SOURCE_LIVE)
        return &m_live;
    if (source >= 1 && source <= kPresetCount)
        return &m_presets[static_cast<std::size_t>(source - 1)];
    return nullptr;
}

std::span<BYTE> ProcessorEmulator::Record(int source, int block, int channel)
{
    // A library source on the effect block maps to entry source - SOURCE_FIRST_EFFECT, skipping
    // its name bytes.
    if (block == BLOCK_EFFECT && source >= SOURCE_FIRST_EFFECT && source <= SOURCE_LAST_EFFECT)
        return std::span<BYTE>(m_library[static_cast<std::size_t>(source - SOURCE_FIRST_EFFECT)].bytes)
            .subspan(image::kEffectNameSize);
    PresetImage* img = Image(source);
    return img ? ChannelRecord(*img, block, channel) : std::span<BYTE>();
}

std::span<BYTE> ProcessorEmulator::ReadRecord(int source, int block, int channel)
{
    const std::span<BYTE> record = Record(source, block, channel);
    // An output record only ever comes from Image with a channel in range, so a non-empty record
    // makes the Image call and Output index valid.
    if (block != BLOCK_OUTPUT || !m_wholeOutputReads || record.empty())
        return record;
    return Image(source)->Output(static_cast<std::size_t>(channel));
}

std::vector<BYTE> ProcessorEmulator::MakeReply(int cls, const FrameHeader& request, std::span<const BYTE> payload)
{
    // The reply carries the emulator's own device id and a zero link flag, and echoes source,
    // block, channel and item.
    const FrameHeader h { static_cast<BYTE>(cls), static_cast<BYTE>(m_deviceId), request.source, request.block,
        request.channel, request.item, 0 };
    return MakeReplyFrame(h, payload);
}

std::vector<BYTE> ProcessorEmulator::Ack(const ParsedFrame& f)
{
    return MakeReply(REPLY_ACK, f.header, {});
}

std::vector<BYTE> ProcessorEmulator::DataReply(const ParsedFrame& f, std::span<const BYTE> payload)
{
    // Only data replies take this fault; they then go out empty.
    if (TakeFault(Fault::OutdatedFirmware))
        return MakeReply(REPLY_DATA, f.header, {});
    return MakeReply(REPLY_DATA, f.header, payload);
}

std::vector<BYTE> ProcessorEmulator::AnswerWrite(const ParsedFrame& f)
{
    const FrameHeader& h = f.header;
    const std::span<const BYTE> payload = f.payload;
    if (h.block != BLOCK_SYSTEM) {
        const std::span<BYTE> record = Record(h.source, h.block, h.channel);
        // An item write carries 8 bytes; a whole-block write carries item 0.
        const bool itemWrite = payload.size() == image::kItemSize;
        // Item 3 with an 8-byte payload stores at offset 24. An 8-byte payload with item 0 is an
        // item write at offset 0.
        const std::size_t offset = itemWrite ? h.item * image::kItemSize : 0;
        // With no record, a nonzero item on a longer payload, or a payload that does not fit, the
        // write is acknowledged but not stored.
        if (!record.empty() && (itemWrite || h.item == 0) && offset + payload.size() <= record.size())
            std::copy(payload.begin(), payload.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
        return Ack(f);
    }

    // For the system block, the item number travels in the channel byte.
    const int item = h.channel;
    if (item == SYS_SETUP) {
        CopyInto(m_setup, payload);
    } else if (item == SYS_PRESET_NAME) {
        if (PresetImage* img = Image(h.source)) {
            auto name = img->Header().first(image::kPresetNameSize);
            // At most 15 payload bytes are stored, and a shorter payload leaves the old name's
            // later bytes in place.
            CopyInto(name.first(image::kPresetNameSize - 1), payload);
            name[image::kPresetNameSize - 1] = 0;
        }
    } else if (item == SYS_FACTORY_RESET) {
        // The knobs, transport state and log stay as they are.
        ResetParameters();
        ++m_factoryResets;
    } else if (!SystemSlice(m_system, item).empty()) {
        CopyInto(SystemSlice(m_system, item), payload);
    } else if (IsUpgradeItem(item)) {
        m_upgrade.push_back({ item, f.payload });
        // Only the main firmware start arms the restart, and only when a restart time is set; the
        // device leaves once this acceptance is taken.
        if (item == UPG_MVA_START && m_restartMs >= 0)
            m_leaveWhenTaken = true;
    }
    return Ack(f);
}

std::vector<BYTE> ProcessorEmulator::AnswerRead(const ParsedFrame& f)
{
    const FrameHeader& h = f.header;
    const std::span<BYTE> record = ReadRecord(h.source, h.block, h.channel);
    if (record.empty())
        return Ack(f);
    // Any item other than ITEM_TO_STORE from a non-live source counts as a recall.
    if (h.item != ITEM_TO_STORE && h.source != SOURCE_LIVE) {
        // A recall: the processor takes the record into its live image.
        const std::span<BYTE> live = ReadRecord(SOURCE_LIVE, h.block, h.channel);
        // The record is copied over the live record of the same block and channel, and the reply
        // then carries that live copy.
        std::copy(record.begin(), record.end(), live.begin());
        return DataReply(f, live);
    }
    return DataReply(f, record);
}

std::vector<BYTE> ProcessorEmulator::AnswerSystemRead(const ParsedFrame& f)
{
    const FrameHeader& h = f.header;
    switch (h.channel) {
    case SYS_STATUS: {
        std::array<BYTE, kStatusLength> status {};
        // Only byte 11 is set, to the input source; the rest stay 0.
        status[11] = m_system[image::sys::kInputSource];
        return DataReply(f, status);
    }
    case SYS_DEVICE_ID:
        // The id is set before the reply is built, so the reply header already carries the new id.
        m_deviceId = f.payload.empty() ? h.deviceId : f.payload[0];
        return DataReply(f, std::array<BYTE, 1> { static_cast<BYTE>(m_deviceId) });
    case SYS_SETUP:
        return DataReply(f, m_setup);
    case SYS_PRESET_NAME: {
        PresetImage* img = Image(h.source);
        if (!img)
            return Ack(f);
        std::array<BYTE, image::kPresetNameSize> name {};
        // Only 15 bytes are copied, so the 16th reply byte is 0 whatever is stored there.
        std::copy_n(img->Header().begin(), image::kPresetNameSize - 1, name.begin());
        return DataReply(f, name);
    }
    case SYS_IDENTITY:
        return DataReply(f, m_identity);
    default: {
        // This covers items 144, 145 and 146; any other item is acknowledged without data.
        const std::span<BYTE> slice = SystemSlice(m_system, h.channel);
        if (slice.empty())
            return Ack(f);
        return DataReply(f, slice);
    }
    }
}
