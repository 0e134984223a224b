#include "richtextbox.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace purgely {

namespace {

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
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

RichTextBox::RtfReader &RichTextBox::rtfReader()
{
    static RtfReader reader;
    return reader;
}

void RichTextBox::setRtfReader(RtfReader reader)
{
    rtfReader() = std::move(reader);
}

QString RichTextBox::loadFile(const QString &fileName)
{
    QFile file(QDir::current().filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();

    if (bytes.startsWith("{\\rtf") && rtfReader()) {
        QTextDocument parsed;
        if (rtfReader()(bytes, parsed)) {
            document()->setHtml(parsed.toHtml());
            return {};
        }
    }
    setPlainText(decodeText(bytes));
    return {};
}

} // namespace purgely
