#pragma once

#include <QString>

#include <optional>

namespace purgely {

// Whose settings these are: the organization and application names that the
// store, the program object and the tests all use.
namespace SettingsIdentity {
constexpr const char *Organization = "Kestrolan";
constexpr const char *Application = "Purgely";
} // namespace SettingsIdentity

// The per-user store behind the program's settings: the registry key
// HKCU\Software\Kestrolan\Purgely on Windows, the file
// $XDG_CONFIG_HOME/Kestrolan/Purgely.conf here. Every value is a string.
// Reads see the store as it is now, also what another running copy wrote;
// writes are on disk before they return.
class SettingsBacking
{
public:
    // The stored text, or nothing when the key is absent.
    std::optional<QString> value(const QString &key) const;
    // Empty on success, otherwise why the value could not be stored.
    QString setValue(const QString &key, const QString &text);
    // Where the store lives, for messages.
    QString location() const;
};

} // namespace purgely
