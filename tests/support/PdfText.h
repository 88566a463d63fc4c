#pragma once
// Reads a printed PDF back with poppler's pdfinfo and pdftotext, for tests.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

namespace pdftext
{

inline std::string Run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// pdfinfo's fields ("Pages", "Title", "Page size"...), values trimmed.
inline std::map<std::string, std::string> Info(const QString& pdf)
{
    std::map<std::string, std::string> fields;
    const QString out = QString::fromStdString(Run(QStringLiteral("pdfinfo"), { pdf }));
    for (const QString& line : out.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            fields[line.left(colon).trimmed().toStdString()] = line.mid(colon + 1).trimmed().toStdString();
    }
    return fields;
}

// The text of every page, in reading order, one entry a page.
inline std::vector<QString> Pages(const QString& pdf)
{
    const QString out = QString::fromStdString(Run(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") }));
    std::vector<QString> pages;
    for (const QString& page : out.split(u'\f'))
        pages.push_back(page);
    if (!pages.empty() && pages.back().trimmed().isEmpty())
        pages.pop_back();
    return pages;
}

// The non-empty lines of a page's text, trimmed.
inline QStringList Lines(const QString& page)
{
    QStringList lines;
    for (const QString& line : page.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

} // namespace pdftext
