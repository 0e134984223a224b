#include "core/rtf/plaintext.h"

#include <QStringDecoder>

namespace purgely::rtf {

QString decodePlainText(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut off at the end counts as an error
    // instead of being held back for bytes that never come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

void parsePlainText(QStringView text, TextSink &sink)
{
    const TextStyle style;
    const ParagraphStyle paragraph;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        if (sink.cancelled())
            return;
        sink.appendText(text.mid(start, i - start), style);
        sink.endParagraph(paragraph, style);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    sink.appendText(text.mid(start), style);
    sink.endParagraph(paragraph, style);
}

QString breakLongLines(QStringView text, qsizetype maxLine)
{
    QString shown;
    shown.reserve(text.size() + text.size() / maxLine + 1);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        QStringView line = text.mid(lineStart, i - lineStart);
        while (line.size() > maxLine) {
            qsizetype cut = line.left(maxLine).lastIndexOf(u' ');
            cut = cut >= maxLine / 2 ? cut + 1 : maxLine;
            // Never between the halves of a surrogate pair.
            if (line[cut].isLowSurrogate())
                --cut;
            shown.append(line.left(cut)).append(u'\n');
            line = line.mid(cut);
        }
        shown.append(line);
        if (i < text.size())
            shown.append(text[i]);
        lineStart = i + 1;
    }
    return shown;
}

} // namespace purgely::rtf
