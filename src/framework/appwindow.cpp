#include "framework/appwindow.h"

#include "framework/keyboardfocus.h"
#include "framework/layout.h"
#include "framework/textfit.h"
#include "framework/windowregistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace purgely {

AppWindow::AppWindow(WindowRegistry &registry, const QString &name, WindowKind kind)
    : m_registry(registry), m_name(name), m_kind(kind)
{
    installAccessibility();
    setObjectName(name);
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
        const bool focusedCounts = focused && focused->isVisible() && focused->isEnabled();
        QPushButton *target = focusedCounts ? focused : m_defaultButton.data();
        if (target && target->isVisible() && target->isEnabled()) {
            target->click();
            return;
        }
    }
    if (m_closesOnEscape && event->key() == Qt::Key_Escape &&
        event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AppWindow::event(QEvent *event)
{
    // Polished just before it is first shown, when every control is made:
    // from then on the window sees its controls being hidden.
    if (event->type() == QEvent::Polish) {
        for (QWidget *control : findChildren<QWidget *>())
            control->installEventFilter(this);
    }
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        QWidget *active = QApplication::activeWindow();
        m_opener = active != this ? active : nullptr;
    }
    const bool handled = QWidget::event(event);
    // Each time it is shown, once every control is made (some windows make
    // theirs as they are first shown) and holds its text in the user's language.
    if (event->type() == QEvent::Show && !event->spontaneous())
        fitTexts(this);
    return handled;
}

bool AppWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && isVisible()) {
        auto *control = qobject_cast<QWidget *>(watched);
        QWidget *focused = focusWidget();
        if (control && !control->isWindow() && focused &&
            (focused == control || control->isAncestorOf(focused)))
            passFocusOn(control);
    }
    return QWidget::eventFilter(watched, event);
}

void AppWindow::passFocusOn(QWidget *hidden)
{
    // Qt does this itself only while the window is the active one. The next
    // is the one after the focused control, which may lie inside the hidden one.
    QWidget *from = focusWidget();
    for (QWidget *next = from->nextInFocusChain(); next && next != from;
         next = next->nextInFocusChain()) {
        const bool canTake = next->window() == this && next != this && next->isVisible() &&
                             next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
                             next != hidden && !hidden->isAncestorOf(next);
        if (canTake) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void AppWindow::setVisible(bool visible)
{
    // Asked before hiding: once hidden, the window is no longer active. A
    // window manager would pick the next window itself; without one the
    // keyboard would be left with no window at all.
    const bool hadFocus = !visible && isActiveWindow();
    if (visible && !isVisible())
        fitClientAreaOnScreen(this);
    QWidget::setVisible(visible);
    if (hadFocus)
        giveKeyboardFocus(m_opener);
}

void AppWindow::setKeepsActivation(bool keeps)
{
    QObject::disconnect(m_activationWatch);
    if (keeps) {
        m_activationWatch = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                                    &AppWindow::takeActivationBack);
    }
}

void AppWindow::takeActivationBack(QWindow *nowActive)
{
    if (!nowActive || !isVisible() || nowActive == windowHandle())
        return;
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
