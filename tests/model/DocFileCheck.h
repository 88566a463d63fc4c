#pragma once
// Snapshots of the process-wide blocks and of a parameter set, and the check
// that one document-file load either applied the file or changed nothing.
// Shared by the document tests and the fuzz target of the file loaders.

#include <string>
#include <vector>

#include "image/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/VelmarDoc.h"
#include "platform/core/Archive.h"

namespace doccheck
{

using Bytes = std::vector<BYTE>;

// Every process-wide block that a file or a load may change, in one vector.
inline Bytes GlobalsSnapshot()
{
    Bytes v;
    auto add = [&v](const auto& a) { v.insert(v.end(), std::begin(a), std::end(a)); };
    add(g_DeviceImage.bytes);
    for (const PresetImage& p : g_PresetImages)
        add(p.bytes);
    for (const EffectLibraryEntry& e : g_EffectLibrary)
        add(e.bytes);
    add(g_SystemBlock);
    add(g_DelayPositions);
    return v;
}

// The model's values as its own archive form writes them.
inline Bytes ModelSnapshot(CKTV_Data& data)
{
    Bytes v;
    CArchive ar(v, CArchive::store);
    data.Serialize(ar);
    return v;
}

// The first filter of the set whose frequency or device frequency lies
// outside 20..20000 Hz, as text; empty when there is none.
inline std::string FilterOutOfRange(CKTV_Data& data)
{
    auto check = [](const CKTVEQ& eq, const std::string& who) -> std::string {
        for (int n = 0; n < eq.GetSize(); ++n) {
            const CFilter* f = eq.GetAt(n);
            if (f->GetFreq() < 20 || f->GetFreq() > 20000 || f->GetDeviceFreq() < 20 || f->GetDeviceFreq() > 20000)
                return who + " entry " + std::to_string(n) + " at " + std::to_string(f->GetFreq()) + " Hz";
        }
        return {};
    };
    std::string r = check(data.GetEffect()->GetEq(), "effect");
    if (r.empty())
        r = check(data.GetMicInput(0)->GetEq(), "microphone");
    if (r.empty())
        r = check(data.GetMusicInput(0)->GetEq(), "music");
    for (int n = 0; n < 10 && r.empty(); ++n)
        r = check(data.GetOutput(n)->GetEq(), "output " + std::to_string(n));
    return r;
}

inline DocFileResult LoadKind(CVelmarDoc& doc, DocFileKind kind, CArchive& ar)
{
    switch (kind) {
    case DocFileKind::Bank:
        return doc.SerializeAllPresets(ar);
    case DocFileKind::Preset:
        return doc.SerializePreset(ar);
    case DocFileKind::Mode:
        return doc.SerializeMode(ar);
    }
    return DocFileResult::ReadError;
}

// Loads data as a file of the kind. A refused file must leave the globals and
// the model as they were; an applied one must leave every filter within
// 20..20000 Hz. Returns the violation as text, empty when there is none;
// *result (when given) gets the load's result.
inline std::string CheckLoad(CVelmarDoc& doc, DocFileKind kind, Bytes data, DocFileResult* result = nullptr)
{
    const Bytes globals = GlobalsSnapshot();
    const Bytes model = ModelSnapshot(doc.GetData());
    CArchive ar(data, CArchive::load);
    const DocFileResult r = LoadKind(doc, kind, ar);
    if (result)
        *result = r;
    if (r != DocFileResult::Ok) {
        if (GlobalsSnapshot() != globals)
            return "a refused file changed the device image or the tables";
        if (ModelSnapshot(doc.GetData()) != model)
            return "a refused file changed the model";
        return {};
    }
    return FilterOutOfRange(doc.GetData());
}

} // namespace doccheck
