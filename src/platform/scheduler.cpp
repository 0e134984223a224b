/*
 * Keeps the clean-up schedule as a systemd user service and timer, and has systemctl put it into
 * effect. The unit files are the record: current() reads the schedule back from them and no copy
 * is held here. set() checks that the files may be changed and that the user's manager answers
 * before it touches anything. It then writes the units, reloads the manager and enables the timer,
 * or hands over to takeOff() when the frequency is Never.
 */
#include "platform/scheduler.h"

#include "core/fs/boundedfile.h"
#include "core/fs/wholefile.h"
#include "core/userfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace purgely {

namespace {

QString unitPath(const char *name)
{
    return SystemdScheduler::unitFolder() + QLatin1Char('/') + QLatin1String(name);
}

// A unit file's contents; empty when there is none. Nothing, for one that is
// there and cannot be read (or is no regular file).
std::optional<QByteArray> readUnit(const char *name)
{
    const QFileInfo info(unitPath(name));
    // exists() follows links and is false for a link whose target is missing; the second test
    // keeps such a link from passing as no file at all.
    if (!info.exists() && !info.isSymLink())
        return QByteArray();
    // A unit longer than 64 KiB counts as unreadable, so that no decision rests on part of a file.
    const BoundedRead read = readBoundedFile(unitPath(name), 64 * 1024);
    if (!read.ok() || read.cut)
        return std::nullopt;
    return read.bytes;
}

struct Units
{
    QByteArray service;
    QByteArray timer;
};

Failure readUnits(Units *units)
{
    const std::optional<QByteArray> service = readUnit(ScheduleUnits::kService);
    const std::optional<QByteArray> timer = readUnit(ScheduleUnits::kTimer);
    if (!service || !timer)
        return Failure(SystemdScheduler::tr("The timer's files in %1 cannot be read.")
                           .arg(SystemdScheduler::unitFolder()));
    *units = {*service, *timer};
    return {};
}

// Runs systemctl for the user's own manager; false, with what it said, when
// it fails or is missing.
bool systemctl(const QStringList &arguments, QString *said = nullptr)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty()) {
        if (said)
            *said = SystemdScheduler::tr("systemctl is not installed");
        return false;
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, QStringList{QStringLiteral("--user")} + arguments);
    // A failed start, a wait of more than 60 seconds, a crash and a non-zero exit code all count
    // as failure. The caller is blocked meanwhile.
    const bool done = process.waitForFinished(60'000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // The output is handed over on success too; nextRun() takes its answer from it.
    if (said)
        *said =
            QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())
                .trimmed();
    return done;
}

} // namespace

SystemdScheduler::SystemdScheduler(QString program) : m_program(std::move(program)) {}

QString SystemdScheduler::defaultProgram()
{
    const QString launcher = qEnvironmentVariable("PURGELY_LAUNCHER");
    return launcher.isEmpty() ? QCoreApplication::applicationFilePath() : launcher;
}

QString SystemdScheduler::unitFolder()
{
    return userFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) +
           QStringLiteral("/systemd/user");
}

Failure SystemdScheduler::current(Schedule *schedule) const
{
    Units units;
    if (Failure failure = readUnits(&units); failure.failed())
        return failure;
    // Units that yield no schedule give the default one and no failure; only unreadable files are
    // a failure.
    if (!scheduleOfUnits(units.service, units.timer, schedule))
        *schedule = Schedule{};
    return {};
}

Failure SystemdScheduler::whyNotChangeable() const
{
    Units units;
    if (Failure failure = readUnits(&units); failure.failed())
        return failure;
    // A unit of that name that is not Purgely's is the user's: never touched.
    for (const auto &[name, contents] : {std::pair{ScheduleUnits::kService, units.service},
                                         {ScheduleUnits::kTimer, units.timer}}) {
        // Empty contents stand for a file that is not there, which leaves the name free to use.
        if (!contents.isEmpty() && !isOwnUnit(contents))
            return Failure(tr("%1 is not Purgely's; it was left as it is and nothing was changed.")
                               .arg(unitPath(name)));
    }
    return {};
}

Failure SystemdScheduler::set(const Schedule &schedule)
{
    if (Failure failure = whyNotChangeable(); failure.failed())
        return failure;
    Units units;
    // The check above gives back only its verdict, so the files are read again to learn which of
    // them takeOff() has to remove.
    if (Failure failure = readUnits(&units); failure.failed())
        return failure;
    QString said;
    // Asks for something that changes nothing, just to learn whether the user's manager answers,
    // before any file is written.
    if (!systemctl({QStringLiteral("show-environment")}, &said))
        return Failure(
            tr("No systemd user instance runs here (%1); nothing was changed.").arg(said));
    // Decided before the program's path is checked, so that a schedule can be taken off even when
    // a unit could not run that path.
    if (schedule.frequency == Frequency::Never)
        return takeOff(!units.service.isEmpty(), !units.timer.isEmpty());

    if (!unitCanRun(m_program))
        return Failure(
            tr("systemd cannot start a program at %1; nothing was changed.").arg(m_program));
    const ScheduleUnits written = scheduleUnits(schedule, m_program);
    if (!QDir().mkpath(unitFolder()))
        return Failure(tr("The folder %1 cannot be made.").arg(unitFolder()));
    // The service comes first; if it cannot be written, the timer's file is not touched.
    for (const auto &[name, contents] : {std::pair{ScheduleUnits::kService, written.service},
                                         {ScheduleUnits::kTimer, written.timer}}) {
        if (Failure failure = replaceWholeFile(unitPath(name), contents); failure.failed())
            return Failure(tr("%1 could not be written: %2").arg(unitPath(name), failure.reason()));
    }
    // The reload must come first, or the manager would go on with the units it had loaded before.
    // With --now the timer starts at once as well as being enabled for later sessions.
    if (!systemctl({QStringLiteral("daemon-reload")}, &said) ||
        !systemctl({QStringLiteral("enable"), QStringLiteral("--now"),
                    QLatin1String(ScheduleUnits::kTimer)},
                   &said))
        return Failure(tr("systemd did not take the schedule: %1").arg(said));
    return {};
}

Failure SystemdScheduler::takeOff(bool hadService, bool hadTimer)
{
    if (!hadService && !hadTimer)
        return {};
    // Done while the unit file still exists, since systemctl needs it to disable the timer. The
    // result is not looked at, so a timer that was not enabled does not hold up the removal.
    systemctl(
        {QStringLiteral("disable"), QStringLiteral("--now"), QLatin1String(ScheduleUnits::kTimer)});
    // A file that was not there counts as removed. When the timer's file cannot be removed, the
    // service's file is left in place too.
    const bool removed = (!hadTimer || QFile::remove(unitPath(ScheduleUnits::kTimer))) &&
                         (!hadService || QFile::remove(unitPath(ScheduleUnits::kService)));
    // Runs even after a failed removal, so that the manager takes note of whatever is gone.
    systemctl({QStringLiteral("daemon-reload")});
    if (!removed)
        return Failure(tr("The timer's files in %1 could not be removed.").arg(unitFolder()));
    return {};
}

QString SystemdScheduler::nextRun() const
{
    QString next;
    // With --value only the time is printed, without the property's name, so the text can be
    // returned as it is.
    if (!systemctl({QStringLiteral("show"), QLatin1String(ScheduleUnits::kTimer),
                    QStringLiteral("--property=NextElapseUSecRealtime"), QStringLiteral("--value")},
                   &next))
        return {};
    return next;
}

} // namespace purgely
