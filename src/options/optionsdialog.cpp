#include "options/optionsdialog.h"

#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/windowregistry.h"
#include "options/itemeditor.h"
#include "platform/launcher.h"
#include "widgets/picturebox.h"
#include "widgets/wrappedbuttons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace purgely {

namespace {

QString checkValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Unchecked:
        return QStringLiteral("0");
    case Qt::PartiallyChecked:
        return QStringLiteral("2");
    case Qt::Checked:
        break;
    }
    return QStringLiteral("1");
}

} // namespace

OptionsDialog::OptionsDialog(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::FixedDialog}, twipsRect(915, 1470, 7515, 4605));
    setWindowTitle(tr("Purgely Options"));

    createProgramOptions();
    m_itemEditor = new ItemEditor(context, this);
    m_okButton = placeControl(new QPushButton(tr("&OK"), this), "Command1", 4890, 4065, 1170, 330);
    m_cancelButton =
        placeControl(new QPushButton(tr("C&ancel"), this), "Command2", 6105, 4065, 1155, 330);
    setDefaultButton(m_okButton);

    chainTabOrder(QList<QWidget *>{m_okButton, m_cancelButton} +
                  m_itemEditor->tabStopsBeforeSwitches() +
                  QList<QWidget *>{m_noSplashCheck, m_saveSettingsCheck, m_passwordProtectedCheck,
                                   m_changePasswordButton, m_confirmCheck} +
                  m_itemEditor->tabStopsAfterSwitches() + QList<QWidget *>{m_setupWizardButton});

    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::acceptOptions);
    connect(m_cancelButton, &QPushButton::clicked, this, &OptionsDialog::unloadSelf);
    connect(m_changePasswordButton, &QPushButton::clicked, this, &OptionsDialog::changePassword);
    connect(m_setupWizardButton, &QPushButton::clicked, this, &OptionsDialog::startSetupWizard);
    connect(m_passwordProtectedCheck, &QCheckBox::stateChanged, this,
            &OptionsDialog::followPasswordProtection);
}

void OptionsDialog::createProgramOptions()
{
    m_programOptionsFrame =
        placeControl(new QGroupBox(tr("Program Options"), this), "Frame2", 4740, 60, 2595, 3810);
    placeControl(new PictureBox(QStringLiteral(":/images/program-options.png"), false,
                                m_programOptionsFrame),
                 "Image2", 165, 255, 480, 480);
    m_saveSettingsCheck =
        placeControl(new CheckBox(tr("Save Settings After Cleanup"), m_programOptionsFrame),
                     "Check1", 225, 795, 1755, 435);
    m_noSplashCheck =
        placeControl(new CheckBox(tr("Disable Startup Splash Screen"), m_programOptionsFrame),
                     "Check2", 225, 1335, 1935, 435);
    m_confirmCheck = placeControl(new CheckBox(tr("Confirm Deletion"), m_programOptionsFrame),
                                  "Check4", 225, 1860, 1980, 405);
    m_passwordProtectedCheck =
        placeControl(new CheckBox(tr("Password Protected"), m_programOptionsFrame), "Check3", 225,
                     2385, 1875, 300);
    m_changePasswordButton = placeControl(new QPushButton(tr("&Change..."), m_programOptionsFrame),
                                          "cmdPassword", 270, 2700, 1335, 315);
    m_setupWizardButton = placeControl(new QPushButton(tr("&Setup Wizard"), m_programOptionsFrame),
                                       "cmdSetup", 285, 3405, 1335, 330);
}

void OptionsDialog::loadWindow()
{
    SettingsStore &settings = m_context.settings;
    m_confirmCheck->setChecked(settings.isFlagSet(keys::Confirm));
    const double protection = settings.readNumber(keys::PasswordProt);
    if (protection == 0)
        m_passwordProtectedCheck->setChecked(false);
    else if (protection == 1)
        m_passwordProtectedCheck->setChecked(true);
    if (!m_passwordProtectedCheck->isChecked())
        m_changePasswordButton->setEnabled(false);
    m_noSplashCheck->setChecked(settings.isFlagSet(keys::StartUpScreenDisabled));
    m_saveSettingsCheck->setChecked(settings.isFlagSet(keys::SaveSettings));
    m_itemEditor->showFirstItem();
    m_okButton->setFocus();
}

bool OptionsDialog::savesSettings() const
{
    return m_saveSettingsCheck->isChecked();
}

void OptionsDialog::tickPasswordProtected()
{
    m_passwordProtectedCheck->setChecked(true);
}

void OptionsDialog::followPasswordProtection(int state)
{
    if (state == Qt::Unchecked)
        m_changePasswordButton->setEnabled(false);
    else if (state == Qt::Checked)
        m_changePasswordButton->setEnabled(true);
}

void OptionsDialog::acceptOptions()
{
    {
        // Five keys, one rewrite of the settings file; the captions below
        // read the names as stored by then all the same.
        SettingsStore &settings = m_context.settings;
        const SettingsAction ok(settings);
        settings.write(keys::Confirm, checkValue(m_confirmCheck));
        settings.write(keys::PasswordProt, checkValue(m_passwordProtectedCheck));
        m_itemEditor->saveName();
        settings.write(keys::SaveSettings, m_saveSettingsCheck->isChecked() ? QStringLiteral("1")
                                                                            : QStringLiteral("0"));
        if (auto *board = registry().role<CleanupBoard>())
            board->showStoredItemNames();
        settings.write(keys::StartUpScreenDisabled, checkValue(m_noSplashCheck));
    }
    unloadSelf();
}

void OptionsDialog::changePassword()
{
    registry().show(QString::fromLatin1(WindowName::Password));
    unloadSelf();
}

void OptionsDialog::startSetupWizard()
{
    if (m_context.launcher.launch(QStringLiteral("setupwiz.exe")).failed()) {
        m_context.messages.showMessage(
            tr("This file <setupwiz.exe> is not included with this release. Sorry!"), MsgCode::Stop,
            tr("Error!!!"));
    }
}

} // namespace purgely
