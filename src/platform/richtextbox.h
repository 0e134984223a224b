#pragma once

#include <QTextEdit>

#include <functional>

namespace purgely {

// A box that loads a document by bare file name and shows it. A file that is
// not rich text shows as plain text; a rich-text file is laid out by the
// reader given to setRtfReader(), and shows as its source text without one.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    // Fills the document from RTF source; false when it cannot.
    using RtfReader = std::function<bool(const QByteArray &rtf, QTextDocument &document)>;

    explicit RichTextBox(QWidget *parent);

    // Empty on success, otherwise why the file could not be loaded; on
    // failure the box keeps what it showed.
    QString loadFile(const QString &fileName);
    static void setRtfReader(RtfReader reader);

private:
    static RtfReader &rtfReader();
};

} // namespace purgely
