#pragma once
// Saves a one-sheet workbook as an ".xls" file: the BIFF8 workbook stream in a
// compound document, built in memory and saved through a temporary file that
// replaces the target only when complete.

#include <string>

#include "platform/xls/CompoundDocument.h"
#include "platform/xls/Worksheet.h"

namespace xls
{

enum class XlsSaveResult {
    Ok,
    WriteFailed, // the sheet breaks a limit, or the file could not be built or written
    ReplaceFailed, // the complete file could not take the place of the file at path
};

// Writes sheet to path. On failure (with the reason in *error) nothing is left
// beside the target and an existing file at path stays as it was. output
// receives the compound document as it is built (a fresh buffer when null).
XlsSaveResult SaveXlsFile(
    const std::string& path, const Worksheet& sheet, std::string* error = nullptr, OutputBuffer* output = nullptr);

} // namespace xls
