#pragma once

#include "framework/accessibility.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QWindow;

namespace purgely {

class WindowRegistry;

// Base of every window of the program. The registry creates it, runs its load
// step and, when it is unloaded, its unload step before destroying it. A
// window never deletes itself and never outlives its unload.
class AppWindow : public QWidget
{
    Q_OBJECT
public:
    AppWindow(WindowRegistry &registry, const QString &name, WindowKind kind = WindowKind::Dialog);

    QString windowName() const { return m_name; }
    void setVisible(bool visible) override;
    // What a screen reader announces the window as.
    WindowKind windowKind() const { return m_kind; }

    // The window that was active when this one was shown; it gets the focus
    // back when this one goes while holding it.
    QWidget *opener() const { return m_opener; }

protected:
    WindowRegistry &registry() const { return m_registry; }

    // Enter presses this button unless another button holds the focus.
    void setDefaultButton(QPushButton *button);
    // While visible, the window takes the activation back whenever another
    // window of the program becomes active. Message boxes are not such
    // windows, so they keep the activation while they are open.
    void setKeepsActivation(bool keeps);
    // Escape closes the window, as the close box does: for viewers, which
    // have nothing to cancel.
    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }

    // The window's own way out: its unload step runs, then it is destroyed.
    void unloadSelf();

    // Runs once per load, before the window is first shown.
    virtual void loadWindow() {}
    // Runs when the window is unloaded, before it is destroyed.
    virtual void unloadWindow() {}

    // The close box unloads the window.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class WindowRegistry;

    void takeActivationBack(QWindow *nowActive);
    // A control that holds the focus and is hidden passes it on to the next
    // one in tab order that can take it; with none left, nothing holds it, so
    // that no key reaches a hidden button.
    void passFocusOn(QWidget *hidden);

    WindowRegistry &m_registry;
    QString m_name;
    WindowKind m_kind;
    bool m_closesOnEscape = false;
    QPointer<QWidget> m_opener;
    QPointer<QPushButton> m_defaultButton;
    QMetaObject::Connection m_activationWatch;
};

} // namespace purgely
