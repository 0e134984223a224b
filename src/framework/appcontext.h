#pragma once

namespace purgely {

class WindowRegistry;
class SettingsStore;
class MessageBoxes;
class ProgramExit;
class Launcher;
class SoundPlayer;
class SystemInfo;
class Scheduler;

// What every window works with: the other windows, the settings and the
// platform services. The program builds one; tests build one of stand-ins.
struct AppContext
{
    WindowRegistry &windows;
    SettingsStore &settings;
    MessageBoxes &messages;
    ProgramExit &exit;
    Launcher &launcher;
    SoundPlayer &sound;
    SystemInfo &system;
    Scheduler &scheduler;
};

} // namespace purgely
