#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>

namespace purgely {

class AppWindow;

// Owns every window of the program by name and keeps the window rules:
// one window per name; a reference to a window that is not loaded loads it
// hidden; unloading runs the window's unload step and then destroys it, and
// does nothing for a window that is not loaded; a window may unload itself
// inside its own load step. When no window is loaded once the running handler
// has returned to the event loop, the program has ended.
//
// It does not decide what a window shows or which window comes next: that is
// the windows' own business.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<AppWindow *()>;
    // Runs when the program ends normally, for every window name that was
    // referred to during the run.
    using EndOfLife = std::function<void()>;

    void registerWindow(const QString &name, Factory factory, EndOfLife endOfLife = {});

    // The loaded window, loading it hidden first when needed. Null when the
    // window unloaded itself during its load. A name that was never
    // registered is a wiring fault (see reportUnknownWindow).
    AppWindow *window(const QString &name);
    template <class W> W *get() { return static_cast<W *>(window(QString::fromLatin1(W::Name))); }
    // The window that plays a role (see windowroles.h), loaded as window() does.
    template <class Role> Role *role()
    {
        return dynamic_cast<Role *>(windowObject(QString::fromLatin1(Role::Name)));
    }

    // Loads the window when needed, then makes it visible and active.
    void show(const QString &name);
    void unload(const QString &name);

    bool isRegistered(const QString &name) const { return m_catalog.contains(name); }
    // Every registered name, in the order of registration.
    QStringList registeredWindows() const { return m_order; }
    bool isLoaded(const QString &name) const;
    // The loaded window without loading it; null when it is not loaded.
    AppWindow *loadedWindow(const QString &name) const;
    QStringList loadedWindows() const;
    // True while the window's unload step runs.
    bool isUnloading(const QString &name) const { return m_unloading.contains(name); }
    bool hasEnded() const { return m_ended; }

    // A window name that was never registered means a window was left out
    // of the catalog. Builds with strict wiring (debug and test builds) stop
    // on the spot so the fault cannot hide behind a button that does nothing;
    // a release build says so on the console and carries on.
    static void reportUnknownWindow(const QString &name);

signals:
    void windowLoaded(const QString &name);
    void windowUnloaded(const QString &name);
    void programEnded();

private:
    // window() as a QObject, for role(): AppWindow is only declared here.
    QObject *windowObject(const QString &name);
    void checkForEnd();

    struct Entry
    {
        Factory factory;
        EndOfLife endOfLife;
    };
    QHash<QString, Entry> m_catalog;
    QStringList m_order; // registration order, for end of life
    QHash<QString, QPointer<AppWindow>> m_loaded;
    QSet<QString> m_unloading;
    QSet<QString> m_referred;
    bool m_endCheckPending = false;
    bool m_ended = false;
};

} // namespace purgely
