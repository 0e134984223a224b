#include "widgets/richtextbox.h"

#include "core/fs/boundedfile.h"
#include "widgets/rtfreader.h"

#include <QDir>
#include <QStringDecoder>
#include <QTextCursor>

namespace purgely {

namespace {

QString decodeText(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut off at the end counts as an error
    // instead of being held back for bytes that never come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // Older batch files are in a single-byte code page, not UTF-8.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

QString RichTextBox::loadFile(const QString &fileName, qint64 maxBytes)
{
    const BoundedRead read = readBoundedFile(QDir::current().filePath(fileName), maxBytes);
    if (!read.ok())
        return read.error;
    const QByteArray &bytes = read.bytes;
    const QString cutNote =
        read.cut ? tr("[The rest of this file is not shown: it is larger than %1 KB.]")
                       .arg(maxBytes / 1024)
                 : QString();

    if (!isRtf(bytes)) {
        QString text = decodeText(bytes);
        if (read.cut)
            text += QStringLiteral("\n\n") + cutNote;
        setPlainText(text);
        return {};
    }
    // Built apart from the box, so that the box lays it out once, not at
    // every paragraph.
    auto *laidOut = new QTextDocument(this);
    laidOut->setDefaultFont(document()->defaultFont());
    readRtf(bytes, *laidOut);
    if (read.cut) {
        QTextCursor end(laidOut);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(cutNote);
    }
    // The box's first document belongs to Qt, which deletes it when it is
    // replaced; the ones made here belong to the box.
    QTextDocument *shown = document();
    const bool ownShown = shown->parent() == this;
    setDocument(laidOut);
    if (ownShown)
        delete shown;
    return {};
}

} // namespace purgely
