/*
 * Takes a new password twice, stores its hash if both entries agree, and leads back to the options
 * dialog. changePassword() compares the texts and hands the password to storePassword(), which
 * reports its own failure. After a success the options dialog is told to tick its protection box,
 * but that switch is stored only by the OK there. Whichever way this dialog is left, the options
 * dialog is shown again unless the main window is unloading.
 */
#include "options/passworddialog.h"

#include "core/passwordhash.h"
#include "core/settings/settingsstore.h"
#include "framework/accessibility.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/windowregistry.h"
#include "options/optionsdialog.h"
#include "widgets/passwordbox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace purgely {

// The controls are children of the dialog, which deletes them, so the pointers kept here need no
// clean-up.
PasswordDialog::PasswordDialog(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    // Taller than the note alone would need: the note about hashing wraps
    // onto a second line, with the rule under it.
    placeWindow(this, WindowFrame{Border::FixedSingle}, twipsRect(1140, 1515, 5760, 1515));
    setWindowTitle(tr("Change/Add Password"));

    m_passwordLabel =
        placeControl(new QLabel(tr("Enter Password:"), this), "Label1", 120, 150, 1605, 315);
    m_passwordBox = makePasswordBox(this, "Text1", 1410, 120, 3405, 315);
    m_verifyLabel = placeControl(new QLabel(tr("Enter Again For Verification:"), this), "Label2",
                                 120, 570, 2055, 225);
    m_verifyBox = makePasswordBox(this, "Text2", 2220, 510, 3405, 315);
    m_noteLabel =
        placeControl(new QLabel(tr("Note: Only a one-way hash of this password is stored."), this),
                     "Label3", 120, 945, 2865, 420);
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *line = placeControl(new QFrame(this), "Line1", 120, 1395, 330, 15);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    m_changeButton =
        placeControl(new QPushButton(tr("&Change"), this), "Command1", 3135, 885, 1245, 330);
    m_cancelButton =
        placeControl(new QPushButton(tr("C&ancel"), this), "Command2", 4440, 885, 1185, 330);
    setDefaultButton(m_changeButton);
    labelControl(m_passwordLabel, m_passwordBox);
    labelControl(m_verifyLabel, m_verifyBox);
    chainTabOrder({m_passwordBox, m_verifyBox, m_changeButton, m_cancelButton});
    setKeepsActivation(true);

    connect(m_changeButton, &QPushButton::clicked, this, &PasswordDialog::changePassword);
    connect(m_cancelButton, &QPushButton::clicked, this, &PasswordDialog::closeAndReturn);
}

void PasswordDialog::changePassword()
{
    const QString password = m_passwordBox->text();
    // The comparison is exact, so a difference in case alone counts as a mismatch and nothing is
    // stored.
    if (m_verifyBox->text() != password) {
        m_context.messages.showMessage(tr("Your two passwords don't match. Try again."),
                                       MsgCode::Stop, tr("Error!!!"));
    } else if (storePassword(password)) {
        m_context.messages.showMessage(tr("Your password has been successfully changed."),
                                       MsgCode::Information, tr("Message"));
        // The options dialog need not exist, hence the check. It takes the tick whether or not its
        // controls have been made.
        if (auto *options = registry().get<OptionsDialog>())
            options->tickPasswordProtected();
    }
    // Reached after a mismatch or a failed store as well, so another attempt starts again from the
    // options dialog.
    closeAndReturn();
}

// Returns true once something was written. On false the user has already been told why, so the
// caller adds no message of its own.
bool PasswordDialog::storePassword(const QString &password)
{
    // The empty text means "no password" and is stored as it is.
    if (password.isEmpty()) {
        m_context.settings.write(keys::Password, password);
        return true;
    }
    const auto hashed = PasswordHash::hash(password);
    // Hashing can fail for lack of memory. Returning before the write leaves the earlier password
    // in force, and *hashed below may be read only after this check.
    if (!hashed) {
        m_context.messages.showMessage(
            tr("Your password could not be stored: there was not enough memory to protect it."),
            MsgCode::Stop, tr("Error!!!"));
        return false;
    }
    m_context.settings.write(keys::Password, *hashed);
    return true;
}

// The object is still used after unloadSelf(), for registry(), so the unload must not delete it on
// the spot.
void PasswordDialog::closeAndReturn()
{
    unloadSelf();
    registry().show(QString::fromLatin1(WindowName::Options));
}

void PasswordDialog::unloadWindow()
{
    // Covers an unload that does not come through closeAndReturn(). While the main window is being
    // unloaded the options dialog must stay away, or a window would come up again as the program
    // closes.
    if (!registry().isUnloading(QString::fromLatin1(WindowName::Main)))
        registry().show(QString::fromLatin1(WindowName::Options));
}

} // namespace purgely
