/*
 * Turns a schedule into the text of a systemd service and timer, and reads such a pair back into a
 * schedule. Nothing else is stored in between: the frequency travels in the timer's OnCalendar
 * line, the items as arguments on the service's ExecStart line. Writer and reader therefore have
 * to agree on the marker, the frequency words and the text " clean --scheduled"; a change to one
 * side alone makes existing units unreadable.
 */
#include "core/schedule.h"

#include <algorithm>
#include <array>
#include <utility>

namespace purgely {

namespace {

// Both directions search this table. The words for the three running frequencies go into
// OnCalendar as they are, so each must also be a calendar shorthand systemd knows.
constexpr std::array<std::pair<Frequency, const char *>, 4> kFrequencies{{
    {Frequency::Never, "never"},
    {Frequency::Daily, "daily"},
    {Frequency::Weekly, "weekly"},
    {Frequency::Monthly, "monthly"},
}};

// A word of a systemd command line: in double quotes, with the characters
// that mean something there escaped, and "%" doubled, which would otherwise
// start a specifier. A path with spaces or quotes then stays one word.
QByteArray unitWord(const QString &text)
{
    QByteArray word = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            word += '\\';
        if (c == '%')
            word += '%';
        word += c;
    }
    return word + '"';
}

// Takes the first line that starts with the key and "=", whatever section it is in. An absent key
// and an empty value both give an empty result.
QByteArray valueOf(const QByteArray &unit, const QByteArray &key)
{
    for (const QByteArray &line : unit.split('\n')) {
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

} // namespace

QString frequencyWord(Frequency frequency)
{
    for (const auto &[known, word] : kFrequencies) {
        if (known == frequency)
            return QString::fromLatin1(word);
    }
    return {};
}

// The match is exact, case included; *frequency is left untouched when no word matches.
bool frequencyFromWord(const QString &word, Frequency *frequency)
{
    for (const auto &[known, text] : kFrequencies) {
        if (word == QLatin1String(text)) {
            *frequency = known;
            return true;
        }
    }
    return false;
}

bool unitCanRun(const QString &program)
{
    if (!program.startsWith(QLatin1Char('/')))
        return false;
    // Spaces and "%" pass, since unitWord() quotes the one and doubles the other.
    return std::none_of(program.begin(), program.end(), [](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\') ||
               c.category() == QChar::Other_Control;
    });
}

ScheduleUnits scheduleUnits(const Schedule &schedule, const QString &program)
{
    // Has to stay the first bytes of both units, because isOwnUnit() looks only there.
    const QByteArray marker = QByteArray(ScheduleUnits::kMarker) +
                              "; it is replaced or removed by \"purgely schedule\".\n";
    QByteArray command = unitWord(program) + " clean --scheduled";
    // Items 2 and 5 give "clean --scheduled 2 5"; an empty list gives "clean --scheduled
    // --ticked", which scheduleOfUnits() reads back as an empty list.
    if (schedule.items.isEmpty())
        command += " --ticked";
    for (const int item : schedule.items)
        command += ' ' + QByteArray::number(item);
    const QByteArray when = frequencyWord(schedule.frequency).toLatin1();

    ScheduleUnits units;
    units.service = marker +
                    "[Unit]\n"
                    "Description=Purgely clean-up\n"
                    "\n"
                    "[Service]\n"
                    "Type=oneshot\n"
                    "ExecStart=" +
                    command +
                    "\n"
                    "Nice=19\n"
                    "IOSchedulingClass=idle\n";
    units.timer = marker +
                  "[Unit]\n"
                  "Description=Purgely clean-up, " +
                  when +
                  "\n"
                  "\n"
                  "[Timer]\n"
                  "OnCalendar=" +
                  when +
                  "\n"
                  "Persistent=true\n"
                  "RandomizedDelaySec=15min\n"
                  "\n"
                  "[Install]\n"
                  "WantedBy=timers.target\n";
    return units;
}

bool isOwnUnit(const QByteArray &contents)
{
    return contents.startsWith(ScheduleUnits::kMarker);
}

bool scheduleOfUnits(const QByteArray &service, const QByteArray &timer, Schedule *schedule)
{
    if (!isOwnUnit(service) || !isOwnUnit(timer))
        return false;
    // Filled apart from *schedule, which so keeps its old value on every false return.
    Schedule read;
    if (!frequencyFromWord(QString::fromLatin1(valueOf(timer, "OnCalendar")), &read.frequency) ||
        read.frequency == Frequency::Never)
        return false;
    const QByteArray command = valueOf(service, "ExecStart");
    const qsizetype options = command.indexOf(" clean --scheduled");
    if (options < 0)
        return false;
    // With nothing after the options, split() still yields one empty word, which the loop skips.
    const QList<QByteArray> words =
        command.mid(options + qsizetype(qstrlen(" clean --scheduled"))).simplified().split(' ');
    for (const QByteArray &word : words) {
        if (word.isEmpty() || word == "--ticked")
            continue;
        bool ok = false;
        const int item = word.toInt(&ok);
        // One bad word, such as "x", 0 or 11, rejects the whole unit: dropping it would report a
        // schedule other than the one that runs.
        if (!ok || item < 1 || item > 10)
            return false;
        // Order and repeats are kept, so the list compares equal to the one written.
        read.items.append(item);
    }
    *schedule = std::move(read);
    return true;
}

} // namespace purgely
