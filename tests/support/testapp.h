#pragma once

#include "app/appcontext.h"
#include "app/settingswarning.h"
#include "platform/appwindow.h"
#include "platform/settingsbacking.h"
#include "platform/windowregistry.h"
#include "startup/settingsstore.h"
#include "support/fakes.h"

#include <QString>

namespace purgely::test {

// The program's windows on stand-in services, with the real registry and the
// real settings store in the test's own settings folder. Every window of the
// program is registered, so windows reach each other as they do for real.
class TestApp
{
public:
    TestApp();
    ~TestApp();

    // Loads the splash window, as the program does when it starts.
    void start();

    // Direct access to the store, for arranging and checking.
    void clearSettings();
    void store(const QString &key, const QString &value);
    QString stored(const QString &key, const QString &absent = QStringLiteral("<absent>")) const;

    template <class W> W *loaded() const
    {
        return static_cast<W *>(windows.loadedWindow(QString::fromLatin1(W::Name)));
    }

    SettingsBacking backing;
    SettingsStore settings{backing};
    ScriptedMessageBoxes messages;
    SettingsWarning settingsWarning{settings, messages};
    RecordingExit exit;
    RecordingLauncher launcher;
    RecordingSound sound;
    WindowRegistry windows;
    AppContext context{windows, settings, messages, exit, launcher, sound};
};

} // namespace purgely::test
