/*
 * Carries out actions on another window through its role, which may load it hidden; both do
 * nothing when the role comes back null.
 */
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
    settings.write(keys::CleanDate, date);
}

void showItemPreview(WindowRegistry &windows, const CleanItem &item, const QString &name)
{
    ItemPreview *preview = windows.role<ItemPreview>();
    if (!preview)
        return;
    // The item is handed over before the window comes to the front.
    preview->previewItem(item, name);
    windows.show(QString::fromLatin1(ItemPreview::Name));
}

} // namespace purgely
