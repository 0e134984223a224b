/*
 * Runs the items' scripts and turns what they report into lines, a run entry and an exit status.
 * clean runs them in turn and followRun all at once in threads; both use cleanItem, build a
 * RunEntry and hand it to finishRun, which sums, tells and records it. preview takes its own path:
 * it records no run and starts only scripts that declare the contract. Outcomes fold into one exit
 * status, in which a failure outranks a running browser and that outranks done.
 */
#include "command/command_p.h"
#include "command/commandline.h"
#include "command/itemwords.h"
#include "core/cleanitem.h"
#include "platform/launcher.h"
#include "platform/scriptrun.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <limits>
#include <thread>
#include <vector>

namespace purgely {

namespace {

// The scripts' statuses, as their contract gives them.
constexpr int kScriptFailures = 1;
constexpr int kScriptBrowser = 75;
constexpr int kScriptRefused = 77;

// Stops at the largest qint64, since signed overflow is undefined. With a at 2 below the maximum
// and b at 5, 5 > 2 holds and the maximum is returned. The subtraction needs a to be zero or more.
qint64 addSaturating(qint64 a, qint64 b)
{
    return b > std::numeric_limits<qint64>::max() - a ? std::numeric_limits<qint64>::max() : a + b;
}

// The status counts only for a script that started. One outside the four known values is a
// failure, so an unexpected exit is not taken for a cleaned item.
ItemResult::Outcome outcomeOf(const ScriptRun &run)
{
    if (!run.started)
        return ItemResult::Outcome::Failed;
    switch (run.status) {
    case 0:
        return ItemResult::Outcome::Cleaned;
    case kScriptFailures:
        return ItemResult::Outcome::Partial;
    case kScriptBrowser:
        return ItemResult::Outcome::BrowserRunning;
    case kScriptRefused:
        return ItemResult::Outcome::Refused;
    default:
        return ItemResult::Outcome::Failed;
    }
}

// The plural form takes an int, so the count is capped for the text alone: 3000000000 reads as
// 2147483647, where a plain cast could turn negative.
QString entries(qint64 count)
{
    return Command::tr("%n entries", nullptr, int(std::min<qint64>(count, 0x7fffffff)));
}

// One line for an item: what it removed and freed, or why it was left.
QString resultText(const ItemResult &result)
{
    const QLocale locale;
    switch (result.outcome) {
    case ItemResult::Outcome::Cleaned:
        return Command::tr("removed %1, freed %2")
            .arg(entries(result.removed), locale.formattedDataSize(result.freed));
    case ItemResult::Outcome::Partial:
        return Command::tr("removed %1, freed %2; some could not be removed")
            .arg(entries(result.removed), locale.formattedDataSize(result.freed));
    case ItemResult::Outcome::BrowserRunning:
        return Command::tr("left: the browser is running");
    case ItemResult::Outcome::Refused:
        return Command::tr("left: its script refused to run");
    case ItemResult::Outcome::Missing:
        return Command::tr("left: its script is missing");
    case ItemResult::Outcome::Failed:
        return Command::tr("left: its script failed");
    }
    return {};
}

// Items are numbered from 1 and the table from 0, so item 10 is at index 9. The range is not
// checked here; callers pass numbers that are in the table.
QString itemScript(int number)
{
    return cleanItems()[std::size_t(number - 1)].batch();
}

// Runs an item's script (resolved; empty when it is missing) to its end.
// Only a script that speaks the contract is asked for its totals, which
// also keeps it from notifying on its own.
ItemResult cleanItem(int number, const QString &script)
{
    ItemResult result;
    result.item = number;
    if (script.isEmpty()) {
        result.outcome = ItemResult::Outcome::Missing;
        return result;
    }
    const ScriptRun ran = runScriptToEnd(script, {}, false, scriptDeclaresContract(script));
    result.outcome = outcomeOf(ran);
    result.removed = ran.removed;
    result.freed = ran.freed;
    return result;
}

// One desktop notification for a run no one watches in a terminal, where
// the desktop takes one.
void notifyRun(const QString &text)
{
    const QString notifier = QStandardPaths::findExecutable(QStringLiteral("notify-send"));
    if (!notifier.isEmpty())
        QProcess::startDetached(
            notifier, {QStringLiteral("--app-name=Purgely"), QStringLiteral("Purgely"), text});
}

} // namespace

int Command::preview(const QList<int> &items, bool records)
{
    qint64 count = 0;
    qint64 bytes = 0;
    int status = CommandStatus::Done;
    for (const int number : items) {
        const CleanItem &item = cleanItems()[std::size_t(number - 1)];
        const QString script = ProcessLauncher::resolve(item.batch());
        if (script.isEmpty()) {
            say(tr("purgely: %1: the script %2 is missing.").arg(itemWord(number), item.batch()));
            // A missing script fails the whole preview, but the items after it are still shown.
            status = CommandStatus::Failed;
            continue;
        }
        // A script that does not know the preview option would clean.
        if (!scriptDeclaresContract(script)) {
            say(tr("purgely: %1: the script %2 does not say that it can preview; it was not "
                   "run.")
                    .arg(itemWord(number), item.batch()));
            status = CommandStatus::Failed;
            continue;
        }
        // The records go out unchanged, straight from the script; the
        // listing for people likewise, with its totals read on the side.
        const ScriptRun run = runScriptToEnd(
            script, {records ? QStringLiteral("--preview0") : QStringLiteral("--preview")}, false,
            !records);
        count = addSaturating(count, run.removed);
        bytes = addSaturating(bytes, run.freed);
        // Browser replaces only Done, while Failed replaces either and stays: a running browser
        // followed by a failed script gives Failed, and so does the reverse order.
        const ItemResult::Outcome outcome = outcomeOf(run);
        if (outcome == ItemResult::Outcome::BrowserRunning && status == CommandStatus::Done)
            status = CommandStatus::Browser;
        else if (outcome != ItemResult::Outcome::Cleaned &&
                 outcome != ItemResult::Outcome::BrowserRunning)
            status = CommandStatus::Failed;
    }
    // A total line among the records would break them for the program that reads them.
    if (!records)
        print(tr("Total: %1 would be removed, %2.")
                  .arg(entries(count), QLocale().formattedDataSize(bytes)));
    return status;
}

int Command::clean(const QList<int> &items, RunEntry::Start start)
{
    // Only --ticked with nothing ticked leads here from the command line, as runCommandLine turns
    // away a clean without a choice. No run is recorded then.
    if (items.isEmpty()) {
        say(tr("purgely: no item is ticked in the saved selection; nothing was cleaned."));
        return CommandStatus::Done;
    }
    RunEntry run;
    run.when = QDateTime::currentDateTimeUtc();
    run.start = start;
    for (const int number : items) {
        run.items.append(cleanItem(number, ProcessLauncher::resolve(itemScript(number))));
        print(QStringLiteral("%1  %2  %3")
                  .arg(number, 2)
                  .arg(itemWord(number), -8)
                  .arg(resultText(run.items.last())));
    }
    return finishRun(run);
}

int Command::followRun(const QList<int> &items)
{
    RunEntry run;
    run.when = QDateTime::currentDateTimeUtc();
    run.start = RunEntry::Start::Window;
    // As the window has always launched them: all at once, each on its own.
    std::vector<ItemResult> results(std::size_t(items.size()));
    std::vector<std::thread> followers;
    // The results are sized beforehand and each thread writes only its own slot, so no lock is
    // needed. Number and script are copied into the thread, since the loop moves on before it may
    // have started.
    for (qsizetype i = 0; i < items.size(); ++i) {
        followers.emplace_back([&results, i, number = items[i],
                                script = ProcessLauncher::resolve(itemScript(items[i]))] {
            results[std::size_t(i)] = cleanItem(number, script);
        });
    }
    // The results may be read only after the joins, and destroying a thread that was not joined
    // would end the program. They stand in the order of the items, not in the order the scripts
    // finished.
    for (std::thread &follower : followers)
        follower.join();
    run.items = QList<ItemResult>(results.begin(), results.end());
    return finishRun(run);
}

int Command::finishRun(const RunEntry &run)
{
    qint64 removed = 0;
    int status = CommandStatus::Done;
    for (const ItemResult &result : run.items) {
        removed = addSaturating(removed, result.removed);
        // A browser that keeps an item back lowers only a status that is still Done, so an earlier
        // failure is kept.
        if (result.outcome == ItemResult::Outcome::BrowserRunning) {
            if (status == CommandStatus::Done)
                status = CommandStatus::Browser;
        } else if (result.outcome != ItemResult::Outcome::Cleaned) {
            status = CommandStatus::Failed;
        }
    }
    const QString total = tr("Total: removed %1, freed %2.")
                              .arg(entries(removed), QLocale().formattedDataSize(run.freed()));
    // A command run prints the total, a window run sends it as a notification, and a timer run
    // does both.
    if (run.start != RunEntry::Start::Window)
        print(total);
    // A run that could not be recorded gives Failed even when every item was cleaned; the
    // notification below still goes out.
    if (const Failure failure = m_record.append(run); failure.failed()) {
        say(tr("purgely: %1").arg(failure.reason()));
        status = CommandStatus::Failed;
    }
    // Where no one watches a terminal, the whole run is told once.
    if (run.start != RunEntry::Start::Command)
        notifyRun(total);
    return status;
}

} // namespace purgely
