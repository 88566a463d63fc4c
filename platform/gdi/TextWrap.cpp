/*
 * Builds the lines paragraph by paragraph, adding each word to the current line while the joined
 * text stays within width and starting a new line when it would not.
 */
#include "platform/gdi/TextWrap.h"

QStringList WrapWords(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& para : text.split(u'\n')) {
        QString line;
        QString p = para;
        p.remove(u'\r');
        const QStringList words = p.split(u' ');
        for (int i = 0; i < words.size(); ++i) {
            const QString candidate = line.isEmpty() && i == 0 ? words[i] : line + u' ' + words[i];
            // The non-empty test keeps an over-wide word on its own line instead of putting an
            // empty line before it.
            if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
                lines << line;
                line = words[i];
            } else {
                line = candidate;
            }
        }
        lines << line;
    }
    return lines;
}
