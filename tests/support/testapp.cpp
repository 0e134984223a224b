#include "support/testapp.h"
#include "support/testmain.h"

#include "app/windowcatalog.h"
#include "framework/appwindow.h"
#include "platform/translations.h"
#include "startup/startupwindow.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTest>

namespace purgely::test {

void installEnglish(QCoreApplication &application)
{
    const QString folder =
        qEnvironmentVariable("PURGELY_RUN_DIR") + QStringLiteral("/translations");
    if (installTranslations(application, folder, QLocale(QLocale::English, QLocale::UnitedStates))
            .isEmpty())
        qFatal("The English translation is not in %s", qPrintable(folder));
}

namespace {
// QSettings can be neither copied nor moved; returning the temporary builds it directly in the
// caller.
QSettings rawStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(SettingsIdentity::Organization),
                     QString::fromLatin1(SettingsIdentity::Application));
}
} // namespace

TestApp::TestApp()
{
    registerWindows(context);
    // The splash holds only the tests of its timing need; they set them.
    windows.registerWindow(QString::fromLatin1(StartUpWindow::Name),
                           [this] { return new StartUpWindow(context, splashHolds); });
}

TestApp::~TestApp()
{
    // Unload whatever the test left open, without unload steps reaching
    // other windows that are already gone; then let deletions happen.
    const QStringList open = windows.loadedWindows();
    for (const QString &name : open) {
        // Looked up again by name, because a window may have gone since the list was taken.
        if (AppWindow *window = windows.loadedWindow(name))
            delete window;
    }
    // No event loop is running here to carry out deleteLater(), so pending deletions are forced
    // while the services the windows use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestApp::start()
{
    windows.window(QStringLiteral("StartUp"));
}

void TestApp::clearSettings()
{
    QSettings raw = rawStore();
    raw.clear();
    raw.sync();
}

void TestApp::store(const QString &key, const QString &value)
{
    QSettings raw = rawStore();
    raw.setValue(key, value);
    // Writes the value out now, so that other readers can see it.
    raw.sync();
}

QString TestApp::stored(const QString &key, const QString &absent) const
{
    return rawStore().value(key, absent).toString();
}

} // namespace purgely::test
