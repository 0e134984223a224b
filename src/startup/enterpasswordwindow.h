#pragma once

#include "platform/appwindow.h"
#include "startup/windownames.h"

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
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};

} // namespace purgely
