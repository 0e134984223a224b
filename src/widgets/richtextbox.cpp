#include "widgets/richtextbox.h"

#include "core/fs/boundedfile.h"
#include "core/rtf/plaintext.h"
#include "widgets/rtfreader.h"

#include <QDir>
#include <QTextCursor>

namespace purgely {

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

namespace {

QString cutNote(qint64 maxBytes)
{
    return RichTextBox::tr("[The rest of this file is not shown: it is larger than %1 KB.]")
        .arg(maxBytes / 1024);
}

} // namespace

Failure RichTextBox::loadFile(const QString &fileName, qint64 maxBytes)
{
    const BoundedRead read = readBoundedFile(QDir::current().filePath(fileName), maxBytes);
    if (!read.ok())
        return read.failure;
    const QByteArray &bytes = read.bytes;

    // Built apart from the box, so that the box lays it out once, not at
    // every paragraph.
    auto *laidOut = new QTextDocument(this);
    laidOut->setDefaultFont(document()->defaultFont());
    if (isRtf(bytes))
        readRtf(bytes, *laidOut);
    else
        readPlainText(rtf::decodePlainText(bytes), *laidOut);
    if (read.cut) {
        QTextCursor end(laidOut);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(cutNote(maxBytes));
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

PlainTextBox::PlainTextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

Failure PlainTextBox::loadFile(const QString &fileName, qint64 maxBytes)
{
    const BoundedRead read = readBoundedFile(QDir::current().filePath(fileName), maxBytes);
    if (!read.ok())
        return read.failure;
    QString shown = rtf::breakLongLines(rtf::decodePlainText(read.bytes), MaxLine);
    if (read.cut)
        shown += QStringLiteral("\n\n") + cutNote(maxBytes);
    setPlainText(shown);
    return {};
}

} // namespace purgely
