#include "framework/layout.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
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

void fitClientAreaOnScreen(QWidget *window)
{
    static const QString scrollName = QStringLiteral("scrClientArea");
    if (window->findChild<QScrollArea *>(scrollName, Qt::FindDirectChildrenOnly))
        return;
    QScreen *screen = window->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize laidOut = window->size();
    if (available.isEmpty() ||
        (laidOut.width() <= available.width() && laidOut.height() <= available.height()))
        return;
    const QSize fitting = laidOut.boundedTo(available.size());

    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(scrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("clientArea"));
    // The controls keep the places they were given, now in the content.
    const QObjectList children = window->children();
    for (QObject *child : children) {
        auto *control = qobject_cast<QWidget *>(child);
        if (control && control != scroll && !control->isWindow())
            control->setParent(content);
    }
    if (QLayout *laid = window->layout()) {
        // A window laid out by a layout gives it to the content, which then
        // takes the room there is, down to what the layout needs.
        content->setLayout(laid);
        scroll->setWidgetResizable(true);
    } else {
        content->resize(laidOut);
    }
    scroll->setWidget(content);
    auto *frame = new QVBoxLayout(window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroll);

    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(fitting);
    else
        window->setMinimumSize(window->minimumSize().boundedTo(fitting));
    window->setGeometry(fitOnScreen(QRect(window->pos(), fitting), available));
}

} // namespace purgely
