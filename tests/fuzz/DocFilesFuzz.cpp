// libFuzzer target of the document-file loaders. The first input byte picks
// the format (bank, preset, mode), the rest is the file. A refused file must
// change nothing and an applied one must leave every filter within 20..20000
// Hz (doccheck::CheckLoad); anything else aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "image/DeviceImage.h"
#include "model/VelmarDoc.h"
#include "tests/model/DocFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CVelmarDoc doc;
    if (size == 0)
        return 0;
    // Every input meets the default image; the model keeps what earlier
    // inputs loaded, which the check does not depend on.
    InitDefaultData();

    const DocFileKind kinds[] = { DocFileKind::Bank, DocFileKind::Preset, DocFileKind::Mode };
    const DocFileKind kind = kinds[data[0] % 3];
    const std::string fault = doccheck::CheckLoad(doc, kind, doccheck::Bytes(data + 1, data + size));
    if (!fault.empty()) {
        std::fprintf(stderr, "document file fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
