#include "platform/xls/SharedStrings.h"

#include <algorithm>
#include <stdexcept>

namespace xls
{
namespace
{

constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint8_t kUtf16 = 0x01; // option byte: characters stored in two bytes
constexpr std::size_t kRecordHeader = 4;
constexpr std::size_t kStringHeader = 3; // character count and option byte

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// Where each EXTSST bucket's first string starts.
struct BucketStart {
    std::uint32_t streamPos = 0;
    std::uint16_t recordOffset = 0;
};

// Fills SST and CONTINUE records one after the other.
class SstRecords
{
public:
    explicit SstRecords(BiffWriter& out)
        : m_out(out)
    {
    }

    std::size_t Room() const { return kMaxRecordPayload - m_payload.Size(); }
    bool Empty() const { return m_payload.Size() == 0; }
    RecordPayload& Payload() { return m_payload; }

    // The stream position and record offset (header included) of the next byte.
    BucketStart Here() const
    {
        const std::size_t inRecord = kRecordHeader + m_payload.Size();
        return { static_cast<std::uint32_t>(m_out.Size() + inRecord), static_cast<std::uint16_t>(inRecord) };
    }

    void Flush()
    {
        m_out.Record(m_type, m_payload);
        m_payload = RecordPayload();
        m_type = kContinue;
    }

private:
    BiffWriter& m_out;
    RecordPayload m_payload;
    std::uint16_t m_type = kSst;
};

} // namespace

std::uint32_t SharedStrings::Add(const std::u16string& text)
{
    if (m_uses == UINT32_MAX)
        throw std::length_error("too many shared strings");
    ++m_uses;
    const auto [it, added] = m_index.try_emplace(text, static_cast<std::uint32_t>(m_strings.size()));
    if (added)
        m_strings.push_back(text);
    return it->second;
}

void SharedStrings::Write(BiffWriter& out) const
{
    // Strings per EXTSST bucket: at least 8, and no more than 128 buckets.
    const std::size_t perBucket = std::max<std::size_t>(8, m_strings.size() / 128 + 1);
    if (perBucket > UINT16_MAX)
        throw std::length_error("too many shared strings");
    std::vector<BucketStart> buckets;

    SstRecords rec(out);
    rec.Payload().U32(m_uses).U32(static_cast<std::uint32_t>(m_strings.size()));
    for (std::size_t i = 0; i < m_strings.size(); ++i) {
        const std::u16string& s = m_strings[i];
        if (s.size() > UINT16_MAX)
            throw std::length_error("shared string too long");
        // The header stays with at least one character, even where the first
        // two characters are a surrogate pair.
        if (rec.Room() < kStringHeader + 4)
            rec.Flush();
        if (i % perBucket == 0)
            buckets.push_back(rec.Here());
        rec.Payload().U16(static_cast<std::uint16_t>(s.size())).U8(kUtf16);
        std::size_t done = 0;
        for (;;) {
            std::size_t take = std::min(rec.Room() / 2, s.size() - done);
            if (take < s.size() - done && take > 0 && IsHighSurrogate(s[done + take - 1]))
                --take;
            for (std::size_t k = 0; k < take; ++k)
                rec.Payload().U16(static_cast<std::uint16_t>(s[done + k]));
            done += take;
            if (done == s.size())
                break;
            rec.Flush();
            rec.Payload().U8(kUtf16);
        }
    }
    rec.Flush();

    RecordPayload ext;
    ext.U16(static_cast<std::uint16_t>(perBucket));
    for (const BucketStart& b : buckets)
        ext.U32(b.streamPos).U16(b.recordOffset).U16(0);
    out.Record(kExtSst, ext);
}

} // namespace xls
