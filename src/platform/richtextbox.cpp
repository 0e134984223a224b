#include "richtextbox.h"

#include "rtfreader.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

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

QString RichTextBox::loadFile(const QString &fileName)
{
    QFile file(QDir::current().filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();

    if (!isRtf(bytes)) {
        setPlainText(decodeText(bytes));
        return {};
    }
    // Built apart from the box, so that the box lays it out once, not at
    // every paragraph.
    auto *laidOut = new QTextDocument(this);
    laidOut->setDefaultFont(document()->defaultFont());
    readRtf(bytes, *laidOut);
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
