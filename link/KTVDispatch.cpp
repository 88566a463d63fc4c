// The dispatcher: progress of batches and firmware updates, resend requests,
// and data replies stored into the image, the stores, the library and the
// system items.

#include <algorithm>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "protocol/LinkGlobals.h"

namespace
{

constexpr int kOutputThatEndsARead = 9; // the last output of a read-back
constexpr int kLastDevicePreset = 6; // the last preset of a bank read
constexpr std::size_t kStatusLength = 12;
constexpr std::size_t kStatusSourceByte = 11;
constexpr std::size_t kNameReplyBytes = 13; // name bytes taken from a name reply
constexpr std::size_t kIdentityLength = 17;
// Bytes of the system block that each system item covers.
constexpr std::size_t kGeneralBytes = 8;
constexpr std::size_t kRolesBytes = 12;
constexpr std::size_t kAuxLevelBytes = 8;

// The fields of g_SystemBlock that the reported items cover.
struct ReportedField {
    int item;
    std::size_t offset;
    std::size_t size;
};
constexpr ReportedField kReportedFields[] = {
    { SYS_GENERAL, 0, kGeneralBytes },
    { SYS_OUTPUT_ROLES, image::sys::kRoles, kRolesBytes },
    { SYS_AUX_LEVELS, image::sys::kAuxLevels, kAuxLevelBytes },
};

// Copies what arrived, at most what the field holds; answers the bytes copied.
std::size_t CopyInto(std::span<const BYTE> payload, std::span<BYTE> field)
{
    const std::size_t n = std::min(payload.size(), field.size());
    std::copy_n(payload.begin(), n, field.begin());
    return n;
}

// The parameter set a store reply addresses: the live image, a preset store,
// or null (library entries are handled apart).
PresetImage* ReplyImage(int item, int source)
{
    if (item != ITEM_TO_STORE || source == SOURCE_LIVE)
        return &g_DeviceImage;
    if (source >= SOURCE_FIRST_STORE && source <= SOURCE_LAST_STORE)
        return &g_PresetImages[static_cast<std::size_t>(source - SOURCE_FIRST_STORE)];
    return nullptr;
}

// The record a data reply of block 1, 2, 3 or 10 goes to; empty when its
// channel or source addresses none.
std::span<BYTE> ReplyRecord(int block, int channel, int item, int source)
{
    if (block == BLOCK_EFFECT && item == ITEM_TO_STORE && source >= SOURCE_FIRST_EFFECT
        && source <= SOURCE_LAST_EFFECT) {
        auto& entry = g_EffectLibrary[static_cast<std::size_t>(source - SOURCE_FIRST_EFFECT)];
        return std::span(entry.bytes).subspan(image::kEffectNameSize);
    }
    PresetImage* img = ReplyImage(item, source);
    if (!img)
        return {};
    switch (block) {
    case BLOCK_MIC:
        return channel == CHANNEL_MIC ? std::span<BYTE>(img->Mic()) : std::span<BYTE>();
    case BLOCK_MUSIC:
        return channel == CHANNEL_MUSIC ? std::span<BYTE>(img->Music()) : std::span<BYTE>();
    case BLOCK_OUTPUT:
        if (channel < 0 || channel >= static_cast<int>(image::kOutputCount))
            return {};
        return img->Output(static_cast<std::size_t>(channel));
    case BLOCK_EFFECT:
        return img->Effect(); // the channel does not address the effect
    default:
        return {};
    }
}

// Status text of a firmware-update step; the text state moves as the step says.
struct UpgradeStep {
    const char* text = nullptr; // null: the text stays
    bool done = false; // post WM_LINK_UPGRADE_DONE
};

UpgradeStep DescribeUpgradeStep(int code, bool chinese, int& textState)
{
    UpgradeStep step;
    switch (code) {
    case UPG_MVA_START:
        step.text = chinese ? "设备升级准备就绪" : "Equipment upgrade ready";
        textState = 0;
        break;
    case UPG_MVA_INFO:
        textState = 0;
        break;
    case UPG_MVA_DATA:
        if (textState == 0)
            step.text = chinese ? "数据传输" : "Programming......";
        textState = 1;
        break;
    case UPG_MVA_END:
        step.text = chinese ? "更新完成!" : "Update successfully!";
        textState = 0;
        g_bUpgradeDone = 1;
        step.done = true;
        break;
    case UPG_CONTR_INFO:
        if (chinese)
            step.text = "数据传输";
        textState = 1;
        break;
    case UPG_CONTR_DATA:
        step.text = chinese ? "DSP更新开始" : "Programming......";
        textState = 1;
        break;
    case UPG_CONTR_END:
        step.text = chinese ? "DSP更新完成!" : "DSP end of the update!";
        textState = 0;
        step.done = !g_bMainFirmwareLoaded.load();
        break;
    default:
        break;
    }
    return step;
}

} // namespace

std::span<const BYTE> CKTVCommand::Payload() const
{
    return std::span<const BYTE>(m_abReceive)
        .subspan(static_cast<std::size_t>(kLengthEnd), static_cast<std::size_t>(m_nPayloadLength));
}

void CKTVCommand::ReportProgress()
{
    const CSendData* head = m_queue.GetHead();
    if (!head)
        return;
    if (head->GetEndsResend()) {
        Post(WM_LINK_BATCH_DONE, 0, 0);
        return;
    }
    if (head->GetSequence() == 0)
        return;
    if (head->GetCommandCode() != 0) {
        ReportUpgradeStep(head->GetCommandCode());
        return;
    }
    if (auto bar = g_pProgressBar.load())
        bar->SetPos(head->GetSequence());
    if (head->IsLastOfWriteBatch())
        Post(WM_LINK_BATCH_DONE, 0, 1);
    if (head->IsLastOfReadBatch())
        Post(WM_LINK_BATCH_DONE, 0, 0);
}

void CKTVCommand::ReportUpgradeStep(int code)
{
    const UpgradeStep step = DescribeUpgradeStep(code, g_bChineseUI.load() != 0, m_nUpdateTextState);
    if (step.text) {
        if (auto status = g_pUpgradeStatus.load())
            status->SetText(step.text);
    }
    if (auto bar = g_pUpgradeProgress.load())
        bar->OffsetPos(1);
    if (step.done)
        Post(WM_LINK_UPGRADE_DONE, 0, kUpgradeDoneCode);
}

void CKTVCommand::OnResendRequest()
{
    if (m_queue.IsEmpty())
        return;
    if (m_nResends >= kMaxResends) {
        // The processor keeps refusing the head: give the link up once.
        if (m_nResends == kMaxResends) {
            ++m_nResends;
            Post(WM_LINK_FAILED);
        }
        return;
    }
    ++m_nResends;
    RewindHead();
}

void CKTVCommand::OnDataReply()
{
    if (m_nPayloadLength == 0) {
        // Outdated firmware: the head stays queued and the view stops the link.
        g_bFirmwareOutdated = 1;
        Post(WM_LINK_FIRMWARE_OUTDATED);
        EndCollection();
        return;
    }
    switch (m_nBlock) {
    case BLOCK_MIC:
    case BLOCK_MUSIC:
    case BLOCK_OUTPUT:
    case BLOCK_EFFECT:
        StoreChannelReply();
        break;
    case BLOCK_SYSTEM:
        OnSystemReply();
        break;
    default:
        EndCollection(); // no block of ours: dropped, the head stays
        return;
    }
    // A data reply also accepts the request at the head.
    EndCollection();
    OnAckPopHead();
}

void CKTVCommand::StoreChannelReply()
{
    CopyInto(Payload(), ReplyRecord(m_nBlock, m_nChannel, m_nItem, m_nSource));

    const bool toStore = m_nItem == ITEM_TO_STORE;
    if (m_nBlock == BLOCK_OUTPUT && m_nChannel == kOutputThatEndsARead) {
        if (!toStore)
            Post(WM_LINK_PRESET_READ, static_cast<WPARAM>(m_nSource));
        else if (m_nSource == SOURCE_LIVE)
            Post(WM_LINK_PRESET_READ, 0);
        else if (m_nSource == kLastDevicePreset)
            Post(WM_LINK_ALL_PRESETS_READ, kLastDevicePreset);
    } else if (m_nBlock == BLOCK_EFFECT) {
        if (!toStore && m_nSource >= SOURCE_FIRST_EFFECT)
            Post(WM_LINK_EFFECT_READ, static_cast<WPARAM>(m_nSource));
        else if (toStore && m_nSource == SOURCE_LAST_EFFECT)
            Post(WM_LINK_LIBRARY_READ, SOURCE_LAST_EFFECT);
    }
}

void CKTVCommand::OnSystemReply()
{
    const std::span<const BYTE> payload = Payload();
    switch (m_nChannel) {
    case SYS_STATUS:
        // A status reply too short to hold the input source is ignored.
        if (payload.size() >= kStatusLength && payload[kStatusSourceByte] != g_byReportedSource)
            Post(WM_LINK_STATUS, payload[kStatusSourceByte]);
        break;
    case SYS_SETUP:
        CopyInto(payload, g_LimiterSystem);
        Post(WM_LINK_SETUP_READ);
        break;
    case SYS_PRESET_NAME: {
        PresetImage* img = ReplyImage(ITEM_TO_STORE, m_nSource);
        if (!img)
            break;
        const auto name = img->Header().first<image::kPresetNameSize>();
        CopyInto(payload, name.first(kNameReplyBytes));
        name[kNameReplyBytes] = ' ';
        name[kNameReplyBytes + 1] = ' ';
        Post(WM_LINK_NAME_READ);
        break;
    }
    case SYS_IDENTITY: {
        // A short identity is not completed with the bytes of an earlier one.
        const auto identity = std::span(g_abDeviceIdentity).first<kIdentityLength>();
        const std::size_t n = CopyInto(payload, identity);
        std::fill(identity.begin() + static_cast<std::ptrdiff_t>(n), identity.end(), BYTE { 0 });
        Post(WM_LINK_IDENTITY);
        break;
    }
    case SYS_GENERAL:
    case SYS_OUTPUT_ROLES:
    case SYS_AUX_LEVELS:
        for (std::size_t k = 0; k < std::size(kReportedFields); ++k) {
            const ReportedField& field = kReportedFields[k];
            if (field.item != m_nChannel)
                continue;
            const auto stored = std::span(g_SystemBlock).subspan(field.offset, field.size);
            CopyInto(payload, stored);
            std::copy(
                stored.begin(), stored.end(), m_abReportedSystem.begin() + static_cast<std::ptrdiff_t>(field.offset));
            m_nReportedItems |= 1u << k;
        }
        break;
    default:
        break;
    }
}

void CKTVCommand::RestoreReportedSystemItems()
{
    static_assert(std::tuple_size_v<decltype(m_abReportedSystem)> == image::kSystemBlockSize);
    for (std::size_t k = 0; k < std::size(kReportedFields); ++k) {
        if ((m_nReportedItems & (1u << k)) == 0)
            continue;
        const ReportedField& field = kReportedFields[k];
        const auto from = std::span(m_abReportedSystem).subspan(field.offset, field.size);
        std::copy(from.begin(), from.end(), g_SystemBlock.begin() + static_cast<std::ptrdiff_t>(field.offset));
    }
}
