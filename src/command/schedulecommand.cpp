/*
 * Shows or changes the schedule for automatic clean-ups from the command line. With no arguments
 * it prints the schedule the scheduler reports; otherwise the first argument is a frequency or
 * "off" and the rest are items. A change passes its checks in a fixed order, usage first and the
 * password last, and only then reaches the scheduler. Each way out pairs its message with an exit
 * status.
 */
#include "command/command_p.h"
#include "command/commandline.h"
#include "command/itemwords.h"
#include "core/schedule.h"
#include "platform/scheduler.h"

namespace purgely {

namespace {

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
    // Never has no text of its own; the callers handle it before they ask for one.
    return {};
}

QString itemsText(const Schedule &schedule)
{
    // An empty list does not mean that nothing is cleaned: the choice is left to the ticks set
    // when the clean-up runs.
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
    SystemdScheduler scheduler(SystemdScheduler::defaultProgram());
    Schedule current;
    // Read even when a new schedule is to be set, since the closing message depends on the old
    // one; if it cannot be read, the command stops before any change.
    if (const Failure failure = scheduler.current(&current); failure.failed()) {
        say(tr("purgely: %1 Nothing was changed.").arg(failure.reason()));
        return CommandStatus::Failed;
    }

    if (arguments.isEmpty()) {
        if (current.frequency == Frequency::Never) {
            print(tr("Clean-ups do not run on their own."));
            return CommandStatus::Done;
        }
        print(
            tr("Clean-ups run %1: %2.").arg(frequencyText(current.frequency), itemsText(current)));
        // An empty text means the next run could not be learned; the schedule itself is still
        // reported, and the command still succeeds.
        const QString next = scheduler.nextRun();
        if (!next.isEmpty())
            print(tr("Next run: %1.").arg(next));
        else
            print(tr("Next run: not known (no systemd user instance answers)."));
        return CommandStatus::Done;
    }

    Schedule wanted;
    if (arguments.first() == QLatin1String("off")) {
        wanted.frequency = Frequency::Never;
        // "off" stops everything at once, so items after it are a usage error rather than being
        // ignored.
        if (arguments.size() > 1) {
            say(tr("purgely: \"schedule off\" takes no items"));
            return CommandStatus::Usage;
        }
    } else if (!frequencyFromWord(arguments.first(), &wanted.frequency) ||
               wanted.frequency == Frequency::Never) {
        // Also reached when the word reads as Never, which leaves "off" as the one spelling that
        // turns the schedule off.
        say(tr("purgely: unknown schedule \"%1\"; give daily, weekly, monthly or off")
                .arg(arguments.first()));
        return CommandStatus::Usage;
    }
    QString message;
    // mid(1) skips the frequency word. "weekly trash temp" gives items 3 and 5; "weekly" alone
    // leaves the list empty.
    if (!ItemWords::parse(arguments.mid(1), &wanted.items, &message)) {
        say(tr("purgely: %1").arg(message));
        return CommandStatus::Usage;
    }
    // Before the password is asked: a schedule that cannot be changed is
    // told at once.
    if (const Failure failure = scheduler.whyNotChangeable(); failure.failed()) {
        say(tr("purgely: %1").arg(failure.reason()));
        return CommandStatus::Failed;
    }
    if (!settingsReadable())
        return CommandStatus::Failed;
    // Asked last, so that nobody types a password for a command that a check above would have
    // turned down.
    if (!passwordGiven(passwordFromInput))
        return CommandStatus::Refused;
    // Only chooses between the two messages for "off"; the scheduler is called even if no schedule
    // was set.
    const bool wasSet = current.frequency != Frequency::Never;
    if (const Failure failure = scheduler.set(wanted); failure.failed()) {
        say(tr("purgely: %1").arg(failure.reason()));
        return CommandStatus::Failed;
    }
    if (wanted.frequency == Frequency::Never)
        print(wasSet ? tr("Clean-ups no longer run on their own.")
                     : tr("Clean-ups do not run on their own."));
    else
        print(tr("Clean-ups run %1: %2.").arg(frequencyText(wanted.frequency), itemsText(wanted)));
    return CommandStatus::Done;
}

} // namespace purgely
