/*
 * Runs an external Python reader on an .xls file and turns the JSON it prints into a `ReadBack`.
 * It also builds the cell grid such a reader should show for given rows. The interpreter and
 * script paths come from the `SABRELI_PYTHON3` and `SABRELI_XLS_READER` macros.
 */
#include "XlsReadBack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>

namespace xlstest
{

ReadBack ReadWithXlrd(const std::string& path)
{
    ReadBack r;
    QProcess reader;
    reader.start(SABRELI_PYTHON3, { SABRELI_XLS_READER, QString::fromStdString(path) });
    // A reader that fails to start, runs past 60 seconds or exits non-zero all end here, with its
    // stderr as the reason.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        r.failure = "reader failed: " + reader.readAllStandardError().toStdString();
        return r;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reader.readAllStandardOutput(), &parseError);
    if (!doc.isObject()) {
        r.failure = "reader output is not JSON: " + parseError.errorString().toStdString();
        return r;
    }
    const QJsonObject o = doc.object();
    // Fields missing from the JSON fall back to Qt's defaults: empty strings, 0 and empty arrays.
    r.signature = o["signature"].toString().toStdString();
    r.workbookStreamSize = o["workbookStreamSize"].toInteger();
    for (const QJsonValue& s : o["sheets"].toArray())
        r.sheets.push_back(s.toString().toStdString());
    r.nrows = o["nrows"].toInt();
    r.ncols = o["ncols"].toInt();
    for (const QJsonValue& row : o["cells"].toArray()) {
        std::vector<Cell> cells;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonArray typeAndValue = cell.toArray();
            // Each cell arrives as a two-element array holding the type number and then the text.
            cells.push_back({ typeAndValue[0].toInt(), typeAndValue[1].toString().toStdString() });
        }
        r.cells.push_back(std::move(cells));
    }
    for (const QJsonValue& w : o["warnings"].toArray())
        r.warnings.push_back(w.toString().toStdString());
    // Set only after everything was parsed, so every early return leaves `ok` false.
    r.ok = true;
    return r;
}

std::vector<std::vector<Cell>> ExpectedCells(const std::vector<std::vector<std::string>>& rows)
{
    // The widest row sets the grid width, as a reader shows a sheet as a rectangle.
    std::size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    std::vector<std::vector<Cell>> cells;
    for (const auto& row : rows) {
        // Each row starts as default cells (`kEmpty` type, empty text), so columns a short row
        // lacks stay `kEmpty`. For `{{"a",""},{"b"}}` the second row's second cell is `kEmpty`,
        // while the first row's second cell is `kBlank`.
        cells.emplace_back(columns);
        for (std::size_t c = 0; c < row.size(); ++c)
            cells.back()[c] = { row[c].empty() ? kBlank : kText, row[c] };
    }
    return cells;
}

} // namespace xlstest
