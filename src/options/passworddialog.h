#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"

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
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_passwordBox = nullptr;
    QLabel *m_verifyLabel = nullptr;
    QLineEdit *m_verifyBox = nullptr;
    QLabel *m_noteLabel = nullptr;
    QPushButton *m_changeButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace purgely
