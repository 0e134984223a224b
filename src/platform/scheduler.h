#pragma once

#include "core/failure.h"
#include "core/schedule.h"

#include <QCoreApplication>
#include <QString>

namespace purgely {

// Clean-ups that run on their own, by the desktop's own timer service. The
// command line and the options dialog set them through the same code.
class Scheduler
{
public:
    virtual ~Scheduler() = default;

    // The schedule set now (Never when none is); why it cannot be told when
    // the timer's files cannot be read.
    virtual Failure current(Schedule *schedule) const = 0;
    // Why no schedule may be set or taken off now (the timer's files cannot
    // be read, or files of their names are not Purgely's); nothing failed
    // when one may.
    virtual Failure whyNotChangeable() const = 0;
    // Sets the schedule; Never takes it off. Nothing is changed on a failure.
    virtual Failure set(const Schedule &schedule) = 0;
    // When the next run is due, in the service's words; empty when unknown.
    virtual QString nextRun() const = 0;
};

// A systemd user timer and service in the user's unit folder
// ($XDG_CONFIG_HOME/systemd/user), enabled through `systemctl --user`. The
// program a unit runs is given when the scheduler is made: the launcher
// that puts the user's scripts in place, where there is one.
class SystemdScheduler final : public Scheduler
{
    Q_DECLARE_TR_FUNCTIONS(SystemdScheduler)
public:
    explicit SystemdScheduler(QString program);

    // The launcher the program was started by, else the program itself.
    static QString defaultProgram();
    static QString unitFolder();

    Failure current(Schedule *schedule) const override;
    Failure whyNotChangeable() const override;
    Failure set(const Schedule &schedule) override;
    QString nextRun() const override;

private:
    Failure takeOff(bool hadService, bool hadTimer);

    QString m_program;
};

} // namespace purgely
