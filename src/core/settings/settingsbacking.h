#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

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
    // Empty when the value is on disk, otherwise why it is not.
    QString failure;
    // Where a settings file that could not be read was moved before this
    // write, so that the write did not destroy it; empty when nothing moved.
    QString movedAsideTo;
};

// Where a file that state is about was, and which version of it: enough to
// tell that it changed on disk, even when a change keeps its size.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // since the epoch
    qint64 changedNs = 0;  // status change, where the system keeps one

    bool operator==(const FileStamp &) const = default;
};

// The per-user store behind the program's settings: the registry key
// HKCU\Software\Kestrolan\Purgely on Windows, the file
// $XDG_CONFIG_HOME/Kestrolan/Purgely.conf here. Every value is a string.
//
// Reads see the store as it is now, also what another running copy wrote; the
// file is parsed again only when it changed on disk, so a large file costs
// one parse per change, not one per read. Writes are on disk before they
// return. A file that cannot be parsed is never written over: the first
// write moves it aside, beside itself, and starts from an empty store.
class SettingsBacking
{
public:
    SettingsBacking();
    ~SettingsBacking();
    SettingsBacking(const SettingsBacking &) = delete;
    SettingsBacking &operator=(const SettingsBacking &) = delete;

    // The stored text, or nothing when the key is absent. A line written by
    // hand with unquoted commas is read back as it stands in the file.
    std::optional<QString> value(const QString &key) const;
    SettingsWrite setValue(const QString &key, const QString &text);
    // Where the store lives, for messages.
    QString location() const;

    // For tests: how often the file has been parsed since this backing was
    // made.
    int parseCount() const { return m_parses; }

private:
    // The parsed store, parsed again first when the file changed on disk.
    QSettings &current() const;
    bool isDamaged() const;
    // Empty on success, otherwise why the file could not be moved.
    QString moveAside(QString &movedTo);

    mutable std::unique_ptr<QSettings> m_parsed;
    QString m_path;
    mutable FileStamp m_parsedStamp;
    mutable std::optional<bool> m_damaged;
    mutable int m_parses = 0;
};

// The stamp of the file at path now; a missing file has exists false.
FileStamp stampOf(const QString &path);

// The text of key as it is written on its line in the general section of an
// INI file, without its surrounding blanks; nothing when no line has the key.
std::optional<QString> rawIniValue(const QByteArray &file, const QString &key);

} // namespace purgely
