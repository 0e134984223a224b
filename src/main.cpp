/*
 * Sets up the application object, starts the program on it and runs the event loop until the
 * window registry reports the end.
 */
#include "startup/program.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrolan"));
    QApplication::setApplicationName(QStringLiteral("Purgely"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/purgely.png")));
    // Windows come and go through the registry; it alone decides the end.
    QApplication::setQuitOnLastWindowClosed(false);

    purgely::Program program;
    // Queued, so that an end reported during start() still counts: a direct quit() before exec()
    // would have no effect.
    QObject::connect(&program.windows(), &purgely::WindowRegistry::programEnded, &app,
                     &QApplication::quit, Qt::QueuedConnection);
    program.start();
    return QApplication::exec();
}
