#pragma once

#include <QString>
#include <QTextBlock>
#include <QTextDocument>

namespace purgely::test {

// The text of a document, its paragraphs joined by line feeds.
inline QString textOf(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(u'\n');
}

// What the RTF reader promises for any input: the text holds no control
// characters other than tabs, none of QTextDocument's own structure marks
// and no unpaired surrogates. Empty when that holds, else where it breaks.
inline QString firstBadCharacter(const QTextDocument &document)
{
    const QString text = textOf(document);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || (u >= 0x7F && u < 0xA0) || c.isSurrogate() ||
            u == 0xFFFC || (u >= 0xFDD0 && u <= 0xFDEF) || u >= 0xFFFE || u == 0x2029)
            return QStringLiteral("U+%1 at %2").arg(u, 4, 16, QChar(u'0')).arg(i);
    }
    return {};
}

} // namespace purgely::test
