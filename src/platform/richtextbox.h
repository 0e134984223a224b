#pragma once

#include <QTextEdit>

namespace purgely {

// A box that loads a document by bare file name and shows it: rich text laid
// out, any other file as plain text.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent);

    // Empty on success, otherwise why the file could not be loaded; on
    // failure the box keeps what it showed.
    QString loadFile(const QString &fileName);
};

} // namespace purgely
