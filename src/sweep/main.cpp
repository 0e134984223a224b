// purgely-sweep: the clean-up scripts' one way to walk and remove. The
// scripts decide what an item cleans (which folders, names, ages, browsers);
// this program opens each folder by the rule written at the head of
// core/fs/sweep_unix.cpp and lists or removes what they asked for, on open
// folders only. It is started once for each cleaned folder.
//
//   purgely-sweep --run|--preview|--preview0 [options] --start KIND PATH [--in REL] ACTION
//   purgely-sweep --check --start KIND PATH [--home PATH] [--name NAME]
//   purgely-sweep --run [options] --start KIND PATH [--in REL] COOKIE-ACTION
//
// ACTION is --contents (a walk by the selection options), --entry NAME
// (repeatable: a file or link of the folder, NAME at most one folder down),
// --trash (the folder is a trash) or --replace NAME (the file is replaced by
// what standard input holds). The listing goes to standard output as the
// scripts print it, messages to standard error, and with --totals FD the line
// "count bytes failures" to that descriptor.
//
// The cookies item edits a copy of a database in the folder with SQLite's
// shell; its COOKIE-ACTION is one of (see core/fs/sweepswap_unix.cpp):
//   --stamp DB               prints the stamp of DB, its log and its journal
//   --swap-in DB COPY STAMP  puts COPY in DB's place if DB is as STAMP says;
//                            else prints why, as one word: not-yours, shared,
//                            copy, mode, changed, "in-use PID", log or place
//   --remove-copy COPY       removes COPY and SQLite's files beside it
// The last two change files and go with --run only; a script runs them in
// its previews too, for the copy it made to list the sites.
//
// Exit status: 0 done, 1 something of the user's could not be read or
// removed, 2 the folder was skipped by the rule (said why), 3 there is no
// such folder, 64 bad usage, 77 refused (as root, or the keep list exists
// and cannot be read).

#include "core/fs/sweep.h"
#include "core/fs/sweeptext.h"
#include "core/scriptcontract.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace purgely::sweep;

namespace {

enum Status
{
    Done = 0,
    Failures = 1,
    Skipped = 2,
    Missing = 3,
    // These two end the script that started it the same way.
    Usage = purgely::ScriptContract::Usage,
    Refused = purgely::ScriptContract::Refused,
};

enum class Output
{
    Run,
    Preview,
    Preview0,
    Check,
};

struct Options
{
    Output output = Output::Run;
    bool outputGiven = false;
    std::string name = "purgely-sweep";
    std::string home;
    std::string keepFile;
    int totals = -1;
    StartKind kind = StartKind::Own;
    std::string start;
    std::string in;
    enum class Action
    {
        None,
        Contents,
        Entries,
        Trash,
        Replace,
        Stamp,
        SwapIn,
        RemoveCopy,
    } action = Action::None;
    std::vector<std::string> entries;
    std::string replaced;
    std::string database;
    std::string copy;
    std::string stamp;
    Selection selection;
    bool homeItself = false;
};

// The listing, written in large pieces: a cache may list a million entries.
class Out
{
public:
    ~Out() { flush(); }
    void add(const std::string &text)
    {
        m_buffer += text;
        if (m_buffer.size() > 1 << 16)
            flush();
    }
    void append(const Listed &entry, bool machine)
    {
        appendListing(m_buffer, entry, machine);
        if (m_buffer.size() > 1 << 16)
            flush();
    }
    void flush()
    {
        const char *at = m_buffer.data();
        size_t left = m_buffer.size();
        while (left > 0) {
            const ssize_t written = ::write(STDOUT_FILENO, at, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            at += written;
            left -= static_cast<size_t>(written);
        }
        m_buffer.clear();
    }

private:
    std::string m_buffer;
};

std::string g_name = "purgely-sweep";

void say(const std::string &text)
{
    const std::string line = g_name + ": " + text + "\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

// Says why the run is refused, and under --preview0 tells the program the
// reason by its word as well, on the listing's own output.
int refuse(Output output, std::string_view reason, const std::string &sentence)
{
    say(sentence);
    if (output == Output::Preview0) {
        namespace contract = purgely::ScriptContract;
        std::string record;
        for (const std::string_view field :
             {contract::Record::kRefused, std::string_view("0"), reason}) {
            record.append(field);
            record.push_back('\0');
        }
        [[maybe_unused]] const ssize_t written =
            ::write(STDOUT_FILENO, record.data(), record.size());
    }
    return Refused;
}

bool number(const char *text, long long *value)
{
    char *end = nullptr;
    errno = 0;
    *value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && *value >= 0;
}

bool kindOf(const std::string &word, StartKind *kind)
{
    static const struct
    {
        const char *word;
        StartKind kind;
    } kinds[] = {{"home", StartKind::Home},
                 {"own", StartKind::Own},
                 {"exact", StartKind::Exact},
                 {"firefox", StartKind::Firefox}};
    for (const auto &entry : kinds) {
        if (word == entry.word) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

bool parse(int argc, char **argv, Options *options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const auto value = [&](int count = 1) { return i + count < argc; };
        long long figure = 0;
        if (word == "--run" || word == "--preview" || word == "--preview0" || word == "--check") {
            if (options->outputGiven)
                return false;
            options->outputGiven = true;
            options->output = word == "--run"       ? Output::Run
                              : word == "--preview" ? Output::Preview
                              : word == "--check"   ? Output::Check
                                                    : Output::Preview0;
        } else if (word == "--name" && value()) {
            options->name = argv[++i];
        } else if (word == "--home" && value()) {
            options->home = argv[++i];
        } else if (word == "--keep" && value()) {
            options->keepFile = argv[++i];
        } else if (word == "--totals" && value() && number(argv[i + 1], &figure)) {
            options->totals = static_cast<int>(figure);
            ++i;
        } else if (word == "--start" && value(2) && kindOf(argv[i + 1], &options->kind)) {
            options->start = argv[i + 2];
            i += 2;
        } else if (word == "--in" && value()) {
            options->in = argv[++i];
        } else if (word == "--contents") {
            options->action = Options::Action::Contents;
        } else if (word == "--trash") {
            options->action = Options::Action::Trash;
            options->selection.folders = Selection::Folders::WhenEmpty;
            options->selection.makeOpen = true;
        } else if (word == "--entry" && value()) {
            options->action = Options::Action::Entries;
            options->entries.emplace_back(argv[++i]);
        } else if (word == "--replace" && value()) {
            options->action = Options::Action::Replace;
            options->replaced = argv[++i];
        } else if (word == "--stamp" && value()) {
            options->action = Options::Action::Stamp;
            options->database = argv[++i];
        } else if (word == "--swap-in" && value(3)) {
            options->action = Options::Action::SwapIn;
            options->database = argv[i + 1];
            options->copy = argv[i + 2];
            options->stamp = argv[i + 3];
            i += 3;
        } else if (word == "--remove-copy" && value()) {
            options->action = Options::Action::RemoveCopy;
            options->copy = argv[++i];
        } else if (word == "--max-depth" && value() && number(argv[i + 1], &figure)) {
            options->selection.maxDepth = static_cast<int>(figure);
            ++i;
        } else if (word == "--regular") {
            options->selection.regularOnly = true;
        } else if (word == "--iname" && value()) {
            options->selection.names.emplace_back(argv[++i]);
        } else if (word == "--older-than" && value() && number(argv[i + 1], &figure)) {
            options->selection.olderThan = figure;
            ++i;
        } else if (word == "--skip" && value()) {
            options->selection.skipNames.emplace_back(argv[++i]);
        } else if (word == "--skip-open") {
            options->selection.skipOpen = true;
        } else if (word == "--folders" && value()) {
            const std::string how = argv[++i];
            if (how == "stay")
                options->selection.folders = Selection::Folders::Stay;
            else if (how == "empty")
                options->selection.folders = Selection::Folders::WhenEmpty;
            else if (how == "selected")
                options->selection.folders = Selection::Folders::WhenSelected;
            else
                return false;
        } else if (word == "--exclude" && value()) {
            options->selection.excluded.emplace_back(argv[++i]);
        } else if (word == "--home-itself") {
            options->homeItself = true;
        } else {
            return false;
        }
    }
    if (!options->outputGiven || options->start.empty())
        return false;
    if (!options->copy.empty() && !isCopyName(options->copy))
        return false;
    // What changes a file is a run's, never a preview's.
    const bool changes = options->action == Options::Action::SwapIn ||
                         options->action == Options::Action::RemoveCopy;
    if (changes && options->output != Output::Run)
        return false;
    if (!options->database.empty() && (options->database.find('/') != std::string::npos ||
                                       options->database == "." || options->database == ".."))
        return false;
    return options->output == Output::Check || options->action != Options::Action::None;
}

// Replaces a file of the user's with what standard input holds: written
// whole beside it, made durable, checked for its size, and only then renamed
// over it, so that the old file stays if anything fails.
int replaceFile(const OpenFolder &folder, const std::string &given, const std::string &name,
                Walk::Mode mode, const KeepList &keep, uid_t uid, Out &out, bool machine,
                long long *count, long long *freed)
{
    purgely::sweep::Status status;
    const std::string physical = folder.physical + '/' + name;
    if (name.find('/') != std::string::npos || !readStatus(folder.fd.get(), name.c_str(), &status))
        return Done;
    if (S_ISLNK(status.mode)) {
        say(sentence("skipped %1: it is a symbolic link", {shownPath(physical)}));
        return Done;
    }
    if (!S_ISREG(status.mode))
        return Done;
    if (status.owner != uid) {
        say(sentence("skipped %1: it is not owned by you", {shownPath(physical)}));
        return Done;
    }
    std::string content;
    if (!readToEnd(STDIN_FILENO, &content))
        return Failures;
    const bool kept = keep.keepsOrAbove(physical) || keep.keepsOrAbove(given + '/' + name);
    const auto listed = [&] {
        std::string line;
        appendListing(line, {physical, false, kept, status.size, laterSentence("emptied")},
                      machine);
        out.add(line);
    };
    if (kept) {
        if (mode == Walk::Mode::List)
            listed();
        return Done;
    }
    const long long newBlocks = ((static_cast<long long>(content.size()) + 4095) / 4096) * 8;
    if (mode == Walk::Mode::Remove) {
        const std::string temporary = "." + name + ".purgely-" + std::to_string(::getpid());
        Fd file(::openat(folder.fd.get(), temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        bool whole = bool(file);
        for (size_t at = 0; whole && at < content.size();) {
            const ssize_t written = ::write(file.get(), content.data() + at, content.size() - at);
            if (written < 0 && errno == EINTR)
                continue;
            whole = written > 0;
            at += whole ? static_cast<size_t>(written) : 0;
        }
        purgely::sweep::Status written;
        whole = whole && ::fsync(file.get()) == 0 && readStatus(file.get(), "", &written) &&
                written.size == static_cast<long long>(content.size());
        whole = whole &&
                ::renameat(folder.fd.get(), temporary.c_str(), folder.fd.get(), name.c_str()) == 0;
        if (!whole) {
            if (file)
                ::unlinkat(folder.fd.get(), temporary.c_str(), 0);
            say(sentence("could not empty %1", {shownPath(physical)}));
            return Failures;
        }
    }
    listed();
    ++*count;
    *freed += std::max(0LL, (status.blocks - newBlocks) * 512);
    return Done;
}

bool cookieAction(Options::Action action)
{
    return action == Options::Action::Stamp || action == Options::Action::SwapIn ||
           action == Options::Action::RemoveCopy;
}

// The word --swap-in prints for what kept the database as it was.
std::string swapWord(const Swapped &swapped)
{
    switch (swapped.outcome) {
    case SwapOutcome::Done:
        break;
    case SwapOutcome::NotYours:
        return "not-yours";
    case SwapOutcome::Shared:
        return "shared";
    case SwapOutcome::CopyRefused:
        return "copy";
    case SwapOutcome::Mode:
        return "mode";
    case SwapOutcome::Changed:
        return "changed";
    case SwapOutcome::InUse:
        return "in-use " + (swapped.holder > 0 ? std::to_string(swapped.holder) : "?");
    case SwapOutcome::LogStays:
        return "log";
    case SwapOutcome::NotPlaced:
        return "place";
    }
    return {};
}

// The cookies item's work in an open profile folder.
int runCookieAction(const Options &options, const OpenFolder &folder, const std::string &given,
                    uid_t uid)
{
    Out out;
    switch (options.action) {
    case Options::Action::Stamp: {
        std::string stamp;
        if (!databaseStamp(folder.fd.get(), options.database, &stamp)) {
            say(sentence("cannot read %1: %2; left as it is",
                         {shownPath(given + '/' + options.database), std::strerror(errno)}));
            return Failures;
        }
        out.add(stamp + "\n");
        return Done;
    }
    case Options::Action::SwapIn: {
        const Swapped swapped = swapIn(folder, options.database, options.copy, options.stamp, uid);
        if (swapped.outcome == SwapOutcome::Done)
            return Done;
        out.add(swapWord(swapped) + "\n");
        return Failures;
    }
    case Options::Action::RemoveCopy:
        return removeCopy(folder, options.copy, uid) == 0 ? Done : Failures;
    default:
        return Usage;
    }
}

// The scripts' catalogues: locale/ beside the helper, as beside the scripts.
std::string cataloguesFolder()
{
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || static_cast<size_t>(length) >= self.size())
        return {};
    self.resize(static_cast<size_t>(length));
    return self.substr(0, self.rfind('/')) + "/locale";
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::string folder = cataloguesFolder(); !folder.empty())
        useUserLanguage(folder);
    Options options;
    if (!parse(argc, argv, &options)) {
        say(sentence("usage: see the head of its source"));
        return Usage;
    }
    g_name = options.name;
    const uid_t uid = ::geteuid();
    if (uid == 0)
        return refuse(options.output, purgely::ScriptContract::Refusal::kRoot,
                      sentence("refusing to run as root: it cleans the files of the user "
                               "who runs it"));
    // A tree deeper than the descriptors allowed by default is still walked.
    rlimit files = {};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    std::string why;
    OpenFolder home;
    const bool haveHome = !options.home.empty() && openStart(options.home, StartKind::Home, uid,
                                                             nullptr, &home, &why) == Opened::Yes;
    if (!options.home.empty() && !haveHome)
        return refuse(options.output, purgely::ScriptContract::Refusal::kHome,
                      sentence("refusing to run: $HOME (%1) is not a folder owned by you",
                               {shownPath(options.home)}));
    OpenFolder start;
    switch (openStart(options.start, options.kind, uid, haveHome ? &home : nullptr, &start, &why)) {
    case Opened::Yes:
        break;
    case Opened::Missing:
        return Missing;
    case Opened::Refused:
        say(sentence("skipped %1: %2", {shownPath(options.start), why}));
        return Skipped;
    case Opened::Failed:
        say(sentence("skipped %1: %2", {shownPath(options.start), why}));
        return Failures;
    }
    if (options.output == Output::Check) {
        Out out;
        out.add(start.physical + "\n");
        return Done;
    }

    KeepList keep;
    if (!options.keepFile.empty() && !keep.read(options.keepFile))
        return refuse(options.output, purgely::ScriptContract::Refusal::kKeepList,
                      sentence("refusing to run: the keep list %1 cannot be read (%2)",
                               {shownPath(options.keepFile), std::strerror(errno)}));
    const std::string given = options.in.empty() ? options.start : options.start + '/' + options.in;
    OpenFolder folder;
    switch (openBelow(start, options.in, uid, &folder, &why)) {
    case Opened::Yes:
        break;
    case Opened::Missing:
        return Missing;
    case Opened::Refused:
        say(sentence("skipped %1: %2", {shownPath(given), why}));
        return Skipped;
    case Opened::Failed:
        say(sentence("cannot read %1: %2; left as it is", {shownPath(given), why}));
        return Failures;
    }
    if (cookieAction(options.action))
        return runCookieAction(options, folder, given, uid);
    if (options.kind == StartKind::Home && options.in.empty() &&
        options.action != Options::Action::Entries && !options.homeItself) {
        say(sentence("skipped %1: it is the home folder itself", {shownPath(given)}));
        return Skipped;
    }

    const auto mode = options.output == Output::Run ? Walk::Mode::Remove : Walk::Mode::List;
    const bool machine = options.output == Output::Preview0;
    options.selection.now = static_cast<long long>(std::time(nullptr));
    Walk walk(mode, uid, options.selection, keep);
    Out out;
    walk.onListed = [&](const Listed &entry) { out.append(entry, machine); };
    walk.onProblem = [&](const std::string &sentence) {
        out.flush();
        say(sentence);
    };

    long long count = 0;
    long long freed = 0;
    int status = Done;
    switch (options.action) {
    case Options::Action::Contents:
        walk.run(folder, given);
        break;
    case Options::Action::Entries:
        walk.removeNamed(folder, given, options.entries);
        break;
    case Options::Action::Trash:
        emptyTrash(walk, folder, given, uid);
        break;
    case Options::Action::Replace:
        status = replaceFile(folder, given, options.replaced, mode, keep, uid, out, machine, &count,
                             &freed);
        break;
    default:
        break;
    }
    out.flush();
    count += walk.count();
    freed += walk.freed();
    if (walk.failures() > 0)
        status = Failures;
    if (options.totals >= 0) {
        const std::string line = std::to_string(count) + ' ' + std::to_string(freed) + ' ' +
                                 std::to_string(walk.failures() + (status == Failures ? 1 : 0)) +
                                 "\n";
        [[maybe_unused]] const ssize_t written = ::write(options.totals, line.data(), line.size());
    }
    return status;
}
