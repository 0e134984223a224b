#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"
#include "framework/windowroles.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace purgely {

struct AppContext;
class ItemEditor;

// The options dialog: the program's four switches, the way into the password
// dialog, the setup wizard, and the item editor in its left half. Nothing is
// stored before OK, except what the item editor's Restore Defaults stores.
//
// The main window loads it hidden at every start, and most starts never show
// it: its load reads what the controls are to show, and the controls are made
// from that only when the dialog is first shown.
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
    // What the switches and the name box show as the dialog comes into
    // existence, as the store held it then.
    struct LoadedValues
    {
        bool confirm = false;
        bool passwordProtected = false;
        bool noSplash = false;
        bool saveSettings = false;
        QString firstItemName;
    };

    bool hasControls() const { return m_okButton != nullptr; }
    void createControls();
    void createProgramOptions();
    void acceptOptions();
    void changePassword();
    void startSetupWizard();
    void followPasswordProtection(int state);

    AppContext &m_context;
    LoadedValues m_loaded;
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
};

} // namespace purgely
