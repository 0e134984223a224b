/*
 * Keeps loaded windows by name, creating each from its registered factory when it is needed and
 * destroying it through Qt's event loop. window() and unload() both mark a registered name as
 * referred to, which decides whose end-of-life step runs. When unload() empties the loaded set it
 * queues checkForEnd(), so an event loop must be running for the program to end.
 */
#include "framework/windowregistry.h"

#include "framework/appwindow.h"

namespace purgely {

void WindowRegistry::registerWindow(const QString &name, Factory factory, EndOfLife endOfLife)
{
    // Registering a name again replaces its factory but keeps its first place in the order.
    if (!m_catalog.contains(name))
        m_order.append(name);
    m_catalog.insert(name, Entry{std::move(factory), std::move(endOfLife)});
}

AppWindow *WindowRegistry::window(const QString &name)
{
    if (AppWindow *loaded = loadedWindow(name))
        return loaded;
    const auto entry = m_catalog.constFind(name);
    if (entry == m_catalog.constEnd()) {
        reportUnknownWindow(name);
        return nullptr;
    }

    m_referred.insert(name);
    AppWindow *created = entry->factory();
    // Entered before the load step, so a reference to the same name from inside it finds this
    // window instead of making a second.
    m_loaded.insert(name, created);
    emit windowLoaded(name);
    created->loadWindow();
    // The load step may have unloaded the window again.
    return m_loaded.value(name) == created ? created : nullptr;
}

QObject *WindowRegistry::windowObject(const QString &name)
{
    return window(name);
}

void WindowRegistry::show(const QString &name)
{
    AppWindow *target = window(name);
    if (!target)
        return;
    target->show();
    target->raise();
    target->activateWindow();
}

void WindowRegistry::unload(const QString &name)
{
    if (!m_catalog.contains(name)) {
        reportUnknownWindow(name);
        return;
    }
    m_referred.insert(name);
    AppWindow *target = loadedWindow(name);
    // The window still counts as loaded during its unload step; this stops a nested call from
    // running that step again.
    if (!target || m_unloading.contains(name))
        return;

    m_unloading.insert(name);
    target->unloadWindow();
    m_unloading.remove(name);
    m_loaded.remove(name);
    target->hide();
    // Deferred, since the call may come from the window's own code.
    target->deleteLater();
    emit windowUnloaded(name);

    if (m_loaded.isEmpty() && !m_endCheckPending) {
        // A handler may unload the last window and load the next one before
        // it returns, so the end is decided only back in the event loop.
        m_endCheckPending = true;
        QMetaObject::invokeMethod(this, &WindowRegistry::checkForEnd, Qt::QueuedConnection);
    }
}

void WindowRegistry::reportUnknownWindow(const QString &name)
{
#ifdef PURGELY_STRICT_WIRING
    qFatal("No window named \"%s\" was ever registered", qPrintable(name));
#else
    qCritical("No window named \"%s\" was ever registered", qPrintable(name));
#endif
}

bool WindowRegistry::isLoaded(const QString &name) const
{
    return loadedWindow(name) != nullptr;
}

AppWindow *WindowRegistry::loadedWindow(const QString &name) const
{
    return m_loaded.value(name).data();
}

QStringList WindowRegistry::loadedWindows() const
{
    QStringList names;
    for (const QString &name : m_order) {
        if (isLoaded(name))
            names.append(name);
    }
    return names;
}

void WindowRegistry::checkForEnd()
{
    m_endCheckPending = false;
    if (!m_loaded.isEmpty() || m_ended)
        return;
    // Set before the steps run, so a check queued by one of them cannot end the program twice.
    m_ended = true;
    for (const QString &name : std::as_const(m_order)) {
        const Entry &entry = m_catalog[name];
        if (entry.endOfLife && m_referred.contains(name))
            entry.endOfLife();
    }
    emit programEnded();
}

} // namespace purgely
