#pragma once
// CVelmarDoc: the application's document. It owns the parameter set
// (CKTV_Data) and reads and writes the three file formats, which hold bytes
// of the device image behind a header string:
//
//   bank file (".dspa", also ".sxba"), 71,246 bytes:
//     0 header (16) | 16 g_SystemBlock (32) | 48 preset stores 1..20 (20 x 3,388)
//     | 67,808 live image (3,388) | 71,196 g_DelayPositions (50)
//   preset file (".dsps"), 3,404 bytes:
//     0 header (16) | 16 live image (3,388)
//   mode file (".klac"), 29 bytes:
//     0 header (16) | 16 current listening position 0..3 (1) | 17 its six u16 delays (12)
//
// The header is "SABRELI-PRO-1.0" in the archive-string form (0x0F, then the
// fifteen characters); a reader also takes the longer length forms. Every
// image written has its byte 371 (the music on/off) set to 1, in memory too,
// and the live image is first filled from the model (StoreToImage).
//
// A reader reads and checks the whole file before it changes anything: a
// wrong header, a file that ends early or goes on past its format, and a mode
// file whose position is above 3 are refused with the model, the images, the
// system block and the delay table untouched. Then, holding g_csLink, it
// copies the bytes into place and loads the model from the live image with
// source -1 (the effect keeps its objects' values). A bank file's current
// listening position above 3 is taken as 3 as it is copied.
//
// Threads: the user-interface thread. Messages are the caller's.

#include <cstddef>
#include <string>

#include "model/KTV_Data.h"
#include "platform/core/Document.h"

class CArchive;

// The header of the three formats, "SABRELI-PRO-1.0".
extern const std::string g_strAllPresetsHeader;
extern const std::string g_strPresetHeader;
extern const std::string g_strModeHeader;

// 0 and 1 keep the framework's meaning: 0 a wrong header, 1 done.
enum class DocFileResult : int {
    WrongHeader = 0,
    Ok = 1,
    Truncated, // the data end before the format does
    Oversized, // more data follow the format
    BadPosition, // a listening position above 3 (read or about to be written)
    ReadError, // the file could not be opened or read
    WriteError, // the file could not be written
};

enum class DocFileKind { Bank, Preset, Mode };

namespace docfile
{
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kBankSize = 71246;
constexpr std::size_t kPresetSize = 3404;
constexpr std::size_t kModeSize = 29;
constexpr std::size_t kBankLiveImageOffset = 67808;
constexpr std::size_t kBankDelayOffset = 71196;
} // namespace docfile

// The document of the application's one document template.
class CVelmarDoc : public CDocument
{
public:
    // Builds the parameter set (which resets the link groups).
    CVelmarDoc() = default;

    CKTV_Data& GetData() { return m_data; }

    // Each writes when the archive stores, else reads. Writing returns Ok, or
    // BadPosition (writing nothing) for a mode whose current position is
    // above 3; a write error of the archive comes as its CArchiveException.
    // Reading returns Ok after the file was applied, or the reason it was
    // refused with nothing changed.
    DocFileResult SerializeAllPresets(CArchive& ar);
    DocFileResult SerializePreset(CArchive& ar);
    DocFileResult SerializeMode(CArchive& ar);

    // The twenty effect-library entries (20 x 168 bytes, no header). Reading
    // replaces them only when all were read (else Truncated).
    DocFileResult SerializeEffectLibrary(CArchive& ar);
    // Bytes 16..27 of the live image's header (12 bytes, no header); after a
    // complete read the effect is reloaded from the live image's EffectBlock.
    DocFileResult SerializeHeaderFields(CArchive& ar);

    // The framework's own archive form: reads and writes nothing.
    void Serialize(CArchive& ar) override;

    // Whole-file forms of the three formats. Saving builds the file in memory
    // and writes it through a temporary file renamed into place (WriteError,
    // with the old file untouched, when that fails). Loading reads at most
    // 1 MiB (ReadError beyond, or when the file cannot be read) and then
    // behaves as the archive form. *error, when given, gets the system's
    // reason for a ReadError or WriteError.
    DocFileResult SaveFile(DocFileKind kind, const std::string& path, std::string* error = nullptr);
    DocFileResult LoadFile(DocFileKind kind, const std::string& path, std::string* error = nullptr);

private:
    DocFileResult SerializeKind(DocFileKind kind, CArchive& ar);

    CKTV_Data m_data;
};
