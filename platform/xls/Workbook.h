#pragma once
// The BIFF8 workbook stream of a one-sheet workbook of text cells.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/xls/Worksheet.h"

namespace xls
{

// A workbook stream is padded to at least this size, so that the compound
// document keeps it in regular sectors and needs no mini stream.
inline constexpr std::size_t kMinWorkbookStreamSize = 4096;

// The "Workbook" stream for sheet: the globals (BOF, CODEPAGE 1200, WINDOW1,
// FONT, the 15 style XFs and one cell XF, STYLE, BOUNDSHEET, SST, EXTSST, EOF),
// then the sheet (BOF, DIMENSIONS, WINDOW2, a LABELSST per text and a BLANK per
// empty text, EOF). Nullopt (with the reason in *error) when the sheet breaks
// a limit of Worksheet.
std::optional<std::vector<BYTE>> BuildWorkbookStream(const Worksheet& sheet, std::string* error = nullptr);

} // namespace xls
