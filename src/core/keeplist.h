#pragma once

#include "core/failure.h"
#include "core/settings/settingsbacking.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace purgely {

// The keep list: paths that no clean-up script removes, nor anything below
// them. A plain file beside the settings file, one absolute path a line, in
// the exact bytes of the file system, so that the user may edit it by hand;
// the scripts read it themselves when they start.
//
// Every change is made under a lock to the file as it is on disk, with every
// other line left as it was: lines the scripts ignore (comments, blank lines)
// and paths kept by hand survive any change made here. A list may be long
// (hundreds of megabytes), so a change costs what it changes, not the
// list's length: a path is kept by appending its line, and what the file
// holds is known from an index of its lines' hashes that is read again only
// when the file changed on disk. Taking a path off rewrites the file whole,
// and only when the index says the path may be on it.
//
// A change gives why it is not on disk, as a whole sentence for the user;
// nothing failed when it is there (or nothing needed changing).
class KeepList
{
    Q_DECLARE_TR_FUNCTIONS(KeepList)
public:
    explicit KeepList(QString fileName = defaultFileName());

    // $XDG_CONFIG_HOME/Kestrolan/Purgely.keep here: the folder of the
    // program's settings file.
    static QString defaultFileName();
    QString fileName() const { return m_fileName; }

    // The paths on the list as the scripts read them: lines that begin with
    // "/" and hold more than it, without trailing separators. A missing or
    // unreadable file is an empty list.
    QList<QByteArray> paths() const;
    // The names of the kept sites, lines "site:NAME" (core/keptsite.h),
    // which keep(), release() and contains() take whole, as "site:NAME".
    QList<QByteArray> sites() const;
    bool contains(QByteArrayView path) const;

    // Reads the list's index ahead of the first change, which then costs
    // what it changes. Nothing is written; a change checks the file again.
    void prepare();

    // Puts a path on the list unless it is there already.
    Failure keep(QByteArrayView path);
    // Takes every line that stands for one of the paths off the list.
    Failure release(const QList<QByteArray> &paths);
    Failure release(QByteArrayView path) { return release(QList<QByteArray>{path.toByteArray()}); }

    // Why the path cannot stand on a line of the list (a path holding a line
    // break would read back as two paths); nothing failed when it can.
    static Failure whyNotKeepable(QByteArrayView path);

private:
    // What the file held when this object last read or wrote it.
    struct Index
    {
        FileStamp stamp;
        qint64 size = 0;
        bool endsWithBreak = true;
        // The hashes of the paths on the list, sorted, one for each line.
        std::vector<quint64> hashes;
        qsizetype count(quint64 hash) const;
    };

    // The file's bytes now; a missing file is empty. False when it exists
    // but cannot be read, so that it is never written over blind.
    bool readAll(QByteArray &bytes, Failure *failure) const;
    // The index of the file as it is now, read again when it changed.
    Failure refreshIndex();
    void indexBytes(const QByteArray &bytes, const FileStamp &stamp);
    // Under the lock: takes the lines of the paths off the file.
    Failure releaseLocked(const QSet<QByteArrayView> &gone);
    Failure withLock(const std::function<Failure()> &change);
    static constexpr int kLockWaitMs = 10000;

    // Far past any list a person keeps (a million long paths).
    static constexpr qint64 kLongestList = 512LL * 1024 * 1024;
    Failure writeAll(const QByteArray &bytes) const;
    Failure writeFailure(const Failure &why) const;

    QString m_fileName;
    std::optional<Index> m_index;
};

} // namespace purgely
