/*
 * Saves a worksheet as an .xls file. It builds the workbook stream, wraps it in a compound
 * document, then hands the bytes to fileio::SaveWholeFile and maps its status.
 */
#include "platform/xls/XlsFile.h"

#include "platform/core/FileIo.h"
#include "platform/xls/Workbook.h"

namespace xls
{

XlsSaveResult SaveXlsFile(const std::string& path, const Worksheet& sheet, std::string* error, OutputBuffer* output)
{
    // The stream is built first, so a sheet that breaks a limit fails before any file is touched.
    const std::optional<std::vector<BYTE>> stream = BuildWorkbookStream(sheet, error);
    if (!stream)
        return XlsSaveResult::WriteFailed;
    OutputBuffer ownBuffer;
    // ownBuffer is used only when the caller passes no buffer.
    OutputBuffer& buffer = output ? *output : ownBuffer;
    if (!WriteCompoundDocument("Workbook", *stream, buffer, error))
        return XlsSaveResult::WriteFailed;
    switch (fileio::SaveWholeFile(path, buffer.Bytes(), error).status) {
    case fileio::SaveResult::Ok:
        return XlsSaveResult::Ok;
    case fileio::SaveResult::WriteFailed:
        return XlsSaveResult::WriteFailed;
    case fileio::SaveResult::ReplaceFailed:
        return XlsSaveResult::ReplaceFailed;
    }
    return XlsSaveResult::WriteFailed;
}

} // namespace xls
