/*
 * Keeps a bounded text log of runs, one line each, that is read whole and rewritten whole.
 * append() checks or makes the folder, takes a lock, fetches the stored lines, adds the one
 * format() builds and replaces the file with the newest lines that fit. read() fetches the lines
 * the same way but without the lock, and turns them into entries with parse(), which passes over
 * what it cannot understand. Objects hold nothing but the folder path, so each call looks at the
 * disk afresh.
 */
#include "core/runrecord.h"

#include "core/fs/boundedfile.h"
#include "core/fs/wholefile.h"
#include "core/userfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <array>
#include <limits>
#include <utility>

namespace purgely {

namespace {

constexpr int kLockWaitMs = 10'000;
// A record larger than this was not written by Purgely alone.
constexpr qint64 kLongestFile = 4 * RunRecord::kMaxBytes;
// Written anew by each append() and counted towards kMaxBytes. readLines() drops lines starting
// with '#', so headers do not pile up.
const QByteArray kHeader = "# Purgely runs 1\n";

// These words are the stored form, used for both writing and reading: changing one makes lines
// already recorded with it fail to parse.
constexpr std::array<std::pair<RunEntry::Start, const char *>, 3> kStarts{{
    {RunEntry::Start::Window, "window"},
    {RunEntry::Start::Command, "command"},
    {RunEntry::Start::Timer, "timer"},
}};

constexpr std::array<std::pair<ItemResult::Outcome, const char *>, 6> kOutcomes{{
    {ItemResult::Outcome::Cleaned, "cleaned"},
    {ItemResult::Outcome::Partial, "partial"},
    {ItemResult::Outcome::BrowserRunning, "browser"},
    {ItemResult::Outcome::Refused, "refused"},
    {ItemResult::Outcome::Missing, "missing"},
    {ItemResult::Outcome::Failed, "failed"},
}};

template <class Value, std::size_t N>
const char *wordOf(const std::array<std::pair<Value, const char *>, N> &table, Value value)
{
    for (const auto &[known, word] : table) {
        if (known == value)
            return word;
    }
    // No table holds an empty word, so a value without an entry gives a line that parse() rejects.
    return "";
}

template <class Value, std::size_t N>
bool valueOf(const std::array<std::pair<Value, const char *>, N> &table, QByteArrayView word,
             Value *value)
{
    for (const auto &[known, text] : table) {
        if (word == QByteArrayView(text)) {
            *value = known;
            return true;
        }
    }
    return false;
}

// Text that is empty, not a number or too large for 64 bits fails, and so does a negative count.
// *count is overwritten even then.
bool parseCount(QByteArrayView text, qint64 *count)
{
    bool ok = false;
    *count = text.toLongLong(&ok);
    return ok && *count >= 0;
}

// For "2=cleaned/120/4096" the '=' is at index 1: item 2, then the three parts cleaned, 120 and
// 4096. On failure the result may be half filled; parse() discards it.
bool parseItem(QByteArrayView field, ItemResult *result)
{
    const qsizetype equals = field.indexOf('=');
    // Covers both a missing '=' (-1) and a missing item number (0).
    if (equals <= 0)
        return false;
    bool ok = false;
    result->item = field.first(equals).toInt(&ok);
    if (!ok || result->item < 1 || result->item > 10)
        return false;
    const QList<QByteArray> parts = field.sliced(equals + 1).toByteArray().split('/');
    return parts.size() == 3 && valueOf(kOutcomes, parts[0], &result->outcome) &&
           parseCount(parts[1], &result->removed) && parseCount(parts[2], &result->freed);
}

} // namespace

qint64 RunEntry::freed() const
{
    qint64 total = 0;
    // The sum stops at the largest qint64. The room left is compared before adding, since the
    // addition itself would overflow. This relies on counts not being negative, which parseCount()
    // ensures for runs read back.
    for (const ItemResult &item : items)
        total = item.freed > std::numeric_limits<qint64>::max() - total
                    ? std::numeric_limits<qint64>::max()
                    : total + item.freed;
    return total;
}

RunRecord::RunRecord(QString folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
{
}

QString RunRecord::defaultFolder()
{
    return userFolder("XDG_STATE_HOME", QStringLiteral(".local/state")) +
           QStringLiteral("/Purgely");
}

QString RunRecord::fileName() const
{
    return m_folder + QStringLiteral("/runs");
}

QByteArray RunRecord::format(const RunEntry &run)
{
    // Qt::ISODate drops fractions of a second, so a time with milliseconds does not compare equal
    // once read back.
    QByteArray line = run.when.toUTC().toString(Qt::ISODate).toLatin1();
    if (!line.endsWith('Z'))
        line += 'Z';
    line += '\t';
    line += wordOf(kStarts, run.start);
    for (const ItemResult &item : run.items) {
        line += '\t' + QByteArray::number(item.item) + '=' + wordOf(kOutcomes, item.outcome) + '/' +
                QByteArray::number(item.removed) + '/' + QByteArray::number(item.freed);
    }
    return line + '\n';
}

// All or nothing: one bad item rejects the whole line, and *run is changed only on success.
bool RunRecord::parse(QByteArrayView line, RunEntry *run)
{
    // Lines from readLines() keep their line end; left on, it would make "window\n" match no start
    // word in a run without items.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.isEmpty() || line.startsWith('#'))
        return false;
    const QList<QByteArray> fields = line.toByteArray().split('\t');
    if (fields.size() < 2)
        return false;
    RunEntry parsed;
    parsed.when = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
    // Without the 'Z', Qt would take the time as local and toUTC() would shift it.
    if (!parsed.when.isValid() || !fields[0].endsWith('Z') ||
        !valueOf(kStarts, fields[1], &parsed.start))
        return false;
    parsed.when = parsed.when.toUTC();
    for (qsizetype i = 2; i < fields.size(); ++i) {
        ItemResult item;
        if (!parseItem(fields[i], &item))
            return false;
        parsed.items.append(item);
    }
    *run = std::move(parsed);
    return true;
}

Failure RunRecord::checkFolder(bool create) const
{
    const QString shown = QDir::toNativeSeparators(m_folder);
    const QFileInfo folder(m_folder);
    // A link would let the record be written wherever it points.
    if (folder.isSymLink())
        return Failure(tr("The record folder %1 is a link; nothing was recorded.").arg(shown));
    // An absent folder is no failure for a reader, which then finds no runs.
    if (!folder.exists()) {
        if (!create)
            return {};
        // Only a folder made here is narrowed to its owner; an existing one keeps its permissions.
        if (!QDir().mkpath(m_folder) ||
            !QFile::setPermissions(m_folder,
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return Failure(tr("The record folder %1 cannot be made.").arg(shown));
        return {};
    }
    if (!folder.isDir() || !folder.isWritable())
        return Failure(tr("The record folder %1 is not a folder that can be written.").arg(shown));
    return {};
}

QList<QByteArray> RunRecord::readLines(Failure *failure) const
{
    QList<QByteArray> lines;
    *failure = checkFolder(false);
    const QFileInfo file(fileName());
    // exists() follows links and is false for a dangling one, so the link test keeps that from
    // passing as an absent record.
    if (failure->failed() || (!file.exists() && !file.isSymLink()))
        return lines;
    const QString shown = QDir::toNativeSeparators(fileName());
    if (file.isSymLink()) {
        *failure = Failure(tr("The record %1 is a link; it was not read.").arg(shown));
        return lines;
    }
    const BoundedRead read = readBoundedFile(fileName(), kLongestFile);
    if (!read.ok()) {
        *failure =
            Failure(tr("The record %1 cannot be read: %2").arg(shown, read.failure.reason()));
        return lines;
    }
    // Far larger than it ever grows by itself: not cut down here, which would
    // lose its newest runs, but left for the user to look at.
    if (read.cut) {
        *failure = Failure(tr("The record %1 is larger than %2 bytes; move it aside to record "
                              "runs again.")
                               .arg(shown)
                               .arg(kLongestFile));
        return lines;
    }
    // The piece after the final line end is empty and dropped. Giving each line its end back also
    // completes a last line that lacked one, so the next run cannot run into it.
    for (const QByteArray &line : read.bytes.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            lines.append(line + '\n');
    }
    return lines;
}

QList<RunEntry> RunRecord::read(Failure *failure) const
{
    Failure readFailure;
    const QList<QByteArray> lines = readLines(&readFailure);
    if (failure)
        *failure = readFailure;
    QList<RunEntry> runs;
    for (const QByteArray &line : lines) {
        RunEntry run;
        if (parse(line, &run))
            runs.append(std::move(run));
    }
    return runs;
}

Failure RunRecord::append(const RunEntry &run)
{
    // Comes before the lock, whose file lies in this folder.
    if (Failure failure = checkFolder(true); failure.failed())
        return failure;
    // Held until return, so that reading and replacing are one step: otherwise two instances could
    // start from the same lines and the later one would drop the other's run.
    QLockFile lock(fileName() + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        const QString shown = QDir::toNativeSeparators(fileName());
        if (lock.error() == QLockFile::LockFailedError)
            return Failure(
                tr("The record %1 is being written elsewhere; this run was not recorded.")
                    .arg(shown));
        // A full disk stops the lock file as it would the record.
        return Failure(
            tr("The record %1 could not be written: its lock file cannot be made; this run was "
               "not recorded.")
                .arg(shown));
    }
    Failure failure;
    QList<QByteArray> lines = readLines(&failure);
    // Giving up here leaves a record that could not be read untouched instead of replacing it with
    // the new run alone.
    if (failure.failed())
        return failure;
    // Lines this version cannot read are kept as they are: another version
    // may. The newest that fit are kept, the oldest left out first.
    lines.append(format(run));
    qint64 size = kHeader.size();
    qsizetype first = lines.size();
    // Walks back from the newest line and stops at the first that does not fit, so the kept lines
    // have no gaps. With the 17-byte header and 60-byte lines, 4368 fit into 262144 bytes
    // (262097); one more would make 262157.
    while (first > 0 && size + lines.at(first - 1).size() <= kMaxBytes)
        size += lines.at(--first).size();
    QByteArray bytes = kHeader;
    for (qsizetype i = first; i < lines.size(); ++i)
        bytes += lines.at(i);
    return replaceWholeFile(fileName(), bytes);
}

} // namespace purgely
