#include "app/program.h"
#include "command/commandline.h"
#include "core/userlanguage.h"
#include "platform/earlywork.h"
#include "platform/translations.h"
#include "widgets/pictures.h"

#include <QAccessible>
#include <QApplication>

namespace {

bool hasStyleArgument(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-style" || argument.startsWith("-style="))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // A command word: the work is done in the terminal, and no window (nor
    // display) is needed.
    if (purgely::isCommandLine(argc, argv))
        return purgely::runCommandLine(argc, argv);

    QApplication app(argc, argv);
    // Read while the rest of the start-up goes on; the main window's first
    // text needs it, and the wait comes before the windows are made. Started
    // once the display is connected to: beside the connection it slowed both
    // the program and the X server answering it.
    purgely::EarlyWork fonts(purgely::fontConfigurationRead());
    // The windows are laid out to the pixel for the classic look; a style
    // the user asks for (-style, QT_STYLE_OVERRIDE) still wins.
    if (!qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE") && !hasStyleArgument(argc, argv))
        QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setOrganizationName(QString::fromLatin1(purgely::SettingsIdentity::Organization));
    QApplication::setApplicationName(QString::fromLatin1(purgely::SettingsIdentity::Application));
    // The screen reader bridge connects to the session bus, and waits for it,
    // the first time anything asks whether a screen reader listens: else at
    // the main window's first control. Asked here, the wait is spent while
    // the fonts are read.
    QAccessible::isActive();
    QApplication::setWindowIcon(purgely::programIcon());
    // Before any window is made: each takes its texts when it is built.
    QLocale::setDefault(purgely::userLocale());
    purgely::installTranslations(
        app, QApplication::applicationDirPath() + QStringLiteral("/translations"),
        purgely::userLocale());
    // Windows come and go through the registry; it alone decides the end.
    QApplication::setQuitOnLastWindowClosed(false);

    purgely::Program program;
    QObject::connect(&program.windows(), &purgely::WindowRegistry::programEnded, &app,
                     &QApplication::quit, Qt::QueuedConnection);
    fonts.wait();
    program.start();
    program.listenForStops();
    return QApplication::exec();
}
