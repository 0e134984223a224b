/*
 * Turns settings failures into at most two message boxes a round. Two handlers set on the settings
 * store only note what happened and call gather, which queues one tell; tell later runs from the
 * event loop, takes the notes and shows them. The notes and the pending flag are the state both
 * steps share.
 */
#include "app/settingswarning.h"

#include "core/settings/settingsstore.h"
#include "framework/messageboxes.h"

#include <QCoreApplication>

namespace purgely {

namespace {

// "A", "B" and "C"
QString quotedList(const QStringList &keys)
{
    QStringList quoted;
    for (const QString &key : keys)
        quoted.append(QLatin1Char('"') + key + QLatin1Char('"'));
    // takeLast needs at least one key; tell calls this only with two or more.
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last
                            : QCoreApplication::translate("SettingsWarning", "%1 and %2")
                                  .arg(quoted.join(QStringLiteral(", ")), last);
}

} // namespace

SettingsWarning::SettingsWarning(SettingsStore &settings, MessageBoxes &messages)
    : m_settings(settings), m_messages(messages)
{
    m_settings.setWriteFailureHandler([this](const QString &key, const Failure &failure) {
        // A key that fails twice before the telling is named once, and so is a reason that several
        // keys share.
        if (!m_failedKeys.contains(key))
            m_failedKeys.append(key);
        if (!m_reasons.contains(failure.reason()))
            m_reasons.append(failure.reason());
        gather();
    });
    m_settings.setMovedAsideHandler([this](const QString &movedTo) {
        m_movedTo = movedTo;
        gather();
    });
}

SettingsWarning::~SettingsWarning()
{
    // The handlers hold a pointer to this object, so they are emptied before it goes; a later
    // failure would otherwise call into a destroyed object.
    m_settings.setWriteFailureHandler({});
    m_settings.setMovedAsideHandler({});
}

void SettingsWarning::gather()
{
    if (m_tellingPending)
        return;
    m_tellingPending = true;
    // Queued to this object, so nothing is told once it is gone.
    QMetaObject::invokeMethod(this, &SettingsWarning::tell, Qt::QueuedConnection);
}

void SettingsWarning::tell()
{
    // The flag is cleared and the notes are taken before a box is shown, so a failure noted from
    // here on queues a tell of its own instead of being lost or told twice.
    m_tellingPending = false;
    const QString movedTo = std::exchange(m_movedTo, {});
    const QStringList keys = std::exchange(m_failedKeys, {});
    const QStringList reasons = std::exchange(m_reasons, {});
    if (!movedTo.isEmpty()) {
        m_messages.showMessage(
            QCoreApplication::translate("SettingsWarning",
                                        "The settings file could not be read, so it was moved to "
                                        "\"%1\". Purgely goes on with its default settings.")
                .arg(movedTo),
            MsgCode::Exclamation, QCoreApplication::translate("SettingsWarning", "Error!!!"));
    }
    if (keys.isEmpty())
        return;
    const QString reason = reasons.join(QStringLiteral("; "));
    const QString text =
        keys.size() == 1 ? QCoreApplication::translate("SettingsWarning",
                                                       "The setting \"%1\" could not be saved: %2.")
                               .arg(keys[0], reason)
                         : QCoreApplication::translate("SettingsWarning",
                                                       "The settings %1 could not be saved: %2.")
                               .arg(quotedList(keys), reason);
    m_messages.showMessage(text, MsgCode::Exclamation,
                           QCoreApplication::translate("SettingsWarning", "Error!!!"));
}

} // namespace purgely
