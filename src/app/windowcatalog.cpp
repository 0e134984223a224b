/*
 * Registers each window class under its name, with a function that builds it on demand. Nothing is
 * built here, so the order of the registrations opens no window.
 */
#include "app/windowcatalog.h"

#include "finder/finderwindow.h"
#include "framework/appcontext.h"
#include "framework/windowregistry.h"
#include "history/historywindow.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "mainwin/mainwindow.h"
#include "options/optionsdialog.h"
#include "options/passworddialog.h"
#include "preview/previewwindow.h"
#include "run/progressdialog.h"
#include "startup/enterpasswordwindow.h"
#include "startup/startupwindow.h"

namespace purgely {

namespace {

// The stored function keeps a reference to the context, which must therefore live as long as
// windows can be built. Without an endOfLife argument an empty function is registered.
template <class W> void add(AppContext &context, const WindowRegistry::EndOfLife &endOfLife = {})
{
    context.windows.registerWindow(
        QString::fromLatin1(W::Name), [&context] { return new W(context); }, endOfLife);
}

} // namespace

void registerWindows(AppContext &context)
{
    add<StartUpWindow>(context);
    add<EnterPasswordWindow>(context, [&context] { EnterPasswordWindow::endOfLife(context); });
    add<MainWindow>(context);
    add<OptionsDialog>(context);
    add<PasswordDialog>(context);
    add<ProgressDialog>(context);
    add<AboutWindow>(context);
    add<HelpWindow>(context);
    add<FinderWindow>(context);
    add<PreviewWindow>(context);
    add<HistoryWindow>(context);
}

} // namespace purgely
