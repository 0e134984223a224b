#include "widgets/documentbuild.h"

#include "core/rtf/plaintext.h"
#include "widgets/rtfreader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <utility>

namespace purgely {

DocumentBuild::DocumentBuild(QByteArray bytes, const QFont &defaultFont, QString trailer,
                             QObject *parent)
    : QObject(parent), m_bytes(std::move(bytes)), m_defaultFont(defaultFont),
      m_trailer(std::move(trailer)), m_home(thread())
{
}

DocumentBuild::~DocumentBuild()
{
    if (!m_thread)
        return;
    // The reader looks at the flag at every token and every block, so the
    // wait is short however large the document.
    m_cancel.store(true, std::memory_order_relaxed);
    m_thread->wait();
}

void DocumentBuild::start()
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { build(); }));
    // Emitted on the build's thread, so heard here once it has done its work.
    connect(m_thread.get(), &QThread::finished, this, &DocumentBuild::finished);
    m_thread->start();
}

std::unique_ptr<QTextDocument> DocumentBuild::takeDocument()
{
    if (!m_thread)
        return nullptr;
    // finished() comes just before the thread's very end.
    m_thread->wait();
    return std::move(m_document);
}

void DocumentBuild::build()
{
    // Made here, so that while it is built it belongs to this thread alone.
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(m_defaultFont);
    if (isRtf(m_bytes))
        readRtf(m_bytes, *document, {}, &m_cancel);
    else
        readPlainText(rtf::decodePlainText(m_bytes, &m_cancel), *document, {}, &m_cancel);
    if (m_cancel.load(std::memory_order_relaxed))
        return;
    if (!m_trailer.isEmpty()) {
        QTextCursor end(document.get());
        end.beginEditBlock();
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(m_trailer);
        end.endEditBlock();
    }
    document->moveToThread(m_home);
    m_document = std::move(document);
}

} // namespace purgely
