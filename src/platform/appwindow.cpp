/*
 * Connects a window to the registry that holds it under its name: a close event ends in an unload
 * by that name. An Enter press that reaches the window clicks the focused button, or else the
 * remembered default one. A window set to keep its activation watches which window has the focus
 * and comes back to the front when another registered window takes it.
 */
#include "appwindow.h"

#include "windowregistry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace purgely {

AppWindow::AppWindow(WindowRegistry &registry, const QString &name)
    : m_registry(registry), m_name(name)
{
    setObjectName(name);
    // Keeps Qt from ending the application merely because this was the last window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void AppWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    unloadSelf();
}

void AppWindow::unloadSelf()
{
    m_registry.unload(m_name);
}

} // namespace purgely

namespace purgely {

void AppWindow::setDefaultButton(QPushButton *button)
{
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void AppWindow::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter comes with the keypad modifier; it is Enter all the same.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        // A focused button wins over the default one, so Enter does what the focus shows.
        QPushButton *target = focused ? focused : m_defaultButton.data();
        if (target && target->isVisible() && target->isEnabled()) {
            target->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void AppWindow::setKeepsActivation(bool keeps)
{
    // Dropping the old connection first keeps repeated calls from stacking up watchers; when none
    // was made, this does nothing.
    QObject::disconnect(m_activationWatch);
    if (keeps) {
        m_activationWatch = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                                    &AppWindow::takeActivationBack);
    }
}

void AppWindow::takeActivationBack(QWindow *nowActive)
{
    // A null window means that no window of this application has the focus, so activation is not
    // pulled back from another program.
    if (!nowActive || !isVisible() || nowActive == windowHandle())
        return;
    // Only registered windows are answered; any other window that takes the focus, such as a
    // message box, keeps it.
    for (const QString &name : m_registry.loadedWindows()) {
        AppWindow *other = m_registry.loadedWindow(name);
        if (other != this && other->windowHandle() == nowActive) {
            raise();
            activateWindow();
            return;
        }
    }
}

} // namespace purgely
