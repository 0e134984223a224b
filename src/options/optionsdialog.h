#pragma once

#include "platform/appwindow.h"
#include "startup/windownames.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace purgely {

struct AppContext;
class ItemEditor;

// The options dialog: the program's four switches, the way into the password
// dialog, the setup wizard, and the item editor in its left half. Nothing is
// stored before OK, except what the item editor's Restore Defaults stores.
class OptionsDialog : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::Options;

    explicit OptionsDialog(AppContext &context);

    // "Save Settings After Cleanup", as the main window asks at its load.
    bool savesSettings() const;
    // Ticks "Password Protected" after a password was set.
    void tickPasswordProtected();

protected:
    void loadWindow() override;

private:
    void createProgramOptions();
    void acceptOptions();
    void changePassword();
    void startSetupWizard();
    void followPasswordProtection(int state);

    AppContext &m_context;
    QGroupBox *Frame2 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QCheckBox *Check4 = nullptr;
    QPushButton *cmdPassword = nullptr;
    QPushButton *cmdSetup = nullptr;
    ItemEditor *Frame1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};

} // namespace purgely
