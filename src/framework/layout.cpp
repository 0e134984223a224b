#include "framework/layout.h"

#include <QWidget>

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
    window->setGeometry(clientArea);
    if (frame.border != Border::Sizable)
        window->setFixedSize(clientArea.size());
}

} // namespace purgely
