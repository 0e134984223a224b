#include "core/keeplist.h"

#include "core/fs/boundedfile.h"
#include "core/fs/nativepath.h"
#include "core/fs/wholefile.h"
#include "core/settings/settingsbacking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSettings>

namespace purgely {

namespace {

// A line as the scripts read it: trailing separators go, so "/a/b/" keeps
// the same folder as "/a/b". Empty for a line that names no path.
QByteArrayView entryOf(QByteArrayView line)
{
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
        if (const QByteArrayView entry = entryOf(line); !entry.isEmpty())
            found.append(entry.toByteArray());
    });
    return found;
}

bool KeepList::contains(QByteArrayView path) const
{
    const QByteArrayView wanted = entryOf(path);
    const QList<QByteArray> all = paths();
    return !wanted.isEmpty() && all.contains(wanted);
}

Failure KeepList::whyNotKeepable(QByteArrayView path)
{
    const QString shown = displayPath(path);
    if (path.contains('\n'))
        return Failure(tr("%1 holds a line break, so it cannot stand on a line of the keep "
                          "list; it cannot be kept.")
                           .arg(shown));
    if (path.contains('\0') || entryOf(path).isEmpty())
        return Failure(tr("%1 is not an absolute path, so it cannot be kept.").arg(shown));
    return {};
}

Failure KeepList::keep(QByteArrayView path)
{
    if (Failure why = whyNotKeepable(path); why.failed())
        return why;
    const QByteArrayView entry = entryOf(path);
    return changeLocked([&](QByteArray &bytes) {
        bool listed = false;
        forEachLine(bytes, [&](QByteArrayView line, qsizetype, qsizetype) {
            listed = listed || entryOf(line) == entry;
        });
        if (listed)
            return false;
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes.append('\n');
        bytes.append(entry.data(), entry.size()).append('\n');
        return true;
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
    return changeLocked([&](QByteArray &bytes) {
        QByteArray rest;
        rest.reserve(bytes.size());
        bool changed = false;
        forEachLine(bytes, [&](QByteArrayView line, qsizetype start, qsizetype end) {
            if (gone.contains(entryOf(line))) {
                changed = true;
                return;
            }
            // The line with its own line break, if it had one.
            rest.append(
                QByteArrayView(bytes).sliced(start, std::min(end + 1, bytes.size()) - start));
        });
        bytes = std::move(rest);
        return changed;
    });
}

Failure KeepList::changeLocked(const std::function<bool(QByteArray &)> &change) const
{
    // Another copy of Purgely, or the user's editor, may change the list at
    // the same time: each change is made to a fresh read, under the lock
    // file Qt's own settings use beside their file, so none is lost.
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
    QByteArray bytes;
    Failure failure;
    if (!readAll(bytes, &failure))
        return failure;
    return change(bytes) ? writeAll(bytes) : Failure();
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
        return Failure(tr("The keep list %1 could not be written: %2")
                           .arg(QDir::toNativeSeparators(m_fileName), written.reason()));
    return {};
}

} // namespace purgely
