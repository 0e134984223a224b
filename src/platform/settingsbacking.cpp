#include "settingsbacking.h"

#include <QFileInfo>
#include <QSettings>

namespace purgely {

namespace {

QSettings openStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(SettingsIdentity::Organization),
                     QString::fromLatin1(SettingsIdentity::Application));
}

QString failureReason(const QSettings &store)
{
    const QFileInfo file(store.fileName());
    const QFileInfo folder(file.absolutePath());
    if (folder.exists() && !folder.isDir())
        return QStringLiteral("%1 is not a folder").arg(folder.absoluteFilePath());
    if (file.exists() && !file.isFile())
        return QStringLiteral("%1 is not a file").arg(file.absoluteFilePath());
    if (file.exists() && !file.isWritable())
        return QStringLiteral("%1 is read-only").arg(file.absoluteFilePath());
    if (folder.exists() && !folder.isWritable())
        return QStringLiteral("the folder %1 is read-only").arg(folder.absoluteFilePath());
    if (store.status() == QSettings::FormatError)
        return QStringLiteral("%1 is damaged").arg(file.absoluteFilePath());
    return QStringLiteral("%1 could not be written (the disk may be full)")
        .arg(file.absoluteFilePath());
}

} // namespace

std::optional<QString> SettingsBacking::value(const QString &key) const
{
    // A fresh QSettings re-reads a store that changed on disk, so a value
    // written by another running copy is seen.
    QSettings store = openStore();
    const QVariant stored = store.value(key);
    if (!stored.isValid())
        return std::nullopt;
    // A hand-edited line with unquoted commas reads back as a list.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(QStringLiteral(", "));
    return stored.toString();
}

QString SettingsBacking::setValue(const QString &key, const QString &text)
{
    QSettings store = openStore();
    const QVariant before = store.value(key);
    store.setValue(key, text);
    store.sync();
    if (store.status() == QSettings::NoError)
        return {};
    QString reason = failureReason(store);
    // Qt keeps a change it could not write in its process-wide copy of the
    // file: every later read here would see it as stored, and the next sync
    // that succeeds would write it after all. Put back what the store held,
    // so that reads keep showing what is really on disk.
    if (before.isValid())
        store.setValue(key, before);
    else
        store.remove(key);
    return reason;
}

QString SettingsBacking::location() const
{
    return openStore().fileName();
}

} // namespace purgely
