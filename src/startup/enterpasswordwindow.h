#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace purgely {

struct AppContext;

// The start-up password prompt. One attempt: the right password opens the
// main window, a wrong one or Cancel ends the program. When no password is
// stored it closes itself before it is seen and opens the main window.
class EnterPasswordWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::EnterPassword;

    explicit EnterPasswordWindow(AppContext &context);

    // Runs when the program ends normally after the prompt was ever used.
    static void endOfLife(AppContext &context);

protected:
    void loadWindow() override;

private:
    void checkPassword();
    void refuseEntry();

    AppContext &m_context;
    QLabel *m_promptLabel = nullptr;
    QLineEdit *m_passwordBox = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace purgely
