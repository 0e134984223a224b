#include "core/rtf/plaintext.h"

#include <QStringDecoder>

#include <algorithm>

namespace purgely::rtf {

namespace {

// Decoded a piece at a time, so that a cancel is heard within a piece.
constexpr qsizetype kDecodePiece = 1024 * 1024;

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

QString decodePlainText(const QByteArray &bytes, const std::atomic_bool *cancel)
{
    // Stateless, so that a sequence cut off at the end counts as an error
    // instead of being held back for bytes that never come. Pieces end before
    // a byte that starts a character, so none is cut in two; a byte-order mark
    // is dropped only at the start of the text.
    QStringDecoder first(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringDecoder rest(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype from = 0; from < bytes.size();) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        qsizetype to = std::min(from + kDecodePiece, bytes.size());
        for (int back = 0; back < 3 && to < bytes.size() && isUtf8Continuation(bytes[to]); ++back)
            --to;
        QStringDecoder &utf8 = from == 0 ? first : rest;
        text += utf8(QByteArrayView(bytes).sliced(from, to - from));
        if (utf8.hasError())
            return QString::fromLatin1(bytes);
        from = to;
    }
    return text;
}

namespace {

// A long line goes to the sink in pieces, so that a sink that is cancelled
// is heard within a piece however long the line.
constexpr qsizetype kLinePiece = 64 * 1024;

// False when the sink was cancelled first.
bool appendLine(QStringView line, TextSink &sink)
{
    const TextStyle style;
    do {
        if (sink.cancelled())
            return false;
        sink.appendText(line.left(kLinePiece), style);
        line = line.mid(std::min(kLinePiece, line.size()));
    } while (!line.isEmpty());
    sink.endParagraph(ParagraphStyle(), style);
    return true;
}

} // namespace

void parsePlainText(QStringView text, TextSink &sink)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        if (!appendLine(text.mid(start, i - start), sink))
            return;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    appendLine(text.mid(start), sink);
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
