#pragma once

#include "core/failure.h"
#include "core/settings/settingskeys.h"

#include <functional>
#include <optional>

namespace purgely {

class SettingsBacking;

// The program's one key/value store. Nothing is cached: every read asks the
// backing store, every write is on disk before it returns, or, inside an
// action, before the action ends. It does not know
// what the keys mean beyond their defaults.
class SettingsStore
{
public:
    using WriteFailureHandler = std::function<void(const QString &key, const Failure &failure)>;
    using MovedAsideHandler = std::function<void(const QString &movedTo)>;

    explicit SettingsStore(SettingsBacking &backing);

    // The stored text, or the key's default when the key is absent. An
    // empty text is a stored value like any other.
    QString read(const SettingKey &key) const;
    void write(const SettingKey &key, const QString &text);

    // The stored text as a number, for the flag and integer keys. Text that
    // does not read as a number stands for the key's default: only an edit
    // made outside the program can store one, and the default is the
    // behaviour the user gets with nothing stored.
    double readNumber(const SettingKey &key) const;
    // The one way to read a flag: on when the text reads as exactly 1.
    bool isFlagSet(const SettingKey &key) const { return readNumber(key) == 1; }

    // A write that does not reach the disk is told here; the program goes on.
    void setWriteFailureHandler(WriteFailureHandler handler);
    // A settings file that could not be read is moved aside by the first
    // write instead of being written over; where it went is told here.
    void setMovedAsideHandler(MovedAsideHandler handler);

    // One user action's writes reach the disk together, in one rewrite, when
    // its last open action ends; reads see them at once. Actions nest.
    void beginAction();
    void endAction();

private:
    SettingsBacking &m_backing;
    int m_openActions = 0;
    WriteFailureHandler m_onWriteFailure;
    MovedAsideHandler m_onMovedAside;
};

// One user action on the store, for as long as it lives: an OK that stores
// five keys rewrites the settings file once, not five times.
class SettingsAction
{
public:
    explicit SettingsAction(SettingsStore &store) : m_store(store) { m_store.beginAction(); }
    ~SettingsAction() { m_store.endAction(); }
    SettingsAction(const SettingsAction &) = delete;
    SettingsAction &operator=(const SettingsAction &) = delete;

private:
    SettingsStore &m_store;
};

// "1", "01" and " 1" are all 1; text that is no number gives nothing.
std::optional<double> parseNumber(const QString &text);

} // namespace purgely
