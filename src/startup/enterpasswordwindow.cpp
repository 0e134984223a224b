#include "startup/enterpasswordwindow.h"

#include "platform/layout.h"
#include "platform/messageboxes.h"
#include "platform/pointer.h"
#include "platform/programexit.h"
#include "platform/windowregistry.h"
#include "startup/appcontext.h"
#include "startup/passwordbox.h"
#include "startup/passwordhash.h"
#include "startup/settingsstore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace purgely {

EnterPasswordWindow::EnterPasswordWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::FixedSingle}, twipsRect(2145, 4095, 4440, 990));
    setWindowTitle(tr("Enter Your Password!"));

    Label1 = placeControl(new QLabel(tr("Please enter your password here:"), this), "Label1", 135,
                          75, 2610, 225);
    Text1 = makePasswordBox(this, "Text1", 120, 375, 2745, 330);
    Command1 = placeControl(new QPushButton(tr("&OK"), this), "Command1", 3120, 90, 1230, 315);
    Command2 = placeControl(new QPushButton(tr("&Cancel"), this), "Command2", 3120, 510, 1230, 315);
    chainTabOrder({Text1, Command1, Command2});
    setDefaultButton(Command1);
    setKeepsActivation(true);

    connect(Command1, &QPushButton::clicked, this, &EnterPasswordWindow::checkPassword);
    connect(Command2, &QPushButton::clicked, this, &EnterPasswordWindow::refuseEntry);
}

void EnterPasswordWindow::loadWindow()
{
    setPointer(this, Pointer::Arrow);
    if (m_context.settings.read(keys::Password).isEmpty()) {
        unloadSelf();
        registry().show(QString::fromLatin1(WindowName::Main));
        return;
    }
    Text1->clear();
    Text1->setFocus();
}

void EnterPasswordWindow::checkPassword()
{
    const QString stored = m_context.settings.read(keys::Password);
    if (!PasswordHash::matches(stored, Text1->text())) {
        m_context.messages.showMessage(
            tr("The password you entered is not correct. Please try again."), MsgCode::Stop,
            tr("Error!!!"));
        m_context.exit.EndProgramNow();
        return;
    }
    // The main window opens before the prompt goes, so a window of the
    // program is loaded at every moment.
    registry().show(QString::fromLatin1(WindowName::Main));
    unloadSelf();
}

void EnterPasswordWindow::refuseEntry()
{
    m_context.messages.showMessage(tr("You cannot enter the program without a password. Sorry!"),
                                   MsgCode::Exclamation, tr("Uh-oh!"));
    m_context.exit.EndProgramNow();
}

void EnterPasswordWindow::endOfLife(AppContext &context)
{
    for (const char *name :
         {WindowName::About, WindowName::Options, WindowName::Progress, WindowName::TempFinder,
          WindowName::StartUp, WindowName::Password, WindowName::EnterPassword, WindowName::Main})
        context.windows.unload(QString::fromLatin1(name));
    context.exit.EndProgramNow();
}

} // namespace purgely
