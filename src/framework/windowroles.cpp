#include "framework/windowroles.h"

#include "core/settings/settingskeys.h"
#include "core/settings/settingsstore.h"
#include "framework/windowregistry.h"

namespace purgely {

void recordCleanDate(WindowRegistry &windows, SettingsStore &settings, const QString &date)
{
    CleanupBoard *board = windows.role<CleanupBoard>();
    if (!board)
        return;
    board->setCleanDate(date);
    settings.write(keys::CleanDate, board->cleanDate());
}

} // namespace purgely
