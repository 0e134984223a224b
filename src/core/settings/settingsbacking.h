#pragma once

#include "core/failure.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace purgely {
struct BoundedRead;
}

namespace purgely {

// Whose settings these are: the organization and application names that the
// store, the program object and the tests all use.
namespace SettingsIdentity {
constexpr const char *Organization = "Kestrolan";
constexpr const char *Application = "Purgely";
} // namespace SettingsIdentity

// What one write came to.
struct SettingsWrite
{
    // Why the value is not on disk; nothing failed when it is.
    Failure failure;
    // Where a settings file that could not be read was moved before this
    // write, so that the write did not destroy it; empty when nothing moved.
    QString movedAsideTo;
};

// Where a file that state is about was, which version of it, and whether it
// is a regular file at all: enough to tell that it changed on disk, even when
// a change keeps its size.
struct FileStamp
{
    enum class Kind
    {
        Missing,
        // A regular file, or a link to one.
        Regular,
        Folder,
        // A pipe, a device, a socket, or a link to one of them or to nothing:
        // never a settings file, and opening one can wait for ever.
        Other
    };
    Kind kind = Kind::Missing;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // since the epoch
    qint64 changedNs = 0;  // status change, where the system keeps one

    bool exists() const { return kind != Kind::Missing; }
    bool operator==(const FileStamp &) const = default;
};

// What a backing has done to its file so far, for the benchmark and the
// tests: parses of the file and rewrites of it.
struct SettingsFileCounts
{
    int parses = 0;
    int rewrites = 0;
};

// The per-user store behind the program's settings: the registry key
// HKCU\Software\Kestrolan\Purgely on Windows, the file
// $XDG_CONFIG_HOME/Kestrolan/Purgely.conf here. Every value is a string.
//
// Reads see the store as it is now, also what another running copy wrote; the
// file is parsed again only when it changed on disk, so a large file costs
// one parse per change, not one per read. Writes are on disk before they
// return, unless they are held: then they are read back at once and reach the
// disk together, in one rewrite, when the hold ends. A file that cannot be
// parsed is never written over: the first write moves it aside, beside
// itself, and starts from an empty store. So does one that is not a regular
// file at all (a pipe, a device, a link to either, a link to nothing): it is
// never opened, reads give the defaults, and nothing is written through it.
class SettingsBacking
{
public:
    // counts, when given, is kept up to date for as long as the backing lives.
    explicit SettingsBacking(SettingsFileCounts *counts = nullptr);
    ~SettingsBacking();
    SettingsBacking(const SettingsBacking &) = delete;
    SettingsBacking &operator=(const SettingsBacking &) = delete;

    // The stored text, or nothing when the key is absent. A line written by
    // hand with unquoted commas is read back as it stands in the file.
    std::optional<QString> value(const QString &key) const;
    // Held or not, a file that must be moved aside first is moved at once;
    // the result tells of that, and of the write itself when not held.
    SettingsWrite setValue(const QString &key, const QString &text);
    // From now on writes wait in memory; reads see them at once.
    void hold();
    // Writes what waited, in one rewrite. On failure nothing of it is kept,
    // and the result names the reason; keys lists what was to be written.
    SettingsWrite release(QStringList *keys = nullptr);
    // Where the store lives, for messages.
    QString location() const;

    // The moments of a save at which another writer may step in, for the
    // tests that put one exactly there.
    enum class SaveStage
    {
        BeforeQtSave,
        BetweenTheTwoWrites
    };
    void setSaveObserver(std::function<void(SaveStage)> observer)
    {
        m_saveObserver = std::move(observer);
    }

private:
    // The parsed store, parsed again first when the file changed on disk;
    // null while the file is not a regular file, which is never opened.
    QSettings *current() const;
    bool isDamaged() const;
    // Why the file could not be moved; nothing failed when it was.
    Failure moveAside(QString &movedTo);
    void countParse() const;
    // Takes a UTF-8 byte-order mark off the file's start; true when it did.
    bool dropByteOrderMark() const;
    // Qt writes the file anew from the values alone. Puts back what the file
    // held before that the program does not own: comments, blank lines, and
    // the lines of keys that neither this write nor another copy's changed,
    // as they stood. believed is what the store held before Qt's save merged
    // in what other copies had saved.
    void keepLinesNotOwned(const BoundedRead &old, const QByteArray &written,
                           const QList<QPair<QString, QVariant>> &changed,
                           const QHash<QString, QVariant> &believed, const QSettings &store) const;
    void observe(SaveStage stage) const
    {
        if (m_saveObserver)
            m_saveObserver(stage);
    }

    mutable std::unique_ptr<QSettings> m_parsed;
    QString m_path;
    mutable FileStamp m_parsedStamp;
    mutable std::optional<bool> m_damaged;
    SettingsFileCounts *m_counts;
    // While held: the store object the writes went to, and what each key
    // held before its first held write (nothing for an absent key).
    std::unique_ptr<QSettings> m_held;
    QList<QPair<QString, QVariant>> m_heldBefore;
    bool m_holding = false;
    std::function<void(SaveStage)> m_saveObserver;
};

// Where the store's file (or registry key) is, found without opening it.
QString storeLocation();

// The stamp of the file at path now; a missing file has exists false.
FileStamp stampOf(const QString &path);

// The text of key as it is written on its line in the general section of an
// INI file, without its surrounding blanks; nothing when no line has the key.
std::optional<QString> rawIniValue(const QByteArray &file, const QString &key);

// Every key an INI file holds, those of a section as "section/key".
QSet<QString> iniKeys(const QByteArray &file);

// True when an INI file holds a line that is neither a section nor a key:
// a comment, a blank line, or one Qt cannot read.
bool hasLinesNotOwned(const QByteArray &file);

// The INI file written, as Qt writes it, with the lines of the file before
// it that Qt drops put back: its comments, blank lines and the lines of the
// keys not in changed as they stood; new keys at the end of their section.
// Empty when the file before held no line but sections and keys, for then
// there is nothing Qt drops but their layout.
QByteArray withLinesKept(const QByteArray &before, const QByteArray &written,
                         const QSet<QString> &changed);

} // namespace purgely
