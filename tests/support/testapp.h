#pragma once

#include "app/settingswarning.h"
#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/appwindow.h"
#include "framework/windowregistry.h"
#include "platform/systeminfo.h"
#include "startup/startupwindow.h"
#include "support/fakes.h"

#include <QString>

#include <functional>

namespace purgely::test {

// Answers the system questions with records the test sets, and counts them.
class ScriptedSystemInfo final : public SystemInfo
{
public:
    std::optional<VersionRecord> version() override
    {
        ++queries;
        if (whileQuerying)
            whileQuerying();
        return versionAnswer;
    }
    ProcessorRecord processor() override { return processorAnswer; }
    MemoryRecord memory() override { return memoryAnswer; }

    std::optional<VersionRecord> versionAnswer = VersionRecord{6, 1, 0, PlatformId::Linux};
    ProcessorRecord processorAnswer{8664, QStringLiteral("Test Processor")};
    MemoryRecord memoryAnswer{8ull << 30, 4ull << 30, 128ull << 40, 127ull << 40};
    int queries = 0;
    // Runs at each version question, while the window asks.
    std::function<void()> whileQuerying;
};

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
    ScriptedSystemInfo system;
    RecordingScheduler scheduler;
    WindowRegistry windows;
    AppContext context{windows, settings, messages, exit, launcher, sound, system, scheduler};
    // The splash's holds at the next start; none unless a test of the
    // splash's timing sets them.
    SplashHolds splashHolds{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
};

} // namespace purgely::test
