#include "app/settingswarning.h"

#include "platform/messageboxes.h"
#include "startup/settingsstore.h"

#include <QCoreApplication>

namespace purgely {

void reportFailedWrites(SettingsStore &settings, MessageBoxes &messages)
{
    settings.setWriteFailureHandler([&messages](const QString &key, const QString &reason) {
        messages.showMessage(
            QCoreApplication::translate("Purgely", "The setting \"%1\" could not be saved: %2.")
                .arg(key, reason),
            MsgCode::Exclamation, QCoreApplication::translate("Purgely", "Error!!!"));
    });
}

} // namespace purgely
