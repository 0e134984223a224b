#pragma once

#include "app/settingswarning.h"
#include "app/stoprequests.h"
#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/messageboxes.h"
#include "framework/windowregistry.h"
#include "platform/launcher.h"
#include "platform/programexit.h"
#include "platform/scheduler.h"
#include "platform/sound.h"
#include "platform/systeminfo.h"

#include <QCoreApplication>

namespace purgely {

// The running program: the real platform services, the windows that use
// them, and the start at the splash window.
class Program
{
public:
    Program();
    // Loads the splash window, whose load step runs the start-up sequence.
    void start();
    // From now on a stop signal closes the windows, in the event loop.
    void listenForStops() { m_stops.listen(); }
    WindowRegistry &windows() { return m_windows; }

private:
    SettingsBacking m_backing;
    SettingsStore m_settings{m_backing};
    QtMessageBoxes m_messages;
    SettingsWarning m_settingsWarning{m_settings, m_messages};
    ProcessExit m_exit;
    // A run from the window is followed to its end by this program, started
    // again for it, so that the run is recorded even after the window is gone.
    ProcessLauncher m_launcher{QCoreApplication::applicationFilePath()};
    SystemSoundPlayer m_sound;
    OsSystemInfo m_system;
    SystemdScheduler m_scheduler{SystemdScheduler::defaultProgram()};
    WindowRegistry m_windows;
    AppContext m_context{m_windows,  m_settings, m_messages, m_exit,
                         m_launcher, m_sound,    m_system,   m_scheduler};
    // Caught from the start, acted on once the event loop runs.
    StopRequests m_stops{m_windows};
};

} // namespace purgely
