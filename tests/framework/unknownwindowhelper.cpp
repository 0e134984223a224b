// Asks a registry for a window that was never registered, as a button wired
// to a window left out of the catalog would ("show"), or a close order that
// names one ("unload"). Exits 0 when the request was refused without
// stopping the program.

#include "framework/windowregistry.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    purgely::WindowRegistry windows;
    if (QCoreApplication::arguments().value(1) == QLatin1String("unload")) {
        windows.unload(QStringLiteral("NeverRegistered"));
        return 0;
    }
    windows.show(QStringLiteral("NeverRegistered"));
    return windows.window(QStringLiteral("NeverRegistered")) == nullptr ? 0 : 1;
}
