#pragma once

#include <QByteArray>
#include <QFont>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QTextDocument;
class QThread;

namespace purgely {

// Builds the document of a file's bytes, rich text or plain, on a thread of
// its own: a document of tens of megabytes takes seconds to build, and the
// event loop runs on meanwhile. The document is handed over whole, never
// half built. Destroying the build cancels it: its thread stops within a
// block of text and is waited for, so nothing of it outlives the build.
// It neither lays the document out nor shows it.
class DocumentBuild : public QObject
{
    Q_OBJECT
public:
    // A trailer, if any, is a last paragraph of plain text added after the
    // document's own.
    DocumentBuild(QByteArray bytes, const QFont &defaultFont, QString trailer,
                  QObject *parent = nullptr);
    ~DocumentBuild() override;
    Q_DISABLE_COPY_MOVE(DocumentBuild)

    void start();
    // After finished(): the document, living in the build's thread and
    // without a parent; null once taken.
    std::unique_ptr<QTextDocument> takeDocument();

signals:
    void finished();

private:
    void build(); // on the build's own thread

    const QByteArray m_bytes;
    const QFont m_defaultFont;
    const QString m_trailer;
    QThread *const m_home; // where the document goes when built
    std::atomic_bool m_cancel{false};
    // Written by the build's own thread, read only after that thread ended.
    std::unique_ptr<QTextDocument> m_document;
    std::unique_ptr<QThread> m_thread;
};

} // namespace purgely
