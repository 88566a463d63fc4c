/*
 * Moves bytes between the shared device globals and the document's files. Each writer copies what
 * it needs into a local body while holding g_csLink, then writes that body after releasing the
 * lock. Each reader fills a local body through ReadChecked and only then takes g_csLink to copy it
 * into place, so a refused file changes nothing. The bank and preset writers copy the live image
 * only after StoreToImage has filled it from the model, and their readers reload the model from it
 * afterwards.
 */
#include "model/VelmarDoc.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <vector>

#include "image/SharedGlobals.h"
#include "platform/core/Archive.h"
#include "platform/core/FileIo.h"

const std::string g_strAllPresetsHeader = "SABRELI-PRO-1.0";
const std::string g_strPresetHeader = "SABRELI-PRO-1.0";
const std::string g_strModeHeader = "SABRELI-PRO-1.0";

namespace
{

constexpr std::size_t kImage = image::kPresetImageSize;
constexpr std::size_t kStores = image::kPresetStoreCount;
// Two bytes per delay. The mode-size check below proves this is twelve.
constexpr std::size_t kPositionBytes = image::kDelaysPerPosition * 2;
constexpr std::size_t kHeaderFieldsOffset = 16;
constexpr std::size_t kHeaderFieldsSize = 12;
// The 1 MiB cap on files that LoadFile accepts.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Bodies after the header.
constexpr std::size_t kBankBody = image::kSystemBlockSize + kStores * kImage + kImage + image::kDelayPositionTableSize;
constexpr std::size_t kPresetBody = kImage;
constexpr std::size_t kModeBody = 1 + kPositionBytes;
// The bodies must add up to the sizes declared in docfile::, so a changed image constant stops the
// build until those sizes follow.
static_assert(docfile::kHeaderSize + kBankBody == docfile::kBankSize);
static_assert(docfile::kHeaderSize + kPresetBody == docfile::kPresetSize);
static_assert(docfile::kHeaderSize + kModeBody == docfile::kModeSize);

void SetMusicOn(PresetImage& img)
{
    // Changes the image itself, so saving also leaves this byte at 1 in memory.
    img.bytes[image::kMusicOnOffByte] = 1;
}

// Appends src to a body being built.
template <typename Range> void Append(std::vector<BYTE>& body, const Range& src)
{
    body.insert(body.end(), std::begin(src), std::end(src));
}

void WriteFile(CArchive& ar, const std::string& header, const std::vector<BYTE>& body)
{
    ar << header;
    ar.Write(body.data(), body.size());
}

// Reads the header and exactly body.size() bytes, then checks that nothing
// follows (when whole). Touches nothing outside body.
DocFileResult ReadChecked(CArchive& ar, const std::string* header, std::span<BYTE> body, bool whole)
{
    try {
        if (header) {
            std::string text;
            ar >> text;
            if (text != *header)
                return DocFileResult::WrongHeader;
        }
        // A short read means the data ended inside the body, which is reported as Truncated.
        if (ar.Read(body.data(), body.size()) != body.size())
            return DocFileResult::Truncated;
        BYTE extra = 0;
        // When whole is set, no further byte may exist. A preset file of 3,405 bytes yields one
        // extra byte here and is reported as Oversized.
        if (whole && ar.Read(&extra, 1) != 0)
            return DocFileResult::Oversized;
    } catch (const CArchiveException& e) {
        // A header whose length prefix runs past the data throws kEndOfFile from ReadExact, which
        // is also reported as Truncated. Any other archive failure is a ReadError.
        return e.GetCause() == CArchiveException::kEndOfFile ? DocFileResult::Truncated : DocFileResult::ReadError;
    }
    return DocFileResult::Ok;
}

// A position index 0..3 and the offset of its delays in g_DelayPositions.
bool ValidPosition(BYTE index)
{
    return index < image::kDelayPositionCount;
}
std::size_t PositionOffset(BYTE index)
{
    // Index 2 starts at byte 24 and index 3 at byte 36.
    return static_cast<std::size_t>(index) * kPositionBytes;
}

} // namespace

// ---- Bank file -----------------------------------------------------------------

DocFileResult CVelmarDoc::SerializeAllPresets(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::vector<BYTE> body;
        body.reserve(kBankBody);
        {
            std::lock_guard lock(g_csLink);
            Append(body, g_SystemBlock);
            for (PresetImage& store : g_PresetImages) {
                // Each store is marked music-on before it is appended, so the stores held in
                // memory change as well.
                SetMusicOn(store);
                Append(body, store.bytes);
            }
            // The live image must be refreshed from the model before it is appended.
            m_data.StoreToImage();
            SetMusicOn(g_DeviceImage);
            Append(body, g_DeviceImage.bytes);
            Append(body, g_DelayPositions);
        }
        WriteFile(ar, g_strAllPresetsHeader, body);
        return DocFileResult::Ok;
    }

    std::vector<BYTE> body(kBankBody);
    const DocFileResult r = ReadChecked(ar, &g_strAllPresetsHeader, body, true);
    if (r != DocFileResult::Ok)
        return r;
    std::lock_guard lock(g_csLink);
    auto p = body.begin();
    // Consumes the body in exactly the order the writer appended it: system block, stores, live
    // image, delay table.
    auto take = [&p](auto& dst) {
        std::copy_n(p, dst.size(), dst.begin());
        p += static_cast<std::ptrdiff_t>(dst.size());
    };
    take(g_SystemBlock);
    for (PresetImage& store : g_PresetImages)
        take(store.bytes);
    take(g_DeviceImage.bytes);
    take(g_DelayPositions);
    // A current position past the four is the last one, before anything reads it.
    BYTE& position = g_DelayPositions[image::kCurrentPositionByte];
    if (position >= image::kDelayPositionCount)
        position = static_cast<BYTE>(image::kDelayPositionCount - 1);
    // Runs last, once every image and the clamped position are in place.
    m_data.LoadFromImage(&g_DeviceImage, -1);
    return DocFileResult::Ok;
}

// ---- Preset file -----------------------------------------------------------------

DocFileResult CVelmarDoc::SerializePreset(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::vector<BYTE> body;
        {
            std::lock_guard lock(g_csLink);
            m_data.StoreToImage();
            SetMusicOn(g_DeviceImage);
            Append(body, g_DeviceImage.bytes);
        }
        WriteFile(ar, g_strPresetHeader, body);
        return DocFileResult::Ok;
    }

    std::vector<BYTE> body(kPresetBody);
    const DocFileResult r = ReadChecked(ar, &g_strPresetHeader, body, true);
    if (r != DocFileResult::Ok)
        return r;
    std::lock_guard lock(g_csLink);
    // The body is exactly one image long, as the static_assert on kPresetBody guarantees.
    std::copy(body.begin(), body.end(), g_DeviceImage.bytes.begin());
    m_data.LoadFromImage(&g_DeviceImage, -1);
    return DocFileResult::Ok;
}

// ---- Mode file ---------------------------------------------------------------------

DocFileResult CVelmarDoc::SerializeMode(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::vector<BYTE> body;
        {
            std::lock_guard lock(g_csLink);
            const BYTE index = g_DelayPositions[image::kCurrentPositionByte];
            // Checked before anything reaches the archive, so a BadPosition result writes nothing.
            if (!ValidPosition(index))
                return DocFileResult::BadPosition;
            body.push_back(index);
            const auto first = g_DelayPositions.begin() + static_cast<std::ptrdiff_t>(PositionOffset(index));
            body.insert(body.end(), first, first + kPositionBytes);
        }
        WriteFile(ar, g_strModeHeader, body);
        return DocFileResult::Ok;
    }

    std::vector<BYTE> body(kModeBody);
    const DocFileResult r = ReadChecked(ar, &g_strModeHeader, body, true);
    if (r != DocFileResult::Ok)
        return r;
    // Validated before the lock is taken, so an index of 4 or more is refused with the delay table
    // untouched.
    const BYTE index = body[0];
    if (!ValidPosition(index))
        return DocFileResult::BadPosition;
    std::lock_guard lock(g_csLink);
    g_DelayPositions[image::kCurrentPositionByte] = index;
    // Only the chosen position's twelve bytes and the current-position byte change; the model is
    // not reloaded here.
    std::copy(
        body.begin() + 1, body.end(), g_DelayPositions.begin() + static_cast<std::ptrdiff_t>(PositionOffset(index)));
    return DocFileResult::Ok;
}

// ---- Records without a header -----------------------------------------------------------

DocFileResult CVelmarDoc::SerializeEffectLibrary(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::vector<BYTE> body;
        {
            std::lock_guard lock(g_csLink);
            for (const EffectLibraryEntry& e : g_EffectLibrary)
                Append(body, e.bytes);
        }
        ar.Write(body.data(), body.size());
        return DocFileResult::Ok;
    }

    std::vector<BYTE> body(image::kEffectLibraryCount * image::kEffectEntrySize);
    // There is no header and whole is false, so bytes after the twenty entries are allowed and
    // ignored.
    const DocFileResult r = ReadChecked(ar, nullptr, body, false);
    if (r != DocFileResult::Ok)
        return r;
    std::lock_guard lock(g_csLink);
    auto p = body.begin();
    for (EffectLibraryEntry& e : g_EffectLibrary) {
        std::copy_n(p, e.bytes.size(), e.bytes.begin());
        p += static_cast<std::ptrdiff_t>(e.bytes.size());
    }
    return DocFileResult::Ok;
}

DocFileResult CVelmarDoc::SerializeHeaderFields(CArchive& ar)
{
    // Points at the twelve bytes that start at offset 16 of the live image.
    const auto first = g_DeviceImage.bytes.begin() + kHeaderFieldsOffset;
    if (ar.IsStoring()) {
        std::vector<BYTE> body;
        {
            std::lock_guard lock(g_csLink);
            body.assign(first, first + kHeaderFieldsSize);
        }
        ar.Write(body.data(), body.size());
        return DocFileResult::Ok;
    }

    std::vector<BYTE> body(kHeaderFieldsSize);
    const DocFileResult r = ReadChecked(ar, nullptr, body, false);
    if (r != DocFileResult::Ok)
        return r;
    std::lock_guard lock(g_csLink);
    std::copy(body.begin(), body.end(), first);
    // The effect is reloaded from the image's effect record so that it matches the bytes just
    // copied.
    m_data.GetEffect()->LoadRecord(g_DeviceImage.Effect());
    return DocFileResult::Ok;
}

void CVelmarDoc::Serialize(CArchive& /*ar*/) { }

// ---- Whole files ---------------------------------------------------------------------------

DocFileResult CVelmarDoc::SerializeKind(DocFileKind kind, CArchive& ar)
{
    switch (kind) {
    case DocFileKind::Bank:
        return SerializeAllPresets(ar);
    case DocFileKind::Preset:
        return SerializePreset(ar);
    case DocFileKind::Mode:
        return SerializeMode(ar);
    }
    // A value outside the three enumerators falls through to ReadError.
    return DocFileResult::ReadError;
}

DocFileResult CVelmarDoc::SaveFile(DocFileKind kind, const std::string& path, std::string* error)
{
    std::vector<BYTE> data;
    CArchive ar(data, CArchive::store);
    // For any result but Ok, nothing has reached the disk.
    const DocFileResult r = SerializeKind(kind, ar);
    if (r != DocFileResult::Ok)
        return r;
    return fileio::SaveWholeFile(path, data, error) ? DocFileResult::Ok : DocFileResult::WriteError;
}

DocFileResult CVelmarDoc::LoadFile(DocFileKind kind, const std::string& path, std::string* error)
{
    std::optional<std::vector<BYTE>> data = fileio::ReadWholeFile(path, kMaxFileBytes, error);
    if (!data)
        return DocFileResult::ReadError;
    CArchive ar(*data, CArchive::load);
    return SerializeKind(kind, ar);
}
