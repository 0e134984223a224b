#include "widgets/richtextbox.h"

#include "core/fs/boundedfile.h"
#include "core/rtf/plaintext.h"
#include "widgets/documentbuild.h"

#include <QDir>
#include <QTextDocument>

#include <memory>
#include <utility>

namespace purgely {

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Long enough that a document built at once never flashes the note.
    m_slowLoad.setSingleShot(true);
    m_slowLoad.setInterval(250);
    connect(&m_slowLoad, &QTimer::timeout, this,
            [this] { setPlaceholderText(tr("Loading \"%1\"...").arg(m_loadingName)); });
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
    BoundedRead read = readBoundedFile(QDir::current().filePath(fileName), maxBytes);
    if (!read.ok())
        return read.failure;
    cancelLoad();
    m_build = new DocumentBuild(std::move(read.bytes), document()->defaultFont(),
                                read.cut ? cutNote(maxBytes) : QString(), this);
    connect(m_build, &DocumentBuild::finished, this, &RichTextBox::showBuilt);
    m_build->start();
    m_loadingName = fileName;
    m_slowLoad.start();
    return {};
}

void RichTextBox::cancelLoad()
{
    delete std::exchange(m_build, nullptr);
    m_slowLoad.stop();
    setPlaceholderText(QString());
}

void RichTextBox::showBuilt()
{
    std::unique_ptr<QTextDocument> built = m_build->takeDocument();
    // It is still sending the signal that called this.
    std::exchange(m_build, nullptr)->deleteLater();
    cancelLoad();
    if (!built)
        return;
    // Built apart from the box, so that the box lays it out once, not at
    // every paragraph. The box's first document belongs to Qt, which deletes
    // it when it is replaced; the ones made here belong to the box.
    built->setParent(this);
    QTextDocument *shown = document();
    const bool ownShown = shown->parent() == this;
    setDocument(built.release());
    if (ownShown)
        delete shown;
    emit documentShown();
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
