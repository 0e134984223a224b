#include "startup/entrywindow.h"

#include "platform/windowregistry.h"
#include "startup/appcontext.h"
#include "startup/settingsstore.h"
#include "startup/windownames.h"

namespace purgely {

void ShowEntryWindow(AppContext &context)
{
    const bool protectedStart = context.settings.readNumber(keys::PasswordProt) == 1;
    context.windows.show(
        QString::fromLatin1(protectedStart ? WindowName::EnterPassword : WindowName::Main));
}

} // namespace purgely
