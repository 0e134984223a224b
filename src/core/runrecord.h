#pragma once

#include "core/failure.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

namespace purgely {

// What one item of a clean-up run came to.
struct ItemResult
{
    enum class Outcome
    {
        Cleaned,        // everything it was to remove is gone
        Partial,        // something could not be removed
        BrowserRunning, // left whole: the browser was running
        Refused,        // left whole: the script refused (a rule, its keep list)
        Missing,        // its script could not be found
        Failed          // its script failed, or could not be started
    };
    int item = 0; // 1 to 10
    Outcome outcome = Outcome::Cleaned;
    qint64 removed = 0; // entries
    qint64 freed = 0;   // bytes

    bool operator==(const ItemResult &) const = default;
};

// One clean-up run: when it was started, how, and what each item came to.
struct RunEntry
{
    enum class Start
    {
        Window,
        Command,
        Timer
    };
    QDateTime when; // UTC, to the second
    Start start = Start::Window;
    QList<ItemResult> items;

    qint64 freed() const;
    bool operator==(const RunEntry &) const = default;
};

// The record of every clean-up run, one line per run, in a file of its own
// under the user's state folder ($XDG_STATE_HOME/Purgely/runs, by default
// ~/.local/state/Purgely/runs). The format, which other versions read:
//
//   # Purgely runs 1
//   2026-12-14T22:03:05Z<TAB>window<TAB>2=cleaned/120/4096<TAB>3=browser/0/0
//
// a time in UTC, how the run was started (window, command, timer), then one
// field per item: its number, its outcome (cleaned, partial, browser,
// refused, missing, failed), the entries removed and the bytes freed. Lines
// that do not read so (a comment, a damaged line) are passed over.
//
// The record is bounded: when a new run would take it past kMaxBytes, the
// oldest runs go first. Every change writes the whole file anew beside the
// old one and renames it into place (replaceWholeFile()), under a lock, so
// that a crash, a full disk or another instance never leaves it unreadable
// or loses a run already recorded. The folder must be the user's own folder
// and the file a regular file: a link in either place is refused.
class RunRecord
{
    Q_DECLARE_TR_FUNCTIONS(RunRecord)
public:
    static constexpr qint64 kMaxBytes = 256 * 1024;

    // The record in that folder; the default folder when empty.
    explicit RunRecord(QString folder = {});

    static QString defaultFolder();
    QString fileName() const;

    Failure append(const RunEntry &run);
    // The runs recorded, oldest first. An absent record has none.
    QList<RunEntry> read(Failure *failure = nullptr) const;

    static QByteArray format(const RunEntry &run);
    static bool parse(QByteArrayView line, RunEntry *run);

private:
    Failure checkFolder(bool create) const;
    // The record's lines, each with its line end, but for its comments.
    QList<QByteArray> readLines(Failure *failure) const;

    QString m_folder;
};

} // namespace purgely
