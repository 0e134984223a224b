#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace purgely {

// How often clean-ups run on their own.
enum class Frequency
{
    Never,
    Daily,
    Weekly,
    Monthly
};

// A schedule of clean-ups: how often, and which items (1 to 10); none: the
// items ticked in the saved selection when the run starts.
struct Schedule
{
    Frequency frequency = Frequency::Never;
    QList<int> items;

    bool operator==(const Schedule &) const = default;
};

// The word for a frequency on the command line and in the timer ("daily",
// "weekly", "monthly", "never"), and back; false for any other word.
QString frequencyWord(Frequency frequency);
bool frequencyFromWord(const QString &word, Frequency *frequency);

// The systemd user units that run a schedule: a service that runs the
// program's clean command (never disturbing the user: lowest processor and
// idle disk priority) and a timer that starts it (a run missed while the
// machine was off happens at the next start; a random delay spreads runs).
// Each file begins with kUnitMarker, by which Purgely knows a unit as its
// own: a unit of that name without it is never overwritten.
struct ScheduleUnits
{
    static constexpr const char *kService = "purgely-clean.service";
    static constexpr const char *kTimer = "purgely-clean.timer";
    static constexpr const char *kMarker = "# Written by Purgely";

    QByteArray service;
    QByteArray timer;
};

// Whether systemd can start the program from a unit: an absolute path
// without quotes, backslashes or control characters, which it refuses in
// the name of a program.
bool unitCanRun(const QString &program);

// The units for a schedule that is not Never; program is the absolute path
// of the program to run, one that unitCanRun().
ScheduleUnits scheduleUnits(const Schedule &schedule, const QString &program);

// Whether a unit file's contents are Purgely's own.
bool isOwnUnit(const QByteArray &contents);

// The schedule a pair of Purgely's own units runs; false when they are not
// Purgely's or cannot be read back.
bool scheduleOfUnits(const QByteArray &service, const QByteArray &timer, Schedule *schedule);

} // namespace purgely
