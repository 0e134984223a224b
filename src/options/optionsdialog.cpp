/*
 * Shows the stored switches, item names and schedule, and writes the changes back on OK. Loading
 * only fills m_shown; the first showing builds the controls, reads the store again and sets the
 * boxes from it. From then on m_shown is the baseline: acceptOptions() compares each box with it
 * to find what the user changed. The settings are written as one action, and the schedule goes
 * separately to the scheduler afterwards, so either can succeed without the other. Leaving by
 * Cancel or for the password dialog writes nothing.
 */
#include "options/optionsdialog.h"

#include "core/cleanitem.h"
#include "core/settings/settingsstore.h"
#include "framework/accessibility.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/windowregistry.h"
#include "options/itemeditor.h"
#include "platform/launcher.h"
#include "platform/scheduler.h"
#include "widgets/picturebox.h"
#include "widgets/wrappedbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace purgely {

namespace {

// Turns a box into the text the settings hold: "0" unticked, "1" ticked, "2" greyed. The ticked
// case leaves the switch for the last return, so every path gives a value.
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

// Sets only the frame and the title. m_okButton stays null until createControls() runs, and
// hasControls() relies on that.
OptionsDialog::OptionsDialog(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::FixedDialog}, twipsRect(915, 1470, 7515, 5055));
    setWindowTitle(tr("Purgely Options"));
}

// Runs once, from the first setVisible(true). The order matters: make the controls, chain and
// connect them, read the store, then set the boxes.
void OptionsDialog::createControls()
{
    createProgramOptions();
    m_itemEditor = new ItemEditor(m_context, this);
    m_okButton = placeControl(new QPushButton(tr("&OK"), this), "Command1", 4890, 4065, 1170, 330);
    m_cancelButton =
        placeControl(new QPushButton(tr("C&ancel"), this), "Command2", 6105, 4065, 1155, 330);
    setDefaultButton(m_okButton);
    createScheduleChoice();

    // Needs every control to exist already, the schedule box included, which is why
    // createScheduleChoice() comes before it. The order follows the list given here and not the
    // order in which the controls were made.
    chainTabOrder(QList<QWidget *>{m_okButton, m_cancelButton} +
                  m_itemEditor->tabStopsBeforeSwitches() +
                  QList<QWidget *>{m_noSplashCheck, m_saveSettingsCheck, m_passwordProtectedCheck,
                                   m_changePasswordButton, m_confirmCheck} +
                  m_itemEditor->tabStopsAfterSwitches() +
                  QList<QWidget *>{m_setupWizardButton, m_scheduleBox});

    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::acceptOptions);
    connect(m_cancelButton, &QPushButton::clicked, this, &OptionsDialog::unloadSelf);
    connect(m_changePasswordButton, &QPushButton::clicked, this, &OptionsDialog::changePassword);
    connect(m_setupWizardButton, &QPushButton::clicked, this, &OptionsDialog::startSetupWizard);
    connect(m_passwordProtectedCheck, &QCheckBox::stateChanged, this,
            &OptionsDialog::followPasswordProtection);

    // Replaces what loadWindow() read, which may be old by now. The lines below and the comparison
    // in acceptOptions() both use this reading.
    readStored();
    // The pending tick goes into the box but not into m_shown. If the store says unprotected and a
    // password was just set, the box is ticked while m_shown.passwordProtected is false, so OK
    // sees a change and writes "1".
    const bool passwordProtected = m_shown.passwordProtected || m_tickPasswordProtected;
    m_confirmCheck->setChecked(m_shown.confirm);
    m_passwordProtectedCheck->setChecked(passwordProtected);
    // Set by hand because a box that stays unticked emits no stateChanged, and a new button starts
    // enabled; without this line "&Change..." would be usable with protection off.
    m_changePasswordButton->setEnabled(passwordProtected);
    m_noSplashCheck->setChecked(m_shown.noSplash);
    m_saveSettingsCheck->setChecked(m_shown.saveSettings);
    m_itemEditor->showFirstItemName(m_shown.firstItemName);
    m_okButton->setFocus();
}

// These controls are children of the frame, so their positions count from its corner: a box at 225
// in the frame at 4740 starts 4965 twips from the dialog's left edge. The frame therefore has to
// be made first.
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

void OptionsDialog::createScheduleChoice()
{
    // Below everything else, so that no control of the dialog moves.
    auto *label = placeControl(new QLabel(tr("Clean up automatically:"), this), "lblSchedule", 135,
                               4560, 2000, 255);
    m_scheduleBox = placeControl(new QComboBox(this), "cboSchedule", 2190, 4515, 1935, 315);
    labelControl(label, m_scheduleBox);
    // In the order of Frequency.
    m_scheduleBox->addItems({tr("Never"), tr("Daily"), tr("Weekly"), tr("Monthly")});
    // The second question is asked only if the schedule could be read, so the reason shown is that
    // of the first failure.
    Failure failure = m_context.scheduler.current(&m_shownSchedule);
    if (!failure.failed())
        failure = m_context.scheduler.whyNotChangeable();
    // The index is the Frequency value itself, and saveSchedule() casts it back: the third entry,
    // "Weekly", is index 2 and becomes Frequency(2). A new frequency needs its entry at the
    // matching place.
    m_scheduleBox->setCurrentIndex(int(m_shownSchedule.frequency));
    if (failure.failed()) {
        // Shown as it stands, with the reason, but never written over.
        m_scheduleBox->setEnabled(false);
        m_scheduleBox->setToolTip(failure.reason());
        label->setToolTip(failure.reason());
    }
}

void OptionsDialog::loadWindow()
{
    readStored();
}

void OptionsDialog::readStored()
{
    const SettingsStore &settings = m_context.settings;
    m_shown.confirm = settings.isFlagSet(keys::Confirm);
    // Any number but 1 leaves the box unticked and "&Change..." disabled.
    m_shown.passwordProtected = settings.readNumber(keys::PasswordProt) == 1;
    m_shown.noSplash = settings.isFlagSet(keys::StartUpScreenDisabled);
    m_shown.saveSettings = settings.isFlagSet(keys::SaveSettings);
    m_shown.firstItemName = settings.read(cleanItems().front().name);
}

// show() and hide() both come through here. The controls are made before the base class shows the
// window, because children added to a visible window stay hidden until shown themselves. Hiding a
// dialog that was never shown makes none.
void OptionsDialog::setVisible(bool visible)
{
    if (visible && !hasControls())
        createControls();
    AppWindow::setVisible(visible);
}

// Once the controls exist, the box itself answers, so a tick counts even before OK has stored it.
bool OptionsDialog::savesSettings() const
{
    return hasControls() ? m_saveSettingsCheck->isChecked() : m_shown.saveSettings;
}

// Changes only the box or the pending flag; the setting itself is written when the user presses
// OK.
void OptionsDialog::tickPasswordProtected()
{
    // Ticking enables "&Change..." by the box's change rule, as the controls
    // will show it when they are made.
    if (hasControls())
        m_passwordProtectedCheck->setChecked(true);
    else
        m_tickPasswordProtected = true;
}

// A greyed box matches neither branch and leaves the button as it is.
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
        // A box left as it was shown stores what is stored now, as the box
        // would show it: an OK changes only what the user changed here, and
        // never writes back a switch another copy of the program changed
        // while this dialog was open.
        const auto valueOf = [&settings](const QCheckBox *box, bool shown, const SettingKey &key) {
            // Example: the box was shown unticked and another copy has since stored "1". Left
            // alone, the box still equals the shown state and the stored "1" is written again. If
            // the user ticks it and later unticks it, that counts as unchanged too.
            if (box->checkState() != (shown ? Qt::Checked : Qt::Unchecked))
                return checkValue(box);
            return settings.isFlagSet(key) ? QStringLiteral("1") : QStringLiteral("0");
        };
        // Gathers the writes up to the closing brace. The block ends before saveSchedule(), whose
        // failure message says that the other options were saved.
        const SettingsAction ok(settings);
        settings.write(keys::Confirm, valueOf(m_confirmCheck, m_shown.confirm, keys::Confirm));
        settings.write(keys::PasswordProt, valueOf(m_passwordProtectedCheck,
                                                   m_shown.passwordProtected, keys::PasswordProt));
        m_itemEditor->saveName();
        settings.write(keys::SaveSettings,
                       valueOf(m_saveSettingsCheck, m_shown.saveSettings, keys::SaveSettings));
        // Has to follow saveName(), since the board takes its captions from the stored names.
        // There may be no board, hence the check.
        if (auto *board = registry().role<CleanupBoard>())
            board->showStoredItemNames();
        settings.write(keys::StartUpScreenDisabled,
                       valueOf(m_noSplashCheck, m_shown.noSplash, keys::StartUpScreenDisabled));
    }
    saveSchedule();
    // The dialog closes even if the schedule could not be set; the user has seen the message by
    // then.
    unloadSelf();
}

void OptionsDialog::saveSchedule()
{
    const auto frequency = Frequency(m_scheduleBox->currentIndex());
    // An OK that leaves the frequency alone never reaches the scheduler, so a schedule changed
    // elsewhere meanwhile is kept.
    if (!m_scheduleBox->isEnabled() || frequency == m_shownSchedule.frequency)
        return;
    // The items a schedule set on the command line names stay; one set here
    // cleans what is ticked when it runs.
    Schedule wanted = m_shownSchedule;
    wanted.frequency = frequency;
    if (const Failure failure = m_context.scheduler.set(wanted); failure.failed()) {
        m_context.messages.showMessage(
            tr("The other options were saved, but clean-ups could not be scheduled:\n\n%1")
                .arg(failure.reason()),
            MsgCode::Exclamation, tr("Error!!!"));
    }
}

// Leaves without storing anything, so switches changed but not confirmed with OK are lost here.
void OptionsDialog::changePassword()
{
    registry().show(QString::fromLatin1(WindowName::Password));
    unloadSelf();
}

void OptionsDialog::startSetupWizard()
{
    // Any failure to launch gives the same message, whatever its reason, and the dialog stays
    // open.
    if (m_context.launcher.launch(QStringLiteral("setupwiz.exe")).failed()) {
        m_context.messages.showMessage(
            tr("This file <setupwiz.exe> is not included with this release. Sorry!"), MsgCode::Stop,
            tr("Error!!!"));
    }
}

} // namespace purgely
