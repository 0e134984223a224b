#include "command/command_p.h"
#include "command/commandline.h"
#include "command/itemwords.h"
#include "core/fs/boundedfile.h"
#include "core/fs/wholefile.h"
#include "core/schedule.h"
#include "core/userfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace purgely {

namespace {

// Where systemd looks for the user's own units.
QString unitFolder()
{
    return userFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) +
           QStringLiteral("/systemd/user");
}

QString unitPath(const char *name)
{
    return unitFolder() + QLatin1Char('/') + QLatin1String(name);
}

// A unit file's contents; empty when there is none. Nothing, for one that is
// there and cannot be read (or is no regular file).
std::optional<QByteArray> readUnit(const char *name)
{
    const QFileInfo info(unitPath(name));
    if (!info.exists() && !info.isSymLink())
        return QByteArray();
    const BoundedRead read = readBoundedFile(unitPath(name), 64 * 1024);
    if (!read.ok() || read.cut)
        return std::nullopt;
    return read.bytes;
}

// Runs systemctl for the user's own manager; false, with what it said, when
// it fails or is missing.
bool systemctl(const QStringList &arguments, QString *said = nullptr)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty()) {
        if (said)
            *said = Command::tr("systemctl is not installed");
        return false;
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, QStringList{QStringLiteral("--user")} + arguments);
    const bool done = process.waitForFinished(60'000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (said)
        *said =
            QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())
                .trimmed();
    return done;
}

// The program a unit runs: the launcher that put the user's scripts in
// place and went to their folder, where there is one.
QString programForUnits()
{
    const QString launcher = qEnvironmentVariable("PURGELY_LAUNCHER");
    return launcher.isEmpty() ? QCoreApplication::applicationFilePath() : launcher;
}

// How often, in words for people; the command line's own words stay English.
QString frequencyText(Frequency frequency)
{
    switch (frequency) {
    case Frequency::Daily:
        return Command::tr("daily");
    case Frequency::Weekly:
        return Command::tr("weekly");
    case Frequency::Monthly:
        return Command::tr("monthly");
    case Frequency::Never:
        break;
    }
    return {};
}

QString itemsText(const Schedule &schedule)
{
    if (schedule.items.isEmpty())
        return Command::tr("the items ticked at the time");
    QStringList words;
    for (const int item : schedule.items)
        words.append(itemWord(item));
    return words.join(QLatin1Char(' '));
}

} // namespace

int Command::schedule(const QStringList &arguments, bool passwordFromInput)
{
    const std::optional<QByteArray> service = readUnit(ScheduleUnits::kService);
    const std::optional<QByteArray> timer = readUnit(ScheduleUnits::kTimer);
    if (!service || !timer) {
        say(tr("purgely: the units in %1 cannot be read; nothing was changed.").arg(unitFolder()));
        return CommandStatus::Failed;
    }
    Schedule current;
    const bool scheduled = scheduleOfUnits(*service, *timer, &current);

    if (arguments.isEmpty()) {
        if (!scheduled) {
            print(tr("Clean-ups do not run on their own."));
            return CommandStatus::Done;
        }
        print(
            tr("Clean-ups run %1: %2.").arg(frequencyText(current.frequency), itemsText(current)));
        QString next;
        if (systemctl({QStringLiteral("show"), QLatin1String(ScheduleUnits::kTimer),
                       QStringLiteral("--property=NextElapseUSecRealtime"),
                       QStringLiteral("--value")},
                      &next) &&
            !next.isEmpty())
            print(tr("Next run: %1.").arg(next));
        else
            print(tr("Next run: not known (no systemd user instance answers)."));
        return CommandStatus::Done;
    }

    Schedule wanted;
    if (arguments.first() == QLatin1String("off")) {
        wanted.frequency = Frequency::Never;
        if (arguments.size() > 1) {
            say(tr("purgely: \"schedule off\" takes no items"));
            return CommandStatus::Usage;
        }
    } else if (!frequencyFromWord(arguments.first(), &wanted.frequency) ||
               wanted.frequency == Frequency::Never) {
        say(tr("purgely: unknown schedule \"%1\"; give daily, weekly, monthly or off")
                .arg(arguments.first()));
        return CommandStatus::Usage;
    }
    QString message;
    if (!ItemWords::parse(arguments.mid(1), &wanted.items, &message)) {
        say(tr("purgely: %1").arg(message));
        return CommandStatus::Usage;
    }
    // A unit of that name that is not Purgely's is the user's: never touched.
    for (const auto &[name, contents] :
         {std::pair{ScheduleUnits::kService, *service}, {ScheduleUnits::kTimer, *timer}}) {
        if (!contents.isEmpty() && !isOwnUnit(contents)) {
            say(tr("purgely: %1 is not Purgely's; it was left as it is and nothing was changed.")
                    .arg(unitPath(name)));
            return CommandStatus::Failed;
        }
    }
    if (!settingsReadable())
        return CommandStatus::Failed;
    if (!passwordGiven(passwordFromInput))
        return CommandStatus::Refused;
    QString said;
    if (!systemctl({QStringLiteral("show-environment")}, &said)) {
        say(tr("purgely: no systemd user instance runs here (%1); nothing was changed.").arg(said));
        return CommandStatus::Failed;
    }

    if (wanted.frequency == Frequency::Never) {
        if (service->isEmpty() && timer->isEmpty()) {
            print(tr("Clean-ups do not run on their own."));
            return CommandStatus::Done;
        }
        systemctl({QStringLiteral("disable"), QStringLiteral("--now"),
                   QLatin1String(ScheduleUnits::kTimer)});
        const bool removed =
            (timer->isEmpty() || QFile::remove(unitPath(ScheduleUnits::kTimer))) &&
            (service->isEmpty() || QFile::remove(unitPath(ScheduleUnits::kService)));
        systemctl({QStringLiteral("daemon-reload")});
        if (!removed) {
            say(tr("purgely: the units in %1 could not be removed.").arg(unitFolder()));
            return CommandStatus::Failed;
        }
        print(tr("Clean-ups no longer run on their own."));
        return CommandStatus::Done;
    }

    const QString program = programForUnits();
    if (!unitCanRun(program)) {
        say(tr("purgely: systemd cannot start a program at %1; nothing was changed.").arg(program));
        return CommandStatus::Failed;
    }
    const ScheduleUnits units = scheduleUnits(wanted, program);
    if (!QDir().mkpath(unitFolder())) {
        say(tr("purgely: the folder %1 cannot be made.").arg(unitFolder()));
        return CommandStatus::Failed;
    }
    for (const auto &[name, contents] : {std::pair{ScheduleUnits::kService, units.service},
                                         {ScheduleUnits::kTimer, units.timer}}) {
        if (const Failure failure = replaceWholeFile(unitPath(name), contents); failure.failed()) {
            say(tr("purgely: %1 could not be written: %2").arg(unitPath(name), failure.reason()));
            return CommandStatus::Failed;
        }
    }
    if (!systemctl({QStringLiteral("daemon-reload")}, &said) ||
        !systemctl({QStringLiteral("enable"), QStringLiteral("--now"),
                    QLatin1String(ScheduleUnits::kTimer)},
                   &said)) {
        say(tr("purgely: systemd did not take the schedule: %1").arg(said));
        return CommandStatus::Failed;
    }
    print(tr("Clean-ups run %1: %2.").arg(frequencyText(wanted.frequency), itemsText(wanted)));
    return CommandStatus::Done;
}

} // namespace purgely
