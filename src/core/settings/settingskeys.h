#pragma once

#include <QCoreApplication>
#include <QString>

namespace purgely {

// A settings key with the default every reader uses when the key is absent.
struct SettingKey
{
    const char *name;
    const char *defaultText;

    QString key() const { return QString::fromUtf8(name); }
    // A default a person reads (an item's name, "Unknown") is marked for
    // translation in the context "SettingDefault" and comes in the user's
    // language; the others have no translation and stay as they are.
    QString defaultValue() const
    {
        return QCoreApplication::translate("SettingDefault", defaultText);
    }
};

// The program's settings keys. The ten item name keys and the nine selection
// keys belong to the clean-up items and are built from the item table.
namespace keys {
constexpr SettingKey StartUpScreenDisabled{"StartUp Screen Disabled", "0"};
constexpr SettingKey PasswordProt{"PasswordProt", "0"};
// Either an Argon2id hash string, or (stored before hashing or by hand) the
// password itself. Empty means no password.
constexpr SettingKey Password{"Password", ""};
constexpr SettingKey Confirm{"Confirm", "0"};
constexpr SettingKey SaveSettings{"SaveSettings", "0"};
constexpr SettingKey CleanDate{"CleanDate", QT_TRANSLATE_NOOP("SettingDefault", "Unknown")};
constexpr SettingKey SearchCriteria{"SearchCriteria", "*.old;*.tmp;*.bak;mscreate.dir;*.---"};
} // namespace keys

} // namespace purgely
