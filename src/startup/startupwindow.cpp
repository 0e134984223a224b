#include "startup/startupwindow.h"

#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/pointer.h"
#include "framework/windowregistry.h"
#include "startup/entrywindow.h"
#include "widgets/pictures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QWindow>

#include <thread>

namespace purgely {

namespace {

constexpr int kFirstCount = 400000;
constexpr int kSecondCount = 200000;

class SteadyHoldClock final : public HoldClock
{
public:
    std::chrono::nanoseconds now() override
    {
        return std::chrono::steady_clock::now().time_since_epoch();
    }
    void sleepFor(std::chrono::nanoseconds span) override { std::this_thread::sleep_for(span); }
};

} // namespace

HoldClock &systemHoldClock()
{
    static SteadyHoldClock clock;
    return clock;
}

void busyCount(int limit, std::chrono::nanoseconds minimum, HoldClock &clock)
{
    const std::chrono::nanoseconds start = clock.now();
    volatile int counter = 0;
    while (counter != limit)
        counter = counter + 1;
    // A sleep may end early; it is asked again for what is left.
    for (auto elapsed = clock.now() - start; elapsed < minimum; elapsed = clock.now() - start)
        clock.sleepFor(minimum - elapsed);
}

StartUpWindow::StartUpWindow(AppContext &context, SplashHolds holds)
    : AppWindow(context.windows, QString::fromLatin1(Name), WindowKind::Frame), m_context(context),
      m_holds(holds)
{
    placeWindow(this, WindowFrame{Border::None}, twipsRect(1680, 2460, 6510, 3945));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StartUpWindow::loadWindow()
{
    setPointer(this, Pointer::Hourglass);
    if (m_context.settings.readNumber(keys::StartUpScreenDisabled) == 0) {
        HoldClock &clock = m_holds.clock ? *m_holds.clock : systemHoldClock();
        showSplash();
        busyCount(kFirstCount, m_holds.first, clock);
        showEntryWindow(m_context);
        // The entry window stands in front of the splash for the second
        // count: drawn, not as an empty frame.
        for (const QString &name : m_context.windows.loadedWindows()) {
            AppWindow *window = m_context.windows.loadedWindow(name);
            if (window != this && window->isVisible())
                drawOnScreen(window);
        }
        busyCount(kSecondCount, m_holds.second, clock);
        unloadSelf();
    } else {
        unloadSelf();
        showEntryWindow(m_context);
    }
}

void StartUpWindow::showSplash()
{
    // Decoded only when the splash is really shown.
    m_picture = QPixmap::fromImage(readPicture(QStringLiteral(":/images/splash.bmp")));
    show();
    drawOnScreen(this);
}

void StartUpWindow::drawOnScreen(QWidget *window)
{
    // The window server maps a new window asynchronously; wait for that (and
    // nothing the user does) so the window is really on screen before the
    // counts run.
    const QDeadlineTimer deadline(2000);
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) &&
           !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    window->repaint();
}

void StartUpWindow::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(64, 64, 64));
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace purgely
