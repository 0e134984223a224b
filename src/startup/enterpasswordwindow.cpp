/*
 * Asks for the stored password and ends in one of two ways: the main window opens or the program
 * ends. The constructor only lays out and wires the controls; loadWindow() decides whether a
 * prompt is needed at all. OK leads to checkPassword() and Cancel to refuseEntry(). The window
 * keeps no copy of the stored password: loading and checking each read it from the settings.
 */
#include "startup/enterpasswordwindow.h"

#include "core/passwordhash.h"
#include "core/settings/settingsstore.h"
#include "framework/accessibility.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/pointer.h"
#include "framework/windowlifetimes.h"
#include "framework/windowregistry.h"
#include "platform/programexit.h"
#include "widgets/passwordbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace purgely {

EnterPasswordWindow::EnterPasswordWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::FixedSingle}, twipsRect(2145, 4095, 4440, 990));
    setWindowTitle(tr("Enter Your Password!"));

    m_promptLabel = placeControl(new QLabel(tr("Please enter your password here:"), this), "Label1",
                                 135, 75, 2610, 225);
    m_passwordBox = makePasswordBox(this, "Text1", 120, 375, 2745, 330);
    m_okButton = placeControl(new QPushButton(tr("&OK"), this), "Command1", 3120, 90, 1230, 315);
    m_cancelButton =
        placeControl(new QPushButton(tr("&Cancel"), this), "Command2", 3120, 510, 1230, 315);
    labelControl(m_promptLabel, m_passwordBox);
    chainTabOrder({m_passwordBox, m_okButton, m_cancelButton});
    setDefaultButton(m_okButton);
    setKeepsActivation(true);

    connect(m_okButton, &QPushButton::clicked, this, &EnterPasswordWindow::checkPassword);
    connect(m_cancelButton, &QPushButton::clicked, this, &EnterPasswordWindow::refuseEntry);
}

void EnterPasswordWindow::loadWindow()
{
    setPointer(this, Pointer::Arrow);
    // An empty stored value means there is nothing to check. The return skips the clearing and
    // focusing below, which serve only a prompt that stays.
    if (m_context.settings.read(keys::Password).isEmpty()) {
        unloadSelf();
        registry().show(QString::fromLatin1(WindowName::Main));
        return;
    }
    m_passwordBox->clear();
    m_passwordBox->setFocus();
}

void EnterPasswordWindow::checkPassword()
{
    const QString stored = m_context.settings.read(keys::Password);
    // Opens is the one verdict that leaves the switch by break and so reaches the main window. A
    // verdict added later must return like the other two, or it would let the user in.
    switch (PasswordHash::check(stored, m_passwordBox->text())) {
    case PasswordHash::Verdict::Opens:
        break;
    case PasswordHash::Verdict::Refused:
        m_context.messages.showMessage(
            tr("The password you entered is not correct. Please try again."), MsgCode::Stop,
            tr("Error!!!"));
        // Should this call come back, the return keeps control from falling into the next case and
        // its message.
        m_context.exit.endProgramNow();
        return;
    case PasswordHash::Verdict::Uncheckable:
        // Not the user's typing at fault: the stored value was not written by
        // the password dialog, and checking it could hold the program for
        // minutes. It ends as after a wrong password, so nothing gets in.
        m_context.messages.showMessage(
            tr("The stored password cannot be checked: it asks for more memory or time than "
               "Purgely allows, or it is damaged. The program cannot be entered."),
            MsgCode::Stop, tr("Error!!!"));
        m_context.exit.endProgramNow();
        return;
    }
    // The main window opens before the prompt goes, so a window of the
    // program is loaded at every moment.
    registry().show(QString::fromLatin1(WindowName::Main));
    unloadSelf();
}

void EnterPasswordWindow::refuseEntry()
{
    // Nothing typed is looked at here, so Cancel ends the program even with the right password in
    // the box. The message comes first, while the program can still show it.
    m_context.messages.showMessage(tr("You cannot enter the program without a password. Sorry!"),
                                   MsgCode::Exclamation, tr("Uh-oh!"));
    m_context.exit.endProgramNow();
}

void EnterPasswordWindow::endOfLife(AppContext &context)
{
    // Being static, this has no window of its own to work on and reaches the prompt through the
    // registry, before the program ends.
    unloadForEndOfLife(context.windows);
    context.exit.endProgramNow();
}

} // namespace purgely
