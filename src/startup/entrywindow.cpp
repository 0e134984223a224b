/*
 * Chooses by the protection flag alone; whether a password is really stored is left to the prompt,
 * which gives way when none is.
 */
#include "startup/entrywindow.h"

#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/windownames.h"
#include "framework/windowregistry.h"

namespace purgely {

void showEntryWindow(AppContext &context)
{
    const bool protectedStart = context.settings.isFlagSet(keys::PasswordProt);
    context.windows.show(
        QString::fromLatin1(protectedStart ? WindowName::EnterPassword : WindowName::Main));
}

} // namespace purgely
