#include "options/optionsdialog.h"

#include "mainwin/mainwindow.h"
#include "options/itemeditor.h"
#include "platform/launcher.h"
#include "platform/layout.h"
#include "platform/messageboxes.h"
#include "platform/picturebox.h"
#include "platform/windowregistry.h"
#include "platform/wrappedbuttons.h"
#include "startup/appcontext.h"
#include "startup/settingsstore.h"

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
    Frame1 = new ItemEditor(context, this);
    Command1 = placeControl(new QPushButton(tr("&OK"), this), "Command1", 4890, 4065, 1170, 330);
    Command2 =
        placeControl(new QPushButton(tr("C&ancel"), this), "Command2", 6105, 4065, 1155, 330);
    setDefaultButton(Command1);

    chainTabOrder(QList<QWidget *>{Command1, Command2} + Frame1->tabStopsBeforeSwitches() +
                  QList<QWidget *>{Check2, Check1, Check3, cmdPassword, Check4} +
                  Frame1->tabStopsAfterSwitches() + QList<QWidget *>{cmdSetup});

    connect(Command1, &QPushButton::clicked, this, &OptionsDialog::acceptOptions);
    connect(Command2, &QPushButton::clicked, this, &OptionsDialog::unloadSelf);
    connect(cmdPassword, &QPushButton::clicked, this, &OptionsDialog::changePassword);
    connect(cmdSetup, &QPushButton::clicked, this, &OptionsDialog::startSetupWizard);
    connect(Check3, &QCheckBox::stateChanged, this, &OptionsDialog::followPasswordProtection);
}

void OptionsDialog::createProgramOptions()
{
    Frame2 =
        placeControl(new QGroupBox(tr("Program Options"), this), "Frame2", 4740, 60, 2595, 3810);
    placeControl(new PictureBox(QStringLiteral(":/images/program-options.png"), false, Frame2),
                 "Image2", 165, 255, 480, 480);
    Check1 = placeControl(new CheckBox(tr("Save Settings After Cleanup"), Frame2), "Check1", 225,
                          795, 1755, 435);
    Check2 = placeControl(new CheckBox(tr("Disable Startup Splash Screen"), Frame2), "Check2", 225,
                          1335, 1935, 435);
    Check4 =
        placeControl(new CheckBox(tr("Confirm Deletion"), Frame2), "Check4", 225, 1860, 1980, 405);
    Check3 = placeControl(new CheckBox(tr("Password Protected"), Frame2), "Check3", 225, 2385, 1875,
                          300);
    cmdPassword = placeControl(new QPushButton(tr("&Change..."), Frame2), "cmdPassword", 270, 2700,
                               1335, 315);
    cmdSetup = placeControl(new QPushButton(tr("&Setup Wizard"), Frame2), "cmdSetup", 285, 3405,
                            1335, 330);
}

void OptionsDialog::loadWindow()
{
    SettingsStore &settings = m_context.settings;
    Check4->setChecked(settings.readInteger(keys::Confirm) == 1);
    const double protection = settings.readNumber(keys::PasswordProt);
    if (protection == 0)
        Check3->setChecked(false);
    else if (protection == 1)
        Check3->setChecked(true);
    if (!Check3->isChecked())
        cmdPassword->setEnabled(false);
    Check2->setChecked(settings.isFlagSet(keys::StartUpScreenDisabled, 1));
    Check1->setChecked(settings.isFlagSet(keys::SaveSettings, 1));
    Frame1->showFirstItem();
    Command1->setFocus();
}

bool OptionsDialog::savesSettings() const
{
    return Check1->isChecked();
}

void OptionsDialog::tickPasswordProtected()
{
    Check3->setChecked(true);
}

void OptionsDialog::followPasswordProtection(int state)
{
    if (state == Qt::Unchecked)
        cmdPassword->setEnabled(false);
    else if (state == Qt::Checked)
        cmdPassword->setEnabled(true);
}

void OptionsDialog::acceptOptions()
{
    SettingsStore &settings = m_context.settings;
    settings.write(keys::Confirm, checkValue(Check4));
    settings.write(keys::PasswordProt, checkValue(Check3));
    Frame1->saveName();
    settings.write(keys::SaveSettings,
                   Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (auto *main = registry().get<MainWindow>())
        main->showStoredItemNames();
    settings.write(keys::StartUpScreenDisabled, checkValue(Check2));
    unloadSelf();
}

void OptionsDialog::changePassword()
{
    registry().show(QString::fromLatin1(WindowName::Password));
    unloadSelf();
}

void OptionsDialog::startSetupWizard()
{
    const LaunchResult result =
        m_context.launcher.launch(QStringLiteral("setupwiz.exe"), WindowStyle::MinimizedWithFocus);
    if (!result.started) {
        m_context.messages.showMessage(
            tr("This file <setupwiz.exe> is not included with this release. Sorry!"), MsgCode::Stop,
            tr("Error!!!"));
    }
}

} // namespace purgely
