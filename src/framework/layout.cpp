#include "framework/layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace purgely {

QFont arialFont(qreal points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void chainTabOrder(const QList<QWidget *> &widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

QRect fitOnScreen(const QRect &window, const QRect &available)
{
    if (available.isEmpty())
        return window;
    // One axis at a time: past the far edge moves it back, then the near edge
    // wins for a window that cannot fit at all.
    auto fit = [](int start, int length, int low, int size) {
        start = std::min(start, low + size - length);
        return std::max(start, low);
    };
    return {QPoint(fit(window.left(), window.width(), available.left(), available.width()),
                   fit(window.top(), window.height(), available.top(), available.height())),
            window.size()};
}

void placeWindow(QWidget *window, const WindowFrame &frame, const QRect &clientArea)
{
    Qt::WindowFlags flags;
    if (frame.border == Border::None) {
        flags = Qt::SplashScreen | Qt::FramelessWindowHint;
    } else {
        // A tool window stays out of the taskbar; a plain one is listed there.
        flags = frame.inTaskbar ? Qt::Window : Qt::Tool;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (frame.closeBox)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (frame.minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
    }
    window->setWindowFlags(flags);
    window->setFont(arialFont());
    QScreen *screen = QGuiApplication::screenAt(clientArea.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    window->setGeometry(screen ? fitOnScreen(clientArea, screen->availableGeometry()) : clientArea);
    if (frame.border != Border::Sizable)
        window->setFixedSize(clientArea.size());
}

} // namespace purgely
