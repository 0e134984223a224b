#pragma once

#include "platform/appwindow.h"
#include "startup/windownames.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace purgely {

struct AppContext;

// Sets or replaces the start-up password: typed twice, stored as a one-way
// hash when both entries agree. Whichever way it closes, the options dialog
// comes back, except when the whole program is closing.
class PasswordDialog : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::Password;

    explicit PasswordDialog(AppContext &context);

protected:
    void unloadWindow() override;

private:
    void changePassword();
    bool storePassword(const QString &password);
    void closeAndReturn();

    AppContext &m_context;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};

} // namespace purgely
