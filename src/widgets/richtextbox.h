#pragma once

#include "core/failure.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace purgely {

// A box that loads a document by bare file name and shows it: rich text laid
// out, any other file as plain text.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent);

    // Large enough for any real document, small enough that a file which
    // never ends (a link to /dev/zero, say) cannot exhaust memory.
    static constexpr qint64 DocumentBound = 32 * 1024 * 1024;

    // Why the file could not be loaded, if it could not; the box then keeps
    // what it showed. Only a regular file is read,
    // never waiting on a pipe; beyond maxBytes the box says that the rest is
    // not shown.
    Failure loadFile(const QString &fileName, qint64 maxBytes = DocumentBound);
};

// A box that loads a text file by bare file name and shows it as plain text,
// at a cost linear in its size: only what is in view is laid out, and lines
// longer than MaxLine are broken for display (the file is not changed).
class PlainTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget *parent);

    static constexpr qsizetype MaxLine = 512;

    // As RichTextBox::loadFile, for text of any kind.
    Failure loadFile(const QString &fileName, qint64 maxBytes);
};

} // namespace purgely
