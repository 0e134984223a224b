#include "startup/startupwindow.h"

#include "app/appcontext.h"
#include "platform/layout.h"
#include "platform/pointer.h"
#include "platform/windowregistry.h"
#include "startup/entrywindow.h"
#include "startup/settingsstore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QWindow>

namespace purgely {

namespace {
constexpr int kFirstCount = 400000;
constexpr int kSecondCount = 200000;
} // namespace

void busyCount(int limit)
{
    volatile int counter = 0;
    while (counter != limit)
        counter = counter + 1;
}

StartUpWindow::StartUpWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::None}, twipsRect(1680, 2460, 6510, 3945));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StartUpWindow::loadWindow()
{
    setPointer(this, Pointer::Hourglass);
    if (m_context.settings.readNumber(keys::StartUpScreenDisabled) == 0) {
        showSplash();
        busyCount(kFirstCount);
        showEntryWindow(m_context);
        busyCount(kSecondCount);
        unloadSelf();
    } else {
        unloadSelf();
        showEntryWindow(m_context);
    }
}

void StartUpWindow::showSplash()
{
    // Decoded only when the splash is really shown.
    m_picture = QPixmap(QStringLiteral(":/images/splash.bmp"));
    show();
    // The window server maps a new window asynchronously; wait for that (and
    // nothing the user does) so the picture is really on screen before the
    // counts run.
    const QDeadlineTimer deadline(2000);
    while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
}

void StartUpWindow::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(64, 64, 64));
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace purgely
