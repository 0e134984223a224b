#include "core/keeplist.h"

#include "core/fs/boundedfile.h"
#include "core/fs/nativepath.h"
#include "core/fs/wholefile.h"
#include "core/keptsite.h"
#include "core/settings/settingsbacking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <cstring>

namespace purgely {

namespace {

// A line as the scripts read it: trailing separators go, so "/a/b/" keeps
// the same folder as "/a/b". Empty for a line that names no path.
QByteArrayView entryOf(QByteArrayView line)
{
    // A kept site's line names no path; it is kept and released as it is.
    if (line.startsWith(KeptSite::kPrefix))
        return line.size() > KeptSite::kPrefix.size() ? line : QByteArrayView();
    while (line.size() > 1 && line.startsWith('/') && line.endsWith('/'))
        line.chop(1);
    if (line.size() < 2 || !line.startsWith('/'))
        return {};
    return line;
}

template <class Visit> void forEachLine(const QByteArray &bytes, Visit visit)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        visit(QByteArrayView(bytes).sliced(start, end - start), start, end);
        start = end + 1;
    }
}

} // namespace

KeepList::KeepList(QString fileName) : m_fileName(std::move(fileName)) {}

QString KeepList::defaultFileName()
{
    // The settings live in the registry on Windows; the file-based store's
    // folder is the one a file beside them belongs in there.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                             QString::fromLatin1(SettingsIdentity::Organization),
                             QString::fromLatin1(SettingsIdentity::Application));
    return QFileInfo(settings.fileName()).absolutePath() + QLatin1Char('/') +
           QString::fromLatin1(SettingsIdentity::Application) + QStringLiteral(".keep");
}

QList<QByteArray> KeepList::paths() const
{
    QByteArray bytes;
    QList<QByteArray> found;
    if (!readAll(bytes, nullptr))
        return found;
    forEachLine(bytes, [&found](QByteArrayView line, qsizetype, qsizetype) {
        if (const QByteArrayView entry = entryOf(line); entry.startsWith('/'))
            found.append(entry.toByteArray());
    });
    return found;
}

QList<QByteArray> KeepList::sites() const
{
    QByteArray bytes;
    QList<QByteArray> found;
    if (!readAll(bytes, nullptr))
        return found;
    forEachLine(bytes, [&found](QByteArrayView line, qsizetype, qsizetype) {
        if (line.startsWith(KeptSite::kPrefix))
            found.append(line.sliced(KeptSite::kPrefix.size()).toByteArray());
    });
    return found;
}

bool KeepList::contains(QByteArrayView path) const
{
    const QByteArrayView wanted = entryOf(path);
    QByteArray bytes;
    if (wanted.isEmpty() || !readAll(bytes, nullptr))
        return false;
    bool found = false;
    forEachLine(bytes, [&](QByteArrayView line, qsizetype, qsizetype) {
        found = found || entryOf(line) == wanted;
    });
    return found;
}

Failure KeepList::whyNotKeepable(QByteArrayView path)
{
    if (path.startsWith(KeptSite::kPrefix))
        return KeptSite::whyNot(path.sliced(KeptSite::kPrefix.size()));
    const QString shown = displayPath(path);
    if (path.contains('\n'))
        return Failure(tr("%1 holds a line break, so it cannot stand on a line of the keep "
                          "list; it cannot be kept.")
                           .arg(shown));
    if (path.contains('\0') || entryOf(path).isEmpty())
        return Failure(tr("%1 is not an absolute path, so it cannot be kept.").arg(shown));
    return {};
}

namespace {

quint64 hashOf(QByteArrayView entry)
{
    return quint64(qHashBits(entry.data(), size_t(entry.size()), 0));
}

} // namespace

qsizetype KeepList::Index::count(quint64 hash) const
{
    const auto [first, last] = std::equal_range(hashes.cbegin(), hashes.cend(), hash);
    return last - first;
}

void KeepList::prepare()
{
    // Without the lock: a change made meanwhile is seen by the file's stamp.
    refreshIndex();
}

Failure KeepList::keep(QByteArrayView path)
{
    if (Failure why = whyNotKeepable(path); why.failed())
        return why;
    const QByteArrayView entry = entryOf(path);
    return withLock([&]() -> Failure {
        if (Failure failure = refreshIndex(); failure.failed())
            return failure;
        const quint64 hash = hashOf(entry);
        if (m_index->count(hash) > 0) {
            // Most likely listed already; two paths that share a hash are
            // told apart by the file itself.
            QByteArray bytes;
            Failure failure;
            if (!readAll(bytes, &failure))
                return failure;
            bool listed = false;
            forEachLine(bytes, [&](QByteArrayView line, qsizetype, qsizetype) {
                listed = listed || entryOf(line) == entry;
            });
            if (listed)
                return {};
        }
        QByteArray line = entry.toByteArray() + '\n';
        if (!m_index->stamp.exists()) {
            m_index.reset();
            return writeAll(line);
        }
        if (!m_index->endsWithBreak)
            line.prepend('\n');
        // An appended line never touches the old ones, and a reader that
        // catches it half written reads a beginning of the path, which keeps
        // a folder above it: more is kept, never less. A failed append is
        // cut back to the old length, so no half line stays.
        const Failure appended = appendToFile(m_fileName, m_index->size, line);
        if (appended.failed()) {
            m_index.reset();
            return writeFailure(appended);
        }
        m_index->size += line.size();
        m_index->endsWithBreak = true;
        m_index->hashes.insert(
            std::upper_bound(m_index->hashes.begin(), m_index->hashes.end(), hash), hash);
        m_index->stamp = stampOf(m_fileName);
        return {};
    });
}

Failure KeepList::release(const QList<QByteArray> &paths)
{
    QSet<QByteArrayView> gone;
    for (const QByteArray &path : paths) {
        if (const QByteArrayView entry = entryOf(path); !entry.isEmpty())
            gone.insert(entry);
    }
    if (gone.isEmpty())
        return {};
    return withLock([&] { return releaseLocked(gone); });
}

Failure KeepList::releaseLocked(const QSet<QByteArrayView> &gone)
{
    if (Failure failure = refreshIndex(); failure.failed())
        return failure;
    // A path whose hash is not on the list is not on it: nothing to write.
    if (std::none_of(gone.cbegin(), gone.cend(),
                     [this](QByteArrayView entry) { return m_index->count(hashOf(entry)) > 0; }))
        return {};
    QByteArray bytes;
    Failure failure;
    if (!readAll(bytes, &failure))
        return failure;
    // The lines that stay move down over those that go, in the one copy.
    qsizetype kept = 0;
    bool changed = false;
    forEachLine(bytes, [&](QByteArrayView line, qsizetype start, qsizetype end) {
        if (gone.contains(entryOf(line))) {
            changed = true;
            return;
        }
        // The line with its own line break, if it had one.
        const qsizetype length = std::min(end + 1, bytes.size()) - start;
        if (kept != start)
            std::memmove(bytes.data() + kept, bytes.constData() + start, size_t(length));
        kept += length;
    });
    if (!changed)
        return {};
    bytes.truncate(kept);
    m_index.reset();
    if (Failure written = writeAll(bytes); written.failed())
        return written;
    indexBytes(bytes, stampOf(m_fileName));
    return {};
}

Failure KeepList::withLock(const std::function<Failure()> &change)
{
    // Another copy of Purgely, or the user's editor, may change the list at
    // the same time: each change is made to the file as it is now, under
    // the lock file Qt's own settings use beside their file, so none is
    // lost.
    const QString shown = QDir::toNativeSeparators(m_fileName);
    if (!QDir().mkpath(QFileInfo(m_fileName).absolutePath()))
        return Failure(tr("The folder of the keep list %1 cannot be made.").arg(shown));
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            return Failure(
                tr("The keep list %1 is being changed elsewhere; it was not changed.").arg(shown));
        // A full disk or a size limit stops the lock file as it would the list.
        return Failure(
            tr("The keep list %1 could not be written: its lock file cannot be made.").arg(shown));
    }
    return change();
}

Failure KeepList::refreshIndex()
{
    const FileStamp before = stampOf(m_fileName);
    if (m_index && before.kind == FileStamp::Kind::Regular && m_index->stamp == before)
        return {};
    m_index.reset();
    QByteArray bytes;
    Failure failure;
    if (!readAll(bytes, &failure))
        return failure;
    // Changed while it was read (by hand: this copy holds the lock): the
    // index serves this change and is read again for the next one.
    const FileStamp after = stampOf(m_fileName);
    indexBytes(bytes, after);
    if (after != before)
        m_index->stamp.size = -1;
    return {};
}

void KeepList::indexBytes(const QByteArray &bytes, const FileStamp &stamp)
{
    Index index;
    index.stamp = stamp;
    index.size = bytes.size();
    index.endsWithBreak = bytes.isEmpty() || bytes.endsWith('\n');
    forEachLine(bytes, [&index](QByteArrayView line, qsizetype, qsizetype) {
        if (const QByteArrayView entry = entryOf(line); !entry.isEmpty())
            index.hashes.push_back(hashOf(entry));
    });
    std::sort(index.hashes.begin(), index.hashes.end());
    m_index = std::move(index);
}

bool KeepList::readAll(QByteArray &bytes, Failure *failure) const
{
    const QFileInfo info(m_fileName);
    if (!info.exists() && !info.isSymLink())
        return true;
    // Only a regular file, and never waiting for a writer: a pipe or a device
    // at the list's path would hold the window or fill the memory.
    const BoundedRead read = readBoundedFile(m_fileName, kLongestList);
    const auto refuse = [&](const QString &reason) {
        if (failure)
            *failure = Failure(tr("The keep list %1 cannot be read: %2")
                                   .arg(QDir::toNativeSeparators(m_fileName), reason));
        return false;
    };
    if (!read.ok())
        return refuse(read.failure.reason());
    if (read.cut)
        return refuse(tr("it is longer than %1 MB").arg(kLongestList / (1024 * 1024)));
    bytes = read.bytes;
    return true;
}

Failure KeepList::writeAll(const QByteArray &bytes) const
{
    // Whole or not at all: a script that starts meanwhile reads either the
    // old list or the new one, never half of it, and a full disk leaves the
    // old one as it was. Its folder is made by changeLocked(), its caller.
    if (const Failure written = replaceWholeFile(m_fileName, bytes); written.failed())
        return writeFailure(written);
    return {};
}

Failure KeepList::writeFailure(const Failure &why) const
{
    return Failure(tr("The keep list %1 could not be written: %2")
                       .arg(QDir::toNativeSeparators(m_fileName), why.reason()));
}

} // namespace purgely
