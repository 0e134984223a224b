#pragma once

#include "core/schedule.h"
#include "framework/appwindow.h"
#include "framework/windownames.h"
#include "framework/windowroles.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace purgely {

struct AppContext;
class ItemEditor;

// The options dialog: the program's four switches, the way into the password
// dialog, the setup wizard, the item editor in its left half, and below them
// all whether clean-ups run on their own. Nothing is
// stored before OK, except what the item editor's Restore Defaults stores.
//
// The main window loads it hidden at every start, and most starts never show
// it: its load reads only what the main window asks of it, and the controls
// are made when the dialog is first shown, from the store as it is then, so
// that they show what another copy of the program stored meanwhile.
class OptionsDialog : public AppWindow, public OptionSwitches
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::Options;

    explicit OptionsDialog(AppContext &context);

    void setVisible(bool visible) override;
    bool savesSettings() const override;
    // Ticks "Password Protected" after a password was set.
    void tickPasswordProtected();

protected:
    void loadWindow() override;

private:
    // What the switches and the name box show as the controls are made, as
    // the store held it then; before that, what the load read.
    struct StoredValues
    {
        bool confirm = false;
        bool passwordProtected = false;
        bool noSplash = false;
        bool saveSettings = false;
        QString firstItemName;
    };

    bool hasControls() const { return m_okButton != nullptr; }
    void readStored();
    void createControls();
    void createProgramOptions();
    void createScheduleChoice();
    void saveSchedule();
    void acceptOptions();
    void changePassword();
    void startSetupWizard();
    void followPasswordProtection(int state);

    AppContext &m_context;
    StoredValues m_shown;
    // Ticked by the program before the controls were made.
    bool m_tickPasswordProtected = false;
    QGroupBox *m_programOptionsFrame = nullptr;
    QCheckBox *m_saveSettingsCheck = nullptr;
    QCheckBox *m_noSplashCheck = nullptr;
    QCheckBox *m_passwordProtectedCheck = nullptr;
    QCheckBox *m_confirmCheck = nullptr;
    QPushButton *m_changePasswordButton = nullptr;
    QPushButton *m_setupWizardButton = nullptr;
    ItemEditor *m_itemEditor = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QComboBox *m_scheduleBox = nullptr;
    // The schedule as it was when the controls were made.
    Schedule m_shownSchedule;
};

} // namespace purgely
