/*
 * Tells a command call from a window start, parses the arguments and carries out the command, with
 * the reading commands and the checks before cleaning kept here. main asks isCommandLine first and
 * calls runCommandLine only when it says yes. That sets up an application without windows, its
 * language and translations, and then checks in a fixed order: help and version, the follow-run
 * word, the command word, its options, its items, and for clean also root, settings file and
 * password. The first check that does not pass sets the exit status, and nothing is cleaned.
 */
#include "command/commandline.h"

#include "command/command_p.h"
#include "command/itemwords.h"
#include "core/cleanitem.h"
#include "core/passwordhash.h"
#include "core/settings/settingskeys.h"
#include "core/userlanguage.h"
#include "core/version.h"
#include "platform/terminal.h"
#include "platform/translations.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace purgely {

namespace {

// The follow-run word is left out on purpose of this list: runCommandLine takes it before
// searching here, and the help does not show it.
const char *const kCommandWords[] = {"list", "preview", "clean", "history", "schedule"};
// The window's own word for a run it launched; not one for people.
const char *const kFollowRun = "follow-run";

QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(version::Major).arg(version::Minor).arg(version::Patch);
}

// The text ends with its own line break and has one place marker, filled with the listing of item
// words. The statuses it promises must stay in step with CommandStatus, since scripts that call
// the program may rely on them.
QString helpText()
{
    return Command::tr(
               "Usage: purgely [COMMAND [OPTION...] [ITEM...]]\n"
               "Without a command, Purgely opens its window.\n"
               "\n"
               "Commands:\n"
               "  list                      the items: number, word, ticked, script, name\n"
               "  preview ITEM...           what each item would remove, and one total\n"
               "      --null                the scripts' machine records, unchanged\n"
               "  clean ITEM...             runs the items' scripts one after another\n"
               "      --ticked              the items ticked in the saved selection\n"
               "      --all                 delete-all (item 10)\n"
               "  history                   the clean-up runs recorded\n"
               "  schedule                  whether clean-ups run on their own, and when\n"
               "  schedule daily|weekly|monthly [ITEM...]\n"
               "                            cleans on its own (without items: the ticked ones)\n"
               "  schedule off              no more clean-ups on their own\n"
               "\n"
               "Options:\n"
               "  --password-stdin          read the start-up password from standard input\n"
               "  -h, --help                this help\n"
               "  -v, --version             the version\n"
               "\n"
               "ITEM is a number or a word:\n"
               "%1\n"
               "\n"
               "Exit status:\n"
               "  0   done: every item was cleaned\n"
               "  1   something could not be removed, a script failed, or an input was bad\n"
               "  2   a usage error\n"
               "  75  a running browser kept an item back; close it and clean again\n"
               "  77  refused: run as root, or the start-up password was not given\n")
        .arg(ItemWords::listing());
}

// Both lines go to standard error, so a program that reads standard output never finds a complaint
// among the data.
int usageError(const QString &message)
{
    Command::say(Command::tr("purgely: %1").arg(message));
    Command::say(Command::tr("Try \"purgely --help\"."));
    return CommandStatus::Usage;
}

// A run the window launched, of the items it names.
int followRun(const QStringList &words)
{
    QList<int> items;
    QString message;
    if (!ItemWords::parse(words, &items, &message))
        return usageError(message);
    // Without this check a follow-run with no items would be recorded as a run that cleaned
    // nothing.
    if (items.isEmpty())
        return usageError(Command::tr("give the items to %1").arg(QLatin1String(kFollowRun)));
    // Not refused as root: the window launched these scripts as whoever runs
    // it, and each script decides for itself, as it would have.
    Command run;
    return run.followRun(items);
}

} // namespace

// Works on the bare arguments, because the answer decides which kind of application object is
// made. Only the first argument counts: "purgely clean 3" is a command, while "purgely -style
// fusion" and "purgely --ticked clean" open the window.
bool isCommandLine(int argc, char *argv[])
{
    if (argc < 2)
        return false;
    const QByteArrayView first(argv[1]);
    // The window takes no words of its own, only Qt's options.
    return !first.startsWith('-') || first == "--help" || first == "-h" || first == "--version" ||
           first == "-v";
}

// The backing is declared before the store in the class, so it is already built when the store
// receives it.
Command::Command() : m_settings(m_backing) {}

void Command::say(const QString &text)
{
    // The text is handed over as an argument and not as the format, so a percent sign in it is
    // printed as it stands.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void Command::print(const QString &text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

// The table's name field is the settings key under which the name is kept, not the name itself.
// Item numbers start at 1.
QString Command::itemName(int item) const
{
    return m_settings.read(cleanItems()[std::size_t(item - 1)].name);
}

// The result follows the order of tickItems and may be empty; clean answers that case with a
// message.
QList<int> Command::tickedItems() const
{
    QList<int> items;
    for (const CleanItem &item : tickItems()) {
        if (m_settings.isFlagSet(item.selection()))
            items.append(item.number);
    }
    return items;
}

bool Command::settingsReadable() const
{
    // A file that does not exist counts as readable, because then there are simply no saved
    // settings yet. A directory in its place, or a file without read permission, does not.
    const FileStamp stamp = stampOf(m_backing.location());
    const bool readable = !stamp.exists() || (stamp.kind == FileStamp::Kind::Regular &&
                                              QFileInfo(m_backing.location()).isReadable());
    if (!readable)
        say(tr("purgely: the settings file %1 cannot be read; nothing was done.")
                .arg(m_backing.location()));
    return readable;
}

bool Command::refusesRoot() const
{
#ifdef Q_OS_UNIX
    // The effective user is what counts, so a start through sudo is refused as well. On systems
    // other than Unix the check is left out and the answer is false.
    if (::geteuid() == 0) {
        say(tr("purgely: refusing to run as root: Purgely cleans the files of the user who "
               "runs it."));
        return true;
    }
#endif
    return false;
}

bool Command::passwordGiven(bool fromInput)
{
    const QString stored = m_settings.read(keys::Password);
    // Asking needs both the flag and a stored password. With the flag set and nothing stored there
    // would be nothing to compare with, and the user could never get in.
    if (!m_settings.isFlagSet(keys::PasswordProt) || stored.isEmpty())
        return true;
    const std::optional<QString> typed =
        fromInput ? readInputLine() : readHiddenLine(tr("Purgely password: "));
    // No value means that no line could be read, which is told apart from an empty line: that one
    // goes on to the check like other input.
    if (!typed) {
        say(tr("purgely: a start-up password is set; give it on the terminal or with "
               "--password-stdin."));
        return false;
    }
    switch (PasswordHash::check(stored, *typed)) {
    case PasswordHash::Verdict::Opens:
        return true;
    case PasswordHash::Verdict::Refused:
        say(tr("purgely: wrong password."));
        return false;
    // A stored value that cannot be checked keeps the user out, just as a wrong password does, but
    // with its own message, since typing again would not help.
    case PasswordHash::Verdict::Uncheckable:
        say(tr("purgely: the stored password cannot be checked."));
        return false;
    }
    return false;
}

int Command::list()
{
    const QList<int> ticked = tickedItems();
    for (const CleanItem &item : cleanItems()) {
        // The delete-all item gets a dash, so that it is not read as a tick that is merely off.
        const QString tick = item.number == deleteAllItem().number ? QStringLiteral("-")
                             : ticked.contains(item.number)        ? tr("yes")
                                                                   : tr("no");
        // A negative width pads on the right and a positive one on the left, so number 3 becomes "
        // 3"; longer text is not cut. The name goes in last, because a "%1" inside it would
        // otherwise be taken for a place marker by the next arg.
        print(QStringLiteral("%1  %2  %3  %4  %5")
                  .arg(item.number, 2)
                  .arg(itemWord(item.number), -8)
                  .arg(tick, -3)
                  .arg(item.batch(), -6)
                  .arg(itemName(item.number)));
    }
    return CommandStatus::Done;
}

int Command::history()
{
    Failure failure;
    const QList<RunEntry> runs = m_record.read(&failure);
    // A record that cannot be read is an error, while one without runs is not: that prints a line
    // and still ends with Done.
    if (failure.failed()) {
        say(tr("purgely: %1").arg(failure.reason()));
        return CommandStatus::Failed;
    }
    if (runs.isEmpty())
        print(tr("No clean-up run is recorded yet."));
    const QLocale locale;
    for (const RunEntry &run : runs) {
        QStringList items;
        bool whole = true;
        for (const ItemResult &item : run.items) {
            items.append(itemWord(item.item));
            // One item with another outcome than Cleaned is enough to mark the run as "some left".
            whole = whole && item.outcome == ItemResult::Outcome::Cleaned;
        }
        const QString how = run.start == RunEntry::Start::Window    ? tr("window")
                            : run.start == RunEntry::Start::Command ? tr("command")
                                                                    : tr("schedule");
        // Runs are recorded in UTC and turned into local time only for showing.
        print(QStringLiteral("%1  %2  %3  %4  %5")
                  .arg(locale.toString(run.when.toLocalTime(), QLocale::ShortFormat))
                  .arg(how, -8)
                  .arg(locale.formattedDataSize(run.freed()), 10)
                  .arg(whole ? tr("cleaned") : tr("some left"), -9)
                  .arg(items.join(QLatin1Char(' '))));
    }
    return CommandStatus::Done;
}

int runCommandLine(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The same identity that main sets for the window, and set before a Command with its settings
    // is built further down.
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsIdentity::Organization));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsIdentity::Application));
    QCoreApplication::setApplicationVersion(versionText());
    // In the user's language, as the windows are; what a program reads of
    // the output (the records of preview --null) never changes with it.
    QLocale::setDefault(userLocale());
    // Installed before the first text is made, as a text is translated at the moment tr is called.
    installTranslations(application,
                        QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                        userLocale());

    QCommandLineParser parser;
    // An option is recognised wherever it stands, so "clean 3 --ticked" is seen as a conflict and
    // not as an item named "--ticked".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QString());
    const QCommandLineOption null(QStringLiteral("null"), QString());
    const QCommandLineOption ticked(QStringLiteral("ticked"), QString());
    const QCommandLineOption all(QStringLiteral("all"), QString());
    const QCommandLineOption scheduled(QStringLiteral("scheduled"), QString());
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"), QString());
    parser.addOptions({help, versionOption, null, ticked, all, scheduled, passwordStdin});
    // parse only reports an error, where process would end the program itself with a status of its
    // own; this way a bad option gives the usage status.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // Looked at before the command word, so "clean --all --help" prints the help and cleans
    // nothing.
    if (parser.isSet(help)) {
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return CommandStatus::Done;
    }
    if (parser.isSet(versionOption)) {
        Command::print(QStringLiteral("purgely %1").arg(versionText()));
        return CommandStatus::Done;
    }
    QStringList words = parser.positionalArguments();
    const QString command = words.isEmpty() ? QString() : words.takeFirst();
    // Must come before the search for known words, which would turn it away. The option, root and
    // password checks below do not apply to it.
    if (command == QLatin1String(kFollowRun))
        return followRun(words);
    if (std::none_of(std::begin(kCommandWords), std::end(kCommandWords),
                     [&](const char *known) { return command == QLatin1String(known); }))
        return usageError(Command::tr("unknown command \"%1\"").arg(command));
    // Each option belongs to its commands only.
    const auto onlyFor = [&](const QCommandLineOption &option, const QStringList &commands) {
        // Holds when the option is absent or the command is one of its own: "preview 3 --all" is
        // refused, "clean --all" passes.
        return !parser.isSet(option) || commands.contains(command);
    };
    if (!onlyFor(null, {QStringLiteral("preview")}) ||
        !onlyFor(ticked, {QStringLiteral("clean")}) || !onlyFor(all, {QStringLiteral("clean")}) ||
        !onlyFor(scheduled, {QStringLiteral("clean")}) ||
        !onlyFor(passwordStdin, {QStringLiteral("clean"), QStringLiteral("schedule")}))
        return usageError(
            Command::tr("an option was given that \"%1\" does not take").arg(command));

    Command run;
    // Taken out before the items are parsed, because its words may be "daily" or "off" as well as
    // items; schedule receives them as typed.
    if (command == QLatin1String("schedule")) {
        if (run.refusesRoot())
            return CommandStatus::Refused;
        return run.schedule(words, parser.isSet(passwordStdin));
    }
    // Only list needs the settings file, for the ticks and names. History reads the run record
    // alone and so still works when the settings cannot be read.
    if (command == QLatin1String("list") || command == QLatin1String("history")) {
        if (!words.isEmpty())
            return usageError(Command::tr("\"%1\" takes no items").arg(command));
        if (command == QLatin1String("history"))
            return run.history();
        return run.settingsReadable() ? run.list() : CommandStatus::Failed;
    }

    QList<int> items;
    QString message;
    if (!ItemWords::parse(words, &items, &message))
        return usageError(message);
    // Each way of choosing adds 1, and exactly one is wanted: "clean 3 --all" makes 2 and "clean"
    // alone makes 0, both usage errors. For preview only the items can count, as the two options
    // were refused above.
    const int chosen = int(parser.isSet(ticked)) + int(parser.isSet(all)) + int(!items.isEmpty());
    if (chosen > 1)
        return usageError(Command::tr("give items, --ticked or --all, only one of them"));
    if (chosen == 0)
        return usageError(Command::tr("give the items to %1").arg(command));
    // Preview leaves here, before the root and password checks, which stand in front of cleaning
    // only.
    if (command == QLatin1String("preview"))
        return run.settingsReadable() ? run.preview(items, parser.isSet(null))
                                      : CommandStatus::Failed;

    if (run.refusesRoot())
        return CommandStatus::Refused;
    // Has to come before the password check: with a file that cannot be read, the password would
    // look as if none were set, and the cleaning would go ahead.
    if (!run.settingsReadable())
        return CommandStatus::Failed;
    // A scheduled run was allowed when it was scheduled: no one is there to ask.
    if (!parser.isSet(scheduled) && !run.passwordGiven(parser.isSet(passwordStdin)))
        return CommandStatus::Refused;
    // The parsed list is empty in both branches, since more than one choice was refused above, so
    // no typed item is dropped. The ticked list may still turn out empty.
    if (parser.isSet(all))
        items = {deleteAllItem().number};
    else if (parser.isSet(ticked))
        items = run.tickedItems();
    // The start kind chosen here decides what history calls the run and whether finishRun sends a
    // notification.
    return run.clean(items,
                     parser.isSet(scheduled) ? RunEntry::Start::Timer : RunEntry::Start::Command);
}

} // namespace purgely
