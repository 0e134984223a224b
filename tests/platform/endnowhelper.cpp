// A program with one window loaded that ends through the real endProgramNow
// from inside a handler. Every step that must not run after the end leaves a
// setting behind if it does.

#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "framework/appwindow.h"
#include "framework/windowregistry.h"
#include "platform/programexit.h"

#include <QApplication>
#include <QTimer>

using namespace purgely;

namespace {

// The registry owns the making of this window; unloading it in the regular way leaves a marker in
// the settings.
class MarkingWindow : public AppWindow
{
public:
    MarkingWindow(WindowRegistry &registry, SettingsStore &settings)
        : AppWindow(registry, QStringLiteral("Marking")), m_settings(settings)
    {
    }

protected:
    void unloadWindow() override
    {
        m_settings.write(SettingKey{"UnloadStepRan", ""}, QStringLiteral("yes"));
    }

private:
    SettingsStore &m_settings;
};

} // namespace

int main(int argc, char *argv[])
{
    // Only a default, and set before QApplication is constructed, which is when Qt picks the
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Keeps the event loop from ending by itself when the window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    // The store is declared before the registry and so outlives it, since the window and the
    // callbacks write to it.
    SettingsBacking backing;
    SettingsStore settings(backing);
    WindowRegistry windows;
    windows.registerWindow(
        QStringLiteral("Marking"), [&] { return new MarkingWindow(windows, settings); },
        [&] {
            settings.write(SettingKey{"EndOfLifeRan", ""}, QStringLiteral("yes"));
        });
    QObject::connect(&windows, &WindowRegistry::programEnded, [&] {
        settings.write(SettingKey{"ProgramEndedRan", ""}, QStringLiteral("yes"));
    });
    windows.show(QStringLiteral("Marking"));

    ProcessExit exit;
    // Fires only once exec() is running, so the end comes from inside a handler.
    QTimer::singleShot(0, [&] {
        // Has to survive the abrupt end, which also proves that markers would have been saved.
        settings.write(SettingKey{"WrittenBefore", ""}, QStringLiteral("kept"));
        exit.endProgramNow();
    });
    QApplication::exec();
    settings.write(SettingKey{"LoopReturned", ""}, QStringLiteral("yes"));
    // Reached only if the loop returned, so this exit code gives that away as well.
    return 3;
}
