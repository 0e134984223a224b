#include "mainwin/mainwindow.h"

#include "platform/layout.h"
#include "platform/pointer.h"
#include "platform/windowregistry.h"
#include "startup/appcontext.h"

namespace purgely {

MainWindow::MainWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::FixedSingle, true, true, true},
                twipsRect(3630, 1830, 7395, 6540));
}

void MainWindow::loadWindow()
{
    setPointer(this, Pointer::Default);
    setWindowTitle(QStringLiteral("Helvane Purgely™"));
}

void MainWindow::unloadWindow()
{
    // Closing the main window closes every other window, in this order.
    for (const char *name :
         {WindowName::About, WindowName::Options, WindowName::Progress, WindowName::TempFinder,
          WindowName::StartUp, WindowName::Main, WindowName::Password, WindowName::EnterPassword,
          WindowName::Help})
        registry().unload(QString::fromLatin1(name));
}

} // namespace purgely
