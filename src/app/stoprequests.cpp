#include "app/stoprequests.h"

#include "framework/windownames.h"
#include "framework/windowregistry.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace purgely {

namespace {
// How often to look again while a message box is still open.
constexpr int kRetryMs = 50;
} // namespace

void StopRequests::closeWindows()
{
    // Closing windows under a handler that waits in a message box would pull
    // them from under it: the box closes first, its handler returns, and
    // only then, back in the main event loop, do the windows go.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(kRetryMs, this, &StopRequests::closeWindows);
        return;
    }
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(kRetryMs, this, &StopRequests::closeWindows);
        return;
    }
    m_stopPending = false;
    const QString main = QString::fromLatin1(WindowName::Main);
    if (m_windows.isLoaded(main))
        m_windows.unload(main);
    for (const QString &name : m_windows.loadedWindows())
        m_windows.unload(name);
}

} // namespace purgely
