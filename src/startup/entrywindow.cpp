#include "startup/entrywindow.h"

#include "app/appcontext.h"
#include "app/windownames.h"
#include "platform/windowregistry.h"
#include "startup/settingsstore.h"

namespace purgely {

void showEntryWindow(AppContext &context)
{
    const bool protectedStart = context.settings.isFlagSet(keys::PasswordProt);
    context.windows.show(
        QString::fromLatin1(protectedStart ? WindowName::EnterPassword : WindowName::Main));
}

} // namespace purgely
