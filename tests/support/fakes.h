#pragma once

#include "framework/messageboxes.h"
#include "platform/launcher.h"
#include "platform/programexit.h"
#include "platform/scheduler.h"
#include "platform/sound.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace purgely::test {

struct ShownMessage
{
    QString text;
    MsgCode code = MsgCode::Plain;
    QString title;
};

// Answers message boxes from a script and records what was shown. With the
// script used up it answers OK, or Yes to a Yes/No question.
class ScriptedMessageBoxes final : public MessageBoxes
{
public:
    MsgAnswer showMessage(const QString &text, MsgCode code, const QString &title) override;

    QList<ShownMessage> shown;
    QList<MsgAnswer> answers;
    // Runs while a message is "open", as the user's time with it.
    std::function<void(const ShownMessage &)> whileShown;
};

// Records the end of the program instead of ending the test.
class RecordingExit final : public ProgramExit
{
public:
    void endProgramNow() override { ++calls; }
    int calls = 0;
};

// Records every launch in order; hands it to the real launcher when asked,
// so stub scripts really run.
class RecordingLauncher final : public Launcher
{
public:
    Failure launch(const QString &program) override;
    Failure openInEditor(const QString &fileName) override;

    QStringList launched;
    QStringList edited;
    bool forwardToSystem = false;
    // Programs whose launch fails, as a missing batch file's does.
    QStringList failing;
    // Called at each launch, before it is forwarded.
    std::function<void(const QString &)> onLaunch;

private:
    ProcessLauncher m_system;
};

// Holds a schedule in memory; each set is recorded, and fails when asked.
class RecordingScheduler final : public Scheduler
{
public:
    Failure current(Schedule *schedule) const override;
    Failure whyNotChangeable() const override { return blocked; }
    Failure set(const Schedule &schedule) override;
    QString nextRun() const override { return {}; }

    Schedule schedule;
    QList<Schedule> sets;
    // Why the schedule cannot be read, changed or set; nothing when it can.
    Failure unreadable;
    Failure blocked;
    Failure failing;
};

class RecordingSound final : public SoundPlayer
{
public:
    void play(const QString &fileName) override { played.append(fileName); }
    QStringList played;
};

} // namespace purgely::test
